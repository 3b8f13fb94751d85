#pragma once
// The non-visual owner of a form's balloons: keeps how long they stay and how they appear, and
// shows a new balloon for each call.

#include <QObject>
#include <QPointer>

#include "TZvHintBalloon.h"

namespace zav::widgets {

/// Message types of a balloon: the icon it shows.
enum BalloonMessageType : unsigned char { bmtInformation = 0, bmtError = 1, bmtWarning = 2 };

class TZvHintBalloonControl : public QObject {
  Q_OBJECT
 public:
  explicit TZvHintBalloonControl(QObject* parent = nullptr) : QObject(parent) {}

  /// Milliseconds a balloon stays; below 1 it stays until clicked.
  int Duration = 0;
  /// Milliseconds of the show animation.
  unsigned AnimationSpeed = 300;
  TBalloonAnimationType AnimationType = TBalloonAnimationType::batBlend;

  /// Shows a new balloon with the icon of `messageType` (none for other values), pointing at
  /// `target`, or at (x, y) on the screen when there is none. Earlier balloons stay until their
  /// own time is up.
  TZvHintBalloon* ShowTextHintBalloon(unsigned char messageType, const QString& title,
                                      const QString& text, int bestWidth, int x, int y,
                                      QWidget* target, ArrowPosition arrowPosition);

  /// The balloon shown last, while it is up.
  TZvHintBalloon* lastBalloon() const { return last_; }

 private:
  QPointer<TZvHintBalloon> last_;
};

}  // namespace zav::widgets
