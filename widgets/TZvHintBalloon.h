#pragma once
// A balloon: a small borderless top-most window with a rounded body and an arrow whose tip
// touches a control or a screen point, showing an icon, a bold title and a word-wrapped text. It
// goes away after its time or when clicked, and never takes the focus from the active window.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "BalloonPlacement.h"
#include "WidgetIcons.h"

class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace zav::widgets {

enum class TBalloonAnimationType {
  batNone, batBlend, batCenter, batSlideLeftToRight, batSlideRightToLeft, batSlideTopToBottom,
  batSlideBottomToTop, batWipeLeftToRight, batWipeRightToLeft, batWipeTopToBottom,
  batWipeBottomToTop
};

/// What a balloon shows; each part travels in its own field.
struct BalloonContent {
  std::optional<IconKind> icon;
  QString title;
  QString text;
  int bestWidth = 300;
};

/// Where the content's parts go inside the balloon's panel, for a given text measure.
struct BalloonContentLayout {
  QRect icon;
  QRect title;
  QRect text;
  QSize panel;
  /// The content does not fit the room: it sits in a scroll box filling the panel.
  bool scrolls = false;
};

class TZvHintBalloon : public QWidget {
  Q_OBJECT
 public:
  static constexpr unsigned kColor = 0xE7FFFD;  // BGR: a pale yellow

  TZvHintBalloon();

  /// Builds the content, places the balloon at its target (or at `point` without one) and shows
  /// it. `duration` below 1 keeps it until clicked.
  void ShowHintBalloon(const BalloonContent& content, QPoint point, unsigned animationSpeed,
                       TBalloonAnimationType animationType, ArrowPosition arrowPosition,
                       int duration, QWidget* target);

  /// The shape chosen when it was shown.
  const BalloonShape& shape() const { return shape_; }
  const BalloonContentLayout& contentLayout() const { return layout_; }
  /// The title and text as shown.
  QString titleText() const;
  QString messageText() const;

  /// Lays out the content within `maxSize`; `measure` gives the size of the text wrapped at a
  /// width, `titleSize` the title's size.
  static BalloonContentLayout layoutContent(const BalloonContent& content, QSize maxSize,
                                            QSize titleSize,
                                            const std::function<QSize(int)>& measure);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildContent(const BalloonContent& content, QSize maxSize);
  void animate(unsigned speed, TBalloonAnimationType type);
  void applyReveal(double progress, TBalloonAnimationType type);

  QWidget* panel_;
  QLabel* iconLabel_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* textLabel_ = nullptr;
  BalloonContentLayout layout_;
  BalloonShape shape_;
};

}  // namespace zav::widgets
