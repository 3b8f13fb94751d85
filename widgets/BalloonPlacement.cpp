/*
 * Places a balloon popup with an arrow pointing at a rectangle or a point on the screen.
 * BalloonTarget keeps the target's centre, its half size and the four corners the arrow tip can
 * touch. balloonRooms measures the free space in four quadrants (left or right, above or below)
 * and marks the one with the largest area. placeBalloon first tries the requested quadrant and
 * then the ones after it in cyclic order, and falls back to the largest one. It then builds the
 * window rectangle, the body and the arrow triangle in window coordinates, and outline merges the
 * body and the triangle into one painted shape.
 */
#include "BalloonPlacement.h"

#include <algorithm>

namespace zav::widgets {

namespace {

constexpr int kScreenMargin = 10;
constexpr int kCornerEllipse = 7;

// Arrows 0 and 1 put the balloon above the target, with the arrow on the bottom edge of the body;
// arrows 2 and 3 put it below the target.
bool arrowBelowBody(ArrowPosition arrow) { return arrow == 0 || arrow == 1; }

}  // namespace

BalloonTarget BalloonTarget::ofRect(const QRect& r) {
  BalloonTarget t;
  // Computed as left plus width, not QRect::right(), so the corner lies just outside the
  // rectangle; for a 10-wide rectangle at x 0, right is 10 and halfWidth is 5.
  const int right = r.left() + r.width();
  const int bottom = r.top() + r.height();
  t.halfWidth = r.width() / 2;
  t.halfHeight = r.height() / 2;
  t.centre = QPoint(r.left() + t.halfWidth, r.top() + t.halfHeight);
  // The index order matches the arrow positions: 0 top-left, 1 top-right, 2 bottom-left, 3
  // bottom-right.
  t.arrowPoints = {QPoint(r.left(), r.top()), QPoint(right, r.top()), QPoint(r.left(), bottom),
                   QPoint(right, bottom)};
  return t;
}

BalloonTarget BalloonTarget::ofPoint(const QPoint& p) {
  BalloonTarget t;
  t.centre = p;
  // Every arrow position aims at the same point.
  t.arrowPoints = {p, p, p, p};
  return t;
}

BalloonRooms balloonRooms(const QRect& screen, const BalloonTarget& target) {
  const int x = target.centre.x() - screen.left();
  const int y = target.centre.y() - screen.top();
  // The window reaches kArrowOffset past the arrow point on the far side, so that overhang counts
  // toward the room; negative room is clamped to 0.
  const int left = std::max(0, x - target.halfWidth + kArrowOffset - kScreenMargin);
  const int right = std::max(0, screen.width() - x - target.halfWidth + kArrowOffset - kScreenMargin);
  const int above = std::max(0, y - target.halfHeight - kArrowHeight - kScreenMargin);
  const int below = std::max(0, screen.height() - y - target.halfHeight - kArrowHeight - kScreenMargin);
  BalloonRooms rooms;
  rooms.room = {QSize(left, above), QSize(right, above), QSize(left, below), QSize(right, below)};
  // Starting below zero lets the first quadrant win even when every area is 0; on equal areas the
  // earlier index is kept.
  long long best = -1;
  for (int i = 0; i < 4; ++i) {
    const long long area = static_cast<long long>(rooms.room[i].width()) * rooms.room[i].height();
    if (area > best) {
      best = area;
      rooms.largest = i;
    }
  }
  return rooms;
}

BalloonShape placeBalloon(const BalloonRooms& rooms, const BalloonTarget& target, QSize panel,
                          ArrowPosition requested) {
  BalloonShape s;
  s.arrow = rooms.largest;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Adding 4 keeps a negative request in range: a request of -1 tries 3, 0, 1, 2, and a request
    // of 2 tries 2, 3, 0, 1.
    const int candidate = ((requested % 4) + 4 + attempt) % 4;
    const QSize room = rooms.room[candidate];
    if (panel.width() <= room.width() && panel.height() <= room.height()) {
      s.arrow = candidate;
      break;
    }
  }
  const bool below = arrowBelowBody(s.arrow);
  // A balloon below its target starts its body at kBodyTopBelow, which leaves the top strip for
  // the upward arrow.
  s.panelTop = below ? 0 : kBodyTopBelow;
  const int w = std::max(panel.width() + 1, kArrowOffset + kArrowWidth + 1);
  const int h = std::max(below ? s.panelTop + panel.height() + kArrowHeight - 1
                               : s.panelTop + panel.height() + 1,
                         kBodyTopBelow);
  const QPoint p = target.arrowPoints[s.arrow];
  QPoint topLeft;
  switch (s.arrow) {
    // The window is shifted so that the arrow tip meets p: the tip sits at the bottom edge h for
    // arrows 0 and 1, and at y 2 for arrows 2 and 3.
    case 0: topLeft = QPoint(p.x() - (w - kArrowOffset), p.y() - h); break;
    case 1: topLeft = QPoint(p.x() - kArrowOffset, p.y() - h); break;
    case 2: topLeft = QPoint(p.x() - (w - kArrowOffset), p.y() - 2); break;
    default: topLeft = QPoint(p.x() - kArrowOffset, p.y() - 2); break;
  }
  s.window = QRect(topLeft, QSize(w, h));
  // For arrows above the target, the body stops 18 pixels short of the bottom, and the triangle
  // fills that strip down to h.
  s.body = below ? QRect(0, 0, w, h - 18) : QRect(0, kBodyTopBelow, w, h - kBodyTopBelow);
  switch (s.arrow) {
    case 0: s.triangle = QPolygon({QPoint(w - 40, h - 20), QPoint(w - 20, h), QPoint(w - 20, h - 20)}); break;
    case 1: s.triangle = QPolygon({QPoint(20, h - 20), QPoint(20, h), QPoint(40, h - 20)}); break;
    case 2: s.triangle = QPolygon({QPoint(w - 20, 2), QPoint(w - 20, 22), QPoint(w - 40, 22)}); break;
    default: s.triangle = QPolygon({QPoint(20, 2), QPoint(20, 22), QPoint(40, 22)}); break;
  }
  return s;
}

QPainterPath BalloonShape::outline() const {
  QPainterPath bodyPath;
  bodyPath.addRoundedRect(QRectF(body), kCornerEllipse / 2.0, kCornerEllipse / 2.0);
  QPainterPath arrowPath;
  arrowPath.addPolygon(QPolygonF(triangle));
  arrowPath.closeSubpath();
  // Uniting and simplifying give one outline with no seam where the arrow joins the body.
  return bodyPath.united(arrowPath).simplified();
}

}  // namespace zav::widgets
