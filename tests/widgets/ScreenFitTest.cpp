// Windows kept within the screen: the rectangle a window is given, and a window shown by the
// application, which is then fitted.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "ScreenFit.h"

namespace {

using zav::widgets::fitWindowRect;

// A laptop's screen less a panel of 40 at the bottom; a frame of 4 around and 26 above.
const QRect kArea(0, 0, 1366, 728);
const QMargins kFrame(4, 26, 4, 4);

TEST(ScreenFit, AWindowIsMadeToFitTheAreaAndPlacedInsideIt) {
  struct Case {
    const char* name;
    QRect window;
    QSize minimum;
    QRect fitted;
  };
  const std::vector<Case> cases{
      {"inside: left as it is", {100, 100, 600, 400}, {0, 0}, {100, 100, 600, 400}},
      {"spills over the right: moved left", {1000, 100, 600, 400}, {0, 0}, {762, 100, 600, 400}},
      {"spills over the bottom: moved up", {100, 500, 600, 400}, {0, 0}, {100, 324, 600, 400}},
      {"above the area: moved down below its frame", {100, -50, 600, 400}, {0, 0}, {100, 26, 600, 400}},
      {"too tall: shrunk, its centre kept, then moved in", {183, 0, 1000, 740}, {0, 0}, {183, 26, 1000, 698}},
      {"too wide and too tall: the whole area", {0, 0, 1400, 800}, {0, 0}, {4, 26, 1358, 698}},
      {"cannot shrink below its minimum: its top left in the area", {0, 0, 1000, 900}, {0, 800}, {4, 26, 1000, 800}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitWindowRect(c.window, kFrame, c.minimum, kArea), c.fitted) << c.name;
  }
}

TEST(ScreenFit, AWindowShownByTheApplicationLiesWithinTheAvailableScreen) {
  zav::widgets::keepWindowsWithinScreen();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QDialog dialog;
  dialog.resize(area.width() + 200, area.height() + 300);
  dialog.move(area.right() - 50, area.bottom() - 50);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(area.contains(dialog.frameGeometry()))
      << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
      << dialog.frameGeometry().width() << " x " << dialog.frameGeometry().height();
}

}  // namespace
