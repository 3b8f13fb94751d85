// A second start while the running copy shows a modal window in which nothing takes the focus (a
// progress window with only a label) over its main window: that window is the one brought back,
// on top and active, not the main window under it. On the offscreen platform, as in every run of
// the tests; the same under X with a window manager is in x11/AducereInFataX11Test.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "AducereInFata.h"
#include "InstantaUnica.h"

namespace {

using zav::shell::AducereInFata;
using zav::shell::InstantaUnica;

QString activa() {
  return QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QStringLiteral("none");
}

TEST(AducereInFata, AModalWindowThatTakesNoFocusIsTheOneBroughtBack) {
  // The main window has buttons, which take the focus; the progress window has none.
  QWidget principala;
  principala.setWindowTitle("ZAVOTA IV");
  principala.setGeometry(100, 100, 400, 300);
  auto* dosare = new QPushButton("Dosare", &principala);
  (new QVBoxLayout(&principala))->addWidget(dosare);
  QDialog progres;
  progres.setWindowTitle("Progres");
  (new QVBoxLayout(&progres))->addWidget(new QLabel("Se salveaza baza de date ...", &progres));
  progres.setWindowModality(Qt::ApplicationModal);

  const QString nume = "zav4-test-" + QUuid::createUuid().toString(QUuid::Id128);
  InstantaUnica prima(nume);
  ASSERT_TRUE(prima.Porneste());
  AducereInFata aducere([&] { return &principala; });
  QObject::connect(&prima, &InstantaUnica::AduInFata, &aducere, &AducereInFata::Adu);

  principala.show();
  principala.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&principala));
  dosare->setFocus();
  ASSERT_TRUE(dosare->hasFocus());
  progres.show();
  progres.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&progres));
  ASSERT_EQ(progres.focusWidget(), nullptr) << "nothing in the progress window takes the focus";
  progres.showMinimized();
  principala.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return progres.isMinimized() && principala.isMinimized(); }, 5000));
  // Meanwhile the clerk worked in another program.
  QWidget alta;
  alta.setWindowTitle("alt program");
  alta.show();
  alta.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&alta));

  InstantaUnica aDoua(nume);
  ASSERT_FALSE(aDoua.Porneste());
  EXPECT_TRUE(QTest::qWaitFor([&] { return progres.isActiveWindow(); }, 5000))
      << "the window brought back is " << activa().toStdString();
  EXPECT_FALSE(progres.isMinimized());
  EXPECT_FALSE(principala.isMinimized()) << "the main window comes back under it";
  EXPECT_FALSE(principala.isActiveWindow());
}

}  // namespace
