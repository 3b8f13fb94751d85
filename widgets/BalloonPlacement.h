#pragma once
// Where a balloon goes: the room around its target on the screen, the arrow position that holds
// the balloon's panel, the window's rectangle and its shape (a rounded body joined with the arrow).
// Pure geometry, so every corner and every does-not-fit case can be checked without a display.

#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <array>

namespace zav::widgets {

/// 0 above the target extending to the left, 1 above to the right, 2 below to the left,
/// 3 below to the right.
using ArrowPosition = int;

inline constexpr int kArrowHeight = 20;
inline constexpr int kArrowWidth = 20;
inline constexpr int kArrowOffset = 20;
inline constexpr int kBodyTopBelow = 22;

/// What the balloon points at: a control's screen rectangle, or a bare screen point.
struct BalloonTarget {
  QPoint centre;
  int halfWidth = 0;
  int halfHeight = 0;
  /// The point the arrow touches for each arrow position.
  std::array<QPoint, 4> arrowPoints;

  static BalloonTarget ofRect(const QRect& screenRect);
  static BalloonTarget ofPoint(const QPoint& screenPoint);
};

/// The free room on each side of the target, per arrow position; sizes are never negative.
struct BalloonRooms {
  std::array<QSize, 4> room;
  /// The position whose room has the largest area (the first of equals).
  ArrowPosition largest = 0;
};

BalloonRooms balloonRooms(const QRect& screen, const BalloonTarget& target);

/// The balloon as it will be shown: arrow, window rectangle on the screen, and in window
/// coordinates the panel's top, the body and the arrow triangle.
struct BalloonShape {
  ArrowPosition arrow = 0;
  QRect window;
  int panelTop = 0;
  QRect body;
  QPolygon triangle;
  /// The window's outline: the rounded body joined with the arrow.
  QPainterPath outline() const;
};

/// Takes the first arrow position, starting from `requested` and going round, whose room holds
/// `panel`; when none does, the position with the largest room.
BalloonShape placeBalloon(const BalloonRooms& rooms, const BalloonTarget& target, QSize panel,
                          ArrowPosition requested);

}  // namespace zav::widgets
