/*
 * Tests the hint balloon at two levels. The first is the layout function
 * TZvHintBalloon::layoutContent, driven by a fixed measuring function so every size can be
 * predicted. The second is the windows that TZvHintBalloonControl shows over a real form. Layout
 * tests check where the icon, title and text land, and how the text width is traded against the
 * room, down to a scroll box when nothing fits. Window tests check the arrow tip, the focus flags,
 * and how each balloon is removed by a click or by its own timer.
 */
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TZvHintBalloonControl.h"

using namespace zav::widgets;

namespace {

/// A text 1000 pixels long on one line, wrapped into lines of at most the given width, 13 high.
QSize measureLongText(int width) {
  constexpr int kLength = 1000;
  // Ceiling division. Width 280 gives (1000 + 279) / 280 = 4 lines, so 280 by 52. Width 2000 gives
  // 1 line, and the width is capped at 1000.
  const int lines = (kLength + width - 1) / width;
  return QSize(std::min(width, kLength), lines * 13);
}

BalloonContent longContent() {
  // With ample room the panel keeps 300 pixels across, of which the text gets 280.
  return BalloonContent{IconKind::Error, QStringLiteral("Problema !"), QStringLiteral("..."), 300};
}

// Title size passed to layoutContent in place of a font measurement.
const QSize kTitle(60, 13);

TEST(BalloonContentLayoutTest, KeepsTheBestWidthWhenTheRoomAllowsIt) {
  const auto l = TZvHintBalloon::layoutContent(longContent(), QSize(1000, 1000), kTitle, measureLongText);
  // With room to spare, the icon is 16 square at the 10-pixel margin. The title sits to its right
  // at x 34, and the text begins below both at y 34.
  EXPECT_EQ(l.icon, QRect(10, 10, 16, 16));
  EXPECT_EQ(l.title.topLeft(), QPoint(34, 12));
  EXPECT_EQ(l.text.topLeft(), QPoint(10, 34));
  EXPECT_EQ(l.text.width(), 280);
  EXPECT_EQ(l.panel.width(), 300);
  EXPECT_FALSE(l.scrolls);
}

TEST(BalloonContentLayoutTest, WrapsNarrowerOnlyToStayWithinANarrowRoom) {
  // Room 205 wide: the panel must land between 195 and 205. The text narrows only as far as the
  // room needs.
  const auto l = TZvHintBalloon::layoutContent(longContent(), QSize(205, 1000), kTitle, measureLongText);
  EXPECT_LE(l.panel.width(), 205);
  EXPECT_GE(l.panel.width(), 195);
  EXPECT_FALSE(l.scrolls);
}

TEST(BalloonContentLayoutTest, WrapsWiderThanTheBestWidthToStayWithinALowRoom) {
  // At 280 pixels the text takes 4 lines (52 high); the room is 80 high.
  const auto l = TZvHintBalloon::layoutContent(longContent(), QSize(800, 80), kTitle, measureLongText);
  // A text wider than 280 takes fewer lines, which is what keeps the panel within the 80 pixels of
  // height.
  EXPECT_GT(l.text.width(), 280);
  EXPECT_LE(l.panel.height(), 80);
  EXPECT_LE(l.panel.width(), 800);
  EXPECT_FALSE(l.scrolls);
}

TEST(BalloonContentLayoutTest, TextThatCannotFitGetsAScrollBox) {
  // No width lets 1000 pixels of text fit in 120 by 60. The panel takes exactly the room and the
  // text scrolls.
  const auto l = TZvHintBalloon::layoutContent(longContent(), QSize(120, 60), kTitle, measureLongText);
  EXPECT_TRUE(l.scrolls);
  EXPECT_EQ(l.panel, QSize(120, 60));
}

TEST(BalloonContentLayoutTest, AWideTitleWidensThePanel) {
  // No icon and a one-character text measured 8 wide. The 200-wide title then sets the panel to
  // 220 and starts at the left margin, 10.
  BalloonContent c{std::nullopt, QStringLiteral("Un titlu"), QStringLiteral("x"), 300};
  const auto l = TZvHintBalloon::layoutContent(c, QSize(1000, 1000), QSize(200, 13),
                                               [](int) { return QSize(8, 13); });
  EXPECT_EQ(l.title.left(), 10);
  EXPECT_EQ(l.panel.width(), 220);
}

class BalloonWindowTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    // Makes sure an application object exists before any widget is built.
    zav::test::qtTestApp();
    form.resize(400, 300);
    field = new QWidget(&form);
    field->setGeometry(150, 200, 100, 20);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // With no animation, a balloon is visible as soon as it is shown.
    hints.AnimationType = TBalloonAnimationType::batNone;
  }
  // Delivers pending DeferredDelete events so a balloon scheduled for deletion is destroyed and
  // its QPointer becomes null, without running a full event loop.
  static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QWidget form;
  QWidget* field;
  TZvHintBalloonControl hints;
};

TEST_F(BalloonWindowTest, PointsAtTheControlWithItsTitleAndText) {
  QPointer<TZvHintBalloon> b = hints.ShowTextHintBalloon(1, QStringLiteral("Problema !"),
                                                         QStringLiteral("Linia 1\r\nLinia 2"), 300,
                                                         0, 0, field, 0);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->titleText(), QStringLiteral("Problema !"));
  // The CRLF pair in the text comes back as a single newline.
  EXPECT_EQ(b->messageText(), QStringLiteral("Linia 1\nLinia 2"));
  const QRect target(field->mapToGlobal(QPoint(0, 0)), field->size());
  const BalloonTarget aim = BalloonTarget::ofRect(target);
  const BalloonShape& s = b->shape();
  // The tip is a triangle vertex in window coordinates: vertex 1 for arrow directions 0 and 1,
  // vertex 0 otherwise. Adding the window's top-left gives the screen point to compare with
  // BalloonTarget's point for the same direction.
  const QPoint tip = s.window.topLeft() + s.triangle.at(s.arrow < 2 ? 1 : 0);
  EXPECT_EQ(tip, aim.arrowPoints[s.arrow]);
  // The balloon appears without taking focus from the form.
  EXPECT_TRUE(b->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(b->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  b->close();
}

TEST_F(BalloonWindowTest, StaysUntilClickedWithoutADuration) {
  // With Duration 0 no timer removes the balloon. It survives a 100 ms wait and goes only when
  // clicked.
  hints.Duration = 0;
  QPointer<TZvHintBalloon> b = hints.ShowTextHintBalloon(0, QStringLiteral("T"), QStringLiteral("x"),
                                                         300, 100, 100, nullptr, 0);
  QTest::qWait(100);
  flushDeletes();
  ASSERT_TRUE(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(15, 15));
  flushDeletes();
  EXPECT_FALSE(b);
}

TEST_F(BalloonWindowTest, EachBalloonGoesAfterItsOwnTime) {
  hints.Duration = 150;
  // Duration 150 counts from each balloon's own showing, so the second, shown 60 ms later, must
  // outlive the first.
  QPointer<TZvHintBalloon> first = hints.ShowTextHintBalloon(2, {}, QStringLiteral("a"), 300, 0, 0, field, 0);
  QTest::qWait(60);
  QPointer<TZvHintBalloon> second = hints.ShowTextHintBalloon(3, {}, QStringLiteral("b"), 300, 0, 0, field, 1);
  EXPECT_EQ(hints.lastBalloon(), second.data());
  EXPECT_TRUE(QTest::qWaitFor([&] { flushDeletes(); return !first; }, 2000));
  EXPECT_TRUE(second);
  EXPECT_TRUE(QTest::qWaitFor([&] { flushDeletes(); return !second; }, 2000));
  // lastBalloon follows the newest balloon and becomes null once that balloon is gone.
  EXPECT_EQ(hints.lastBalloon(), nullptr);
}

}  // namespace
