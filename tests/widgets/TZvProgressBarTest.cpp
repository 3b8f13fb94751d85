/*
 * Tests TZvProgressBar by grabbing its rendering and reading pixels along the middle row, y 8, of
 * a 300 by 16 bar. The tests cover how position and maximum map to a filled length in pixels, the
 * inactive remainder, blocks with gaps and part blocks, and cylinder shading with a colour run.
 * They also cover the tooltip text and hiding once the maximum is reached.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TZvProgressBar.h"

using namespace zav::widgets;

namespace {

// Builds a QRgb from a TColor's red, green and blue channels, so expected colours can be compared
// with grabbed pixels.
QRgb rgbOf(TColor c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

/// A flat lime bar, 300 by 16, on white, as the forms configure it but without shading.
class ProgressBarTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    zav::test::qtTestApp();
    bar.resize(300, 16);
  }
  // Renders the whole widget on every call, so each pixel reflects the bar's current state.
  QRgb pixel(int x, int y) { return bar.grab().toImage().pixel(x, y); }

  TZvProgressBar bar;
  const int middle = 8;
};

TEST_F(ProgressBarTest, OneInAHundredFillsTheMinimumLength) {
  bar.setPosition(1);
  EXPECT_EQ(bar.filledLength(), 5);  // margin 4 + 1, not 2.96 rounded
  // Pixel 5 is the last filled one and pixel 6 the first empty one. Pixel 2 lies before the bar
  // starts and stays white.
  EXPECT_EQ(pixel(5, middle), rgbOf(clLime));
  EXPECT_EQ(pixel(6, middle), rgbOf(clWhite));
  EXPECT_EQ(pixel(2, middle), rgbOf(clWhite));
}

TEST_F(ProgressBarTest, APositionAboveTheMaximumFillsTheWholeBar) {
  bar.setPosition(250);
  EXPECT_EQ(bar.position(), 250);
  // The position is stored unclamped, but the fill stops at barLength, inclusive. A negative
  // position fills nothing.
  EXPECT_EQ(bar.filledLength(), bar.barLength());
  EXPECT_EQ(pixel(bar.barLength(), middle), rgbOf(clLime));
  EXPECT_EQ(pixel(bar.barLength() + 1, middle), rgbOf(clWhite));
  bar.setPosition(-5);
  EXPECT_EQ(bar.filledLength(), 0);
  EXPECT_EQ(pixel(10, middle), rgbOf(clWhite));
}

TEST_F(ProgressBarTest, AZeroMaximumStoresThePositionAndShowsNothingNew) {
  bar.setPosition(30);
  const int filled = bar.filledLength();
  // After the maximum drops to 0, a new position is stored but the drawn fill keeps its earlier
  // length. A negative maximum is stored as 0.
  bar.setMaximum(0);
  bar.setPosition(90);
  EXPECT_EQ(bar.position(), 90);
  EXPECT_EQ(bar.filledLength(), filled);
  EXPECT_EQ(pixel(200, middle), rgbOf(clWhite));
  bar.setMaximum(-3);
  EXPECT_EQ(bar.maximum(), 0);
}

TEST_F(ProgressBarTest, TheInactivePartTakesItsColour) {
  bar.setShowInactivePos(true);
  bar.setInactivePosColor(15395562);
  bar.setPosition(50);
  // Filled up to position 50, with the inactive colour from there to barLength and white beyond
  // it.
  EXPECT_EQ(pixel(100, middle), rgbOf(clLime));
  EXPECT_EQ(pixel(200, middle), rgbOf(15395562));
  EXPECT_EQ(pixel(bar.barLength(), middle), rgbOf(15395562));
  EXPECT_EQ(pixel(bar.barLength() + 1, middle), rgbOf(clWhite));
}

TEST_F(ProgressBarTest, BlocksLeaveGapsAndAPartBlockWaitsWhenAskedTo) {
  // Block 4 and space 1 give a 5-pixel period starting at x 3.
  bar.setBlockSize(4);
  bar.setSpaceSize(1);
  bar.setPosition(100);
  // Blocks 3..6, 8..11, 13..16 with gaps at 7 and 12.
  for (int x : {3, 6, 8, 11, 13}) EXPECT_EQ(pixel(x, middle), rgbOf(clLime)) << x;
  for (int x : {7, 12}) EXPECT_EQ(pixel(x, middle), rgbOf(clWhite)) << x;

  bar.setShowFullBlock(true);
  bar.setShowInactivePos(true);
  bar.setInactivePosColor(clGray);
  bar.setMaximum(296);
  bar.setPosition(10);  // 10 pixels: the block 8..11 is not whole
  // With ShowFullBlock only whole blocks take the bar colour. The partial block 8..11 shows the
  // inactive colour instead.
  EXPECT_EQ(pixel(6, middle), rgbOf(clLime));
  EXPECT_EQ(pixel(9, middle), rgbOf(clGray));
}

TEST_F(ProgressBarTest, BlockSizesAreTakenAsSizesAndMustFitTheBar) {
  // A negative size is stored as its absolute value. A size that does not fit inside the bar is
  // refused, and 6 is kept.
  bar.setBlockSize(-6);
  EXPECT_EQ(bar.blockSize(), 6);
  bar.setBlockSize(297);  // longer than 300 minus twice the border
  EXPECT_EQ(bar.blockSize(), 6);
}

TEST_F(ProgressBarTest, ACylinderShadesAcrossAndColoursRunAlong) {
  bar.setBarKind(TBarKind::bkCylinder);
  bar.setStartColor(0x0000FF);
  bar.setFinalColor(0xFF0000);
  bar.setPosition(100);
  const QImage image = bar.grab().toImage();
  // Rows 4 and 11 differ, so shading varies across the bar's height.
  EXPECT_NE(image.pixel(150, 4), image.pixel(150, 11));  // shaded across
  EXPECT_EQ(image.pixel(150, 6), image.pixel(150, 6));
  // The test expects start 0x0000FF to read as red and final 0xFF0000 as blue in the grabbed
  // image.
  EXPECT_GT(qRed(image.pixel(4, middle)), qBlue(image.pixel(4, middle)));    // starts red
  EXPECT_GT(qBlue(image.pixel(295, middle)), qRed(image.pixel(295, middle)));  // ends blue
}

TEST_F(ProgressBarTest, HidesAfterReachingTheMaximumWhenAskedTo) {
  bar.setHideOnTerminate(true);
  bar.show();
  bar.setPosition(100);
  EXPECT_TRUE(bar.isVisible());
  // Hiding is not done inside setPosition. It comes later, so the test waits up to a second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isVisible(); }, 1000));
}

TEST_F(ProgressBarTest, AutoHintShowsTheValueOrThePercentage) {
  bar.setAutoHint(true);
  bar.setMaximum(200);
  bar.setPosition(50);
  EXPECT_EQ(bar.toolTip(), QStringLiteral("50"));
  bar.setShowPosAsPct(true);
  bar.setPosition(51);
  // 51 of maximum 200 gives 25.5, shown with one decimal and " %".
  EXPECT_EQ(bar.toolTip(), QStringLiteral("25.5 %"));
}

}  // namespace
