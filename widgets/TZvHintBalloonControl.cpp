/*
 * Turns a message type into balloon content and shows a new balloon with the control's current
 * duration and animation settings, then remembers it as the last one shown and returns it.
 */
#include "TZvHintBalloonControl.h"

namespace zav::widgets {

namespace {

// Maps the three known message types to their icons; any other value gives a balloon without an
// icon.
std::optional<IconKind> iconOf(unsigned char messageType) {
  switch (messageType) {
    case bmtInformation: return IconKind::Information;
    case bmtError: return IconKind::Error;
    case bmtWarning: return IconKind::Warning;
    default: return std::nullopt;
  }
}

}  // namespace

TZvHintBalloon* TZvHintBalloonControl::ShowTextHintBalloon(unsigned char messageType,
                                                           const QString& title,
                                                           const QString& text, int bestWidth,
                                                           int x, int y, QWidget* target,
                                                           ArrowPosition arrowPosition) {
  auto* balloon = new TZvHintBalloon;
  const BalloonContent content{iconOf(messageType), title, text, bestWidth};
  balloon->ShowHintBalloon(content, QPoint(x, y), AnimationSpeed, AnimationType, arrowPosition,
                           Duration, target);
  // last_ is a QPointer, so lastBalloon() returns null once this balloon has been destroyed.
  last_ = balloon;
  return balloon;
}

}  // namespace zav::widgets
