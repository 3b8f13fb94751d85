#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TGradientPanel.h"

using namespace zav::widgets;

namespace {

QRgb rgbOf(TColor c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

class GradientPanelTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    zav::test::qtTestApp();
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));  // what shows where nothing is painted
    panel.setPalette(pal);
    panel.setAutoFillBackground(true);
  }
  QImage image() { return panel.grab().toImage(); }

  TGradientPanel panel;
  const QRgb behind = qRgb(0x12, 0x34, 0x56);
};

TEST_F(GradientPanelTest, OneColourCoversHalfOfATopToBottomPanel) {
  panel.resize(100, 100);
  panel.setColorFrom(0x0000FF);
  panel.setColorCount(1);
  const QImage img = image();
  EXPECT_EQ(img.pixel(50, 0), rgbOf(0x0000FF));
  EXPECT_EQ(img.pixel(50, 49), rgbOf(0x0000FF));
  EXPECT_EQ(img.pixel(50, 50), behind);
  EXPECT_EQ(img.pixel(50, 99), behind);
}

TEST_F(GradientPanelTest, BottomToTopPutsTheFirstColourAtTheBottom) {
  panel.resize(339, 56);
  panel.setColorFrom(clBlack);
  panel.setColorTo(38731);
  panel.setDirection(TGradientDirection::BottomToTop);
  const QImage img = image();
  // Bands are less than a row apart and each starts a row above its step, so the top row holds
  // one of the first bands: within a few steps of the second colour.
  const QRgb top = img.pixel(10, 0);
  EXPECT_NEAR(qRed(top), redOf(38731), 6);
  EXPECT_NEAR(qGreen(top), greenOf(38731), 6);
  EXPECT_EQ(qBlue(top), 0);
  // 64 bands over 56 / 65 pixels each: the last band ends at row 54; row 55 is left unpainted.
  EXPECT_EQ(img.pixel(10, 54), rgbOf(clBlack));
  EXPECT_EQ(img.pixel(10, 55), behind);
}

TEST_F(GradientPanelTest, BandColoursStepEvenlyWithRounding) {
  panel.resize(100, 40);
  panel.setColorFrom(clBlack);
  panel.setColorTo(clWhite);
  panel.setColorCount(3);
  panel.setDirection(TGradientDirection::LeftToRight);
  EXPECT_EQ(panel.bandColor(1), rgbColor(128, 128, 128));  // 255 / 2 rounded up
  const QImage img = image();
  // Bands of 25 pixels: 0..24 black, 25..49 grey, 50..74 white, the rest unpainted.
  EXPECT_EQ(img.pixel(10, 20), rgbOf(clBlack));
  EXPECT_EQ(img.pixel(30, 20), qRgb(128, 128, 128));
  EXPECT_EQ(img.pixel(74, 20), rgbOf(clWhite));
  EXPECT_EQ(img.pixel(76, 20), behind);
}

TEST_F(GradientPanelTest, HorizontalCentreBandsMirrorFromBothEdges) {
  panel.resize(60, 100);
  panel.setColorFrom(clWhite);
  panel.setColorTo(0xFF0000);
  panel.setColorCount(4);
  panel.setDirection(TGradientDirection::HCenterToEdges);
  const QImage img = image();
  // ColorTo at both edges, ColorFrom toward the middle.
  EXPECT_EQ(img.pixel(30, 0), rgbOf(0xFF0000));
  EXPECT_EQ(img.pixel(30, 99), rgbOf(0xFF0000));
  EXPECT_EQ(img.pixel(30, 0), img.pixel(30, 99));
  EXPECT_EQ(img.pixel(30, 35), rgbOf(clWhite));
  EXPECT_EQ(img.pixel(30, 64), rgbOf(clWhite));
}

TEST_F(GradientPanelTest, RepaintsOnlyWhenAValueChanges) {
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  panel.resize(50, 50);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  QCoreApplication::processEvents();
  panel.installEventFilter(&counter);
  panel.setColorFrom(panel.ColorFrom());
  panel.setColorCount(panel.ColorCount());
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  panel.setColorFrom(0x00FF00);
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));
}

}  // namespace
