/*
 * Caps the label's preferred width at sixty average characters and its minimum width at that of
 * "/.../". It paints the text itself, elided in the middle to the contents width.
 */
#include "PathLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace zav::widgets {

namespace {

/// The room a label asks for: about as wide as a usual path.
constexpr int kUsualPathCharacters = 60;

}  // namespace

QSize PathLabel::sizeHint() const {
  QSize size = QLabel::sizeHint();
  size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * kUsualPathCharacters));
  return size;
}

QSize PathLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("/.../"))));
  return size;
}

void PathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
  // The tooltip is set again on every paint, so it follows resizes and text changes; a path that
  // fits gets none.
  setToolTip(shown == text() ? QString() : text());
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shown, foregroundRole());
}

}  // namespace zav::widgets
