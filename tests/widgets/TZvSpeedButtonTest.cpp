/*
 * Tests TZvSpeedButton through pixels of its grabbed image and through enter, leave and mouse
 * events on a button placed on a shown form. The fixture gives the face, light, shadow and
 * hot-track parts distinct colours, so a pixel tells which part painted it: face in the middle,
 * light and shadow on the frame edges. Further tests cover the timed hot-colour fade, grouped
 * buttons acting like radio buttons, glyph strips, caption fitting and colour schemes.
 */
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TZvSpeedButton.h"

using namespace zav::widgets;

namespace {

// Builds a QRgb from a TColor's channels for comparison with grabbed pixels.
QRgb rgbOf(TColor c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

// Four distinct colours, so that each painted part can be identified.
constexpr TColor kFace = 10938044;
constexpr TColor kHot = 12516064;
constexpr TColor kLight = 0xFFFFFF;
constexpr TColor kShadow = 16384;

class SpeedButtonTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    zav::test::qtTestApp();
    form.resize(300, 200);
    button = new TZvSpeedButton(&form);
    button->setGeometry(10, 10, 80, 76);
    button->setColor(kFace);
    button->setLightColor(kLight);
    button->setShadowColor(kShadow);
    button->setHotTrackColor(kHot);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void enter(TZvSpeedButton* b) {
    // Sends the enter event directly, so hovering is simulated without moving the real cursor.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b, &e);
  }
  void leave(TZvSpeedButton* b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(b, &e);
  }
  // A point inside the 80 by 76 face, away from the frame edges.
  QRgb facePixel() { return button->grab().toImage().pixel(40, 60); }

  QWidget form;
  TZvSpeedButton* button;
};

TEST_F(SpeedButtonTest, NormalFaceAndFrameSwapWhenDown) {
  const QImage up = button->grab().toImage();
  EXPECT_EQ(up.pixel(40, 60), rgbOf(kFace));
  // Up: the left and top edges are light, the right and bottom shadow. setDown swaps the left and
  // right pair.
  EXPECT_EQ(up.pixel(0, 30), rgbOf(kLight));
  EXPECT_EQ(up.pixel(40, 0), rgbOf(kLight));
  EXPECT_EQ(up.pixel(79, 30), rgbOf(kShadow));
  EXPECT_EQ(up.pixel(40, 75), rgbOf(kShadow));
  button->setDown(true);
  const QImage down = button->grab().toImage();
  EXPECT_EQ(down.pixel(0, 30), rgbOf(kShadow));
  EXPECT_EQ(down.pixel(79, 30), rgbOf(kLight));
}

TEST_F(SpeedButtonTest, ModernFaceRunsFromTheLightColourAndHasAShadowOutline) {
  button->setStyle(TButtonStyle::bsModern);
  const QImage img = button->grab().toImage();
  // Modern style: the top row takes the light colour, and both side edges take the shadow outline.
  EXPECT_EQ(img.pixel(40, 2), rgbOf(kLight));
  EXPECT_EQ(img.pixel(40, 19), rgbOf(kFace));  // the quarter line holds the face colour
  EXPECT_EQ(img.pixel(0, 38), rgbOf(kShadow));
  EXPECT_EQ(img.pixel(79, 38), rgbOf(kShadow));
}

TEST_F(SpeedButtonTest, HotColourGoesAtOnceWithoutSlowDecease) {
  enter(button);
  // Without SlowDecease the level jumps straight to 8 on enter and to 0 on leave, and the face
  // follows at once.
  EXPECT_EQ(button->fadeLevel(), 8);
  EXPECT_EQ(facePixel(), rgbOf(kHot));
  leave(button);
  EXPECT_EQ(button->fadeLevel(), 0);
  EXPECT_EQ(facePixel(), rgbOf(kFace));
}

TEST_F(SpeedButtonTest, HotColourFadesInStepsWithSlowDecease) {
  button->setSlowDecease(true);
  enter(button);
  leave(button);
  // With SlowDecease, leaving keeps level 8 and a timer then lowers it step by step. In between,
  // the face is neither the hot colour nor the plain face colour.
  EXPECT_EQ(button->fadeLevel(), 8);
  EXPECT_TRUE(QTest::qWaitFor([&] { return button->fadeLevel() > 0 && button->fadeLevel() < 8; }, 1000));
  const QRgb between = facePixel();
  EXPECT_NE(between, rgbOf(kHot));
  EXPECT_NE(between, rgbOf(kFace));
  EXPECT_TRUE(QTest::qWaitFor([&] { return button->fadeLevel() == 0; }, 2000));
  EXPECT_EQ(facePixel(), rgbOf(kFace));
}

TEST_F(SpeedButtonTest, EnteringDuringAFadeStopsIt) {
  button->setSlowDecease(true);
  enter(button);
  leave(button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->fadeLevel() < 8; }, 1000));
  // Entering again restores level 8, and the fade must not lower it afterwards.
  enter(button);
  // Six fade intervals would be enough for several steps if the fade were still running.
  QTest::qWait(6 * TZvSpeedButton::kFadeIntervalMs);
  EXPECT_EQ(button->fadeLevel(), 8);
  EXPECT_EQ(facePixel(), rgbOf(kHot));
}

TEST_F(SpeedButtonTest, ButtonsOfAGroupActLikeRadioButtons) {
  auto* other = new TZvSpeedButton(&form);
  other->setGeometry(100, 10, 80, 76);
  other->show();
  button->setGroupIndex(1);
  other->setGroupIndex(1);
  // In group 1 a click presses this button and releases the other. Clicking a pressed button again
  // leaves it down unless AllowAllUp is set.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(button->Down());
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_TRUE(other->Down());
  EXPECT_FALSE(button->Down());
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_TRUE(other->Down());  // stays down without AllowAllUp
  other->setAllowAllUp(true);
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_FALSE(other->Down());
}

TEST_F(SpeedButtonTest, AButtonOutsideAGroupComesUpAndClicks) {
  int clicks = 0;
  QObject::connect(button, &TZvSpeedButton::clicked, [&] { ++clicks; });
  // Outside a group the button is down only while pressed, and clicked fires once, on release.
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(button->Down());
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, GlyphStripGivesTheImageCount) {
  QPixmap strip(64, 16);
  strip.fill(Qt::red);
  // A 64 by 16 strip is expected to give four glyphs; an empty pixmap gives none.
  button->setGlyph(strip);
  EXPECT_EQ(button->NumGlyphs(), 4);
  button->setGlyph(QPixmap());
  EXPECT_EQ(button->NumGlyphs(), 0);
}

TEST_F(SpeedButtonTest, ALongCaptionIsCutFromTheEndWithoutWordWrap) {
  button->setCaption(QStringLiteral("Administrare generala a programului"));
  const QFontMetrics metrics(button->font());
  // The result must be a prefix that fits 72 pixels, such that one more character would not. With
  // word wrap the whole caption comes back.
  const QString fitted = button->fittedCaption(metrics, 72);
  EXPECT_TRUE(QStringLiteral("Administrare generala a programului").startsWith(fitted));
  EXPECT_LE(metrics.horizontalAdvance(fitted), 72);
  EXPECT_GT(metrics.horizontalAdvance(button->Caption().left(fitted.size() + 1)), 72);
  button->setWordWrap(true);
  EXPECT_EQ(button->fittedCaption(metrics, 72), button->Caption());
}

TEST_F(SpeedButtonTest, ColourSchemesSetColoursAndStyle) {
  // One scheme sets the face colour, style, font colour and down colour together.
  button->setColorStyle(TButtonColorStyle::lcsQuicken);
  EXPECT_EQ(button->Color(), 0x603000u);
  EXPECT_EQ(button->Style(), TButtonStyle::bsQuicken);
  EXPECT_EQ(button->FontColor(), clWhite);
  EXPECT_EQ(button->ColorWhenDown(), 0xAD6529u);
}

}  // namespace
