#include <gtest/gtest.h>

#include "BalloonPlacement.h"

using namespace zav::widgets;

namespace {

const QRect kScreen(0, 0, 1024, 768);
const QSize kPanel(200, 60);

struct PlacementCase {
  const char* name;
  QRect target;
  ArrowPosition requested;
  ArrowPosition expectedArrow;
  QRect expectedWindow;
};

class BalloonPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BalloonPlacementTest, PicksTheArrowAndWindowForTheTarget) {
  const PlacementCase& c = GetParam();
  const BalloonTarget target = BalloonTarget::ofRect(c.target);
  const BalloonShape shape = placeBalloon(balloonRooms(kScreen, target), target, kPanel, c.requested);
  EXPECT_EQ(shape.arrow, c.expectedArrow);
  EXPECT_EQ(shape.window, c.expectedWindow);
  // The arrow's tip touches the target's corner for that arrow.
  const QPoint tip = shape.triangle.at(shape.arrow < 2 ? 1 : 0);
  EXPECT_EQ(shape.window.topLeft() + tip, target.arrowPoints[shape.arrow]);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, BalloonPlacementTest,
    ::testing::Values(
        // Bottom-right corner: above and to the left, even when another side was asked for.
        PlacementCase{"bottomRight", QRect(950, 720, 40, 20), 0, 0, QRect(769, 641, 201, 79)},
        PlacementCase{"bottomRightAsked3", QRect(950, 720, 40, 20), 3, 0, QRect(769, 641, 201, 79)},
        // Top-left corner: below and to the right.
        PlacementCase{"topLeft", QRect(10, 5, 40, 20), 0, 3, QRect(30, 23, 201, 83)},
        // Top-right corner: below and to the left.
        PlacementCase{"topRight", QRect(960, 5, 40, 20), 0, 2, QRect(779, 23, 201, 83)},
        // Bottom-left corner: above and to the right.
        PlacementCase{"bottomLeft", QRect(10, 720, 40, 20), 0, 1, QRect(30, 641, 201, 79)},
        // Plenty of room everywhere: the asked position.
        PlacementCase{"middleAsked2", QRect(500, 380, 40, 20), 2, 2, QRect(319, 398, 201, 83)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BalloonRoomsTest, RoomAroundAPointFollowsTheScreenEdges) {
  const BalloonRooms rooms = balloonRooms(kScreen, BalloonTarget::ofPoint(QPoint(100, 200)));
  EXPECT_EQ(rooms.room[0], QSize(110, 170));
  EXPECT_EQ(rooms.room[3], QSize(934, 538));
  EXPECT_EQ(rooms.largest, 3);
}

TEST(BalloonRoomsTest, AControlLargerThanTheScreenLeavesNoNegativeRoom) {
  // Unclamped, two negative sizes multiply into a large "area" and win.
  const BalloonTarget huge = BalloonTarget::ofRect(QRect(-2000, -2000, 4000, 4000));
  const BalloonRooms rooms = balloonRooms(kScreen, huge);
  for (const QSize& room : rooms.room) {
    EXPECT_GE(room.width(), 0);
    EXPECT_GE(room.height(), 0);
  }
  const BalloonShape shape = placeBalloon(rooms, huge, kPanel, 1);
  EXPECT_EQ(shape.arrow, rooms.largest);
  EXPECT_EQ(shape.window.size(), QSize(201, 79));
}

TEST(BalloonPlacementShapeTest, APanelThatFitsNowhereTakesTheLargestRoom) {
  const BalloonTarget target = BalloonTarget::ofPoint(QPoint(100, 200));
  const BalloonRooms rooms = balloonRooms(kScreen, target);
  const BalloonShape shape = placeBalloon(rooms, target, QSize(2000, 2000), 0);
  EXPECT_EQ(shape.arrow, 3);
}

TEST(BalloonPlacementShapeTest, OutlineJoinsTheRoundedBodyAndTheArrow) {
  const BalloonTarget target = BalloonTarget::ofPoint(QPoint(500, 400));
  for (int arrow = 0; arrow < 4; ++arrow) {
    const BalloonShape shape = placeBalloon(balloonRooms(kScreen, target), target, kPanel, arrow);
    ASSERT_EQ(shape.arrow, arrow);
    const QPainterPath outline = shape.outline();
    EXPECT_TRUE(outline.contains(QPointF(shape.body.center()))) << arrow;
    const QPolygon& t = shape.triangle;
    const QPointF insideArrow = (QPointF(t[0]) + QPointF(t[1]) + QPointF(t[2])) / 3.0;
    EXPECT_TRUE(outline.contains(insideArrow)) << arrow;
    // Beside the arrow, outside the body, the window is cut away.
    const bool arrowBelow = arrow < 2;
    const QPointF besideArrow(arrow % 2 == 0 ? 5 : shape.window.width() - 5,
                              arrowBelow ? shape.window.height() - 3 : 3);
    EXPECT_FALSE(outline.contains(besideArrow)) << arrow;
    // The smallest window still holds the arrow's base.
    EXPECT_GE(shape.window.width(), 41);
  }
}

}  // namespace
