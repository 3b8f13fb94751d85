// A second start of the program while its windows are minimised, under a real X server with a
// window manager, as on a clerk's desktop: every window of the running copy comes back, and the
// one the clerk was working in is on top and takes a real click. Without a window manager, the
// program itself raises the window worked in above its other windows.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AducereInFata.h"
#include "InstantaUnica.h"
#include "TestEnv.h"

using zav::shell::AducereInFata;
using zav::shell::InstantaUnica;

namespace {

/// A window of the test with one button, counting its clicks.
template <typename Fereastra>
struct CuButon {
  explicit CuButon(const QString& titlu, QWidget* parinte = nullptr) : fereastra(parinte) {
    fereastra.setWindowTitle(titlu);
    buton = new QPushButton(titlu, &fereastra);
    (new QVBoxLayout(&fereastra))->addWidget(buton);
    QObject::connect(buton, &QPushButton::clicked, [this] { ++clicuri; });
  }
  Fereastra fereastra;
  QPushButton* buton;
  int clicuri = 0;
};

class AducereInFataX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Windows come back at once, without the animation a person would wait for anyway.
    const std::filesystem::path config = env_.dir() / "openbox.xml";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                             "<theme><animateIconify>no</animateIconify></theme></openbox_config>\n";
    wm_.start(ZAV4_OPENBOX, {"--sm-disable", "--config-file", QString::fromStdString(config.string())});
    ASSERT_TRUE(wm_.waitForStarted(10000));
    // The window manager is at work once it names its window on the root window.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
          QProcess xprop;
          xprop.start(ZAV4_XPROP, {"-root", "_NET_SUPPORTING_WM_CHECK"});
          return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
        },
        15000));
    // A window mapped while it still starts may be missed by it: one shown and framed tells
    // that it manages windows.
    QWidget proba;
    proba.resize(100, 50);
    bool gestionata = false;
    for (int incercare = 0; incercare < 3 && !gestionata; ++incercare) {
      proba.show();
      gestionata = QTest::qWaitForWindowExposed(&proba, 5000);
      proba.hide();
    }
    ASSERT_TRUE(gestionata) << "the window manager shows no window";
  }
  void TearDown() override {
    wm_.terminate();
    if (!wm_.waitForFinished(5000)) wm_.kill();
    wm_.waitForFinished(5000);
  }

  static void arataSiAsteapta(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << w.windowTitle().toStdString();
  }

  static void minimizeaza(QWidget& w) {
    w.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isMinimized(); }, 10000)) << w.windowTitle().toStdString();
  }

  /// The window's state as the window manager keeps it, once the program asked for it.
  static void asteaptaRestaurata(QWidget& w) {
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isMinimized() && w.isVisible(); }, 10000))
        << w.windowTitle().toStdString() << " stays minimised";
  }

  /// Starts the program a second time, as the clerk does, and waits until it has ended.
  static void aDouaPornire() {
    QProcess aDoua;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert("QT_QPA_PLATFORM", "offscreen");
    aDoua.setProcessEnvironment(mediu);
    aDoua.start(ZAV4_PROGRAM, {});
    ASSERT_TRUE(aDoua.waitForFinished(15000));
    EXPECT_EQ(aDoua.exitCode(), 0);
  }

  /// Output of an xdotool command, trimmed.
  static QString xdotool(const QStringList& argumente) {
    QProcess proces;
    proces.start(ZAV4_XDOTOOL, argumente);
    proces.waitForFinished(10000);
    return QString::fromLocal8Bit(proces.readAllStandardOutput()).trimmed();
  }

  /// Waits until the window manager itself holds `w` for the active window: what the clerk sees,
  /// not only what the program was told.
  static void asteaptaActivaLaManager(QWidget& w) {
    const QString id = QString::number(w.winId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow() && xdotool({"getactivewindow"}) == id; }, 10000))
        << w.windowTitle().toStdString() << " is not the active window; the manager's is \""
        << xdotool({"getactivewindow", "getwindowname"}).toStdString() << "\", Qt's is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
  }

  /// The windows the manager keeps, from the bottom to the top.
  static QString stivaManager() {
    QProcess xprop;
    xprop.start(ZAV4_XPROP, {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
  }

  /// Whether the manager stacks `sus` above `jos`.
  static bool deasupra(QWidget& sus, QWidget& jos) {
    const QStringList stiva = stivaManager().section(QLatin1Char('#'), 1).split(QLatin1Char(','));
    auto loc = [&stiva](QWidget& w) {
      for (qsizetype i = 0; i < stiva.size(); ++i) {
        if (stiva[i].trimmed().toULongLong(nullptr, 16) == w.winId()) return i;
      }
      return qsizetype(-1);
    };
    return loc(jos) >= 0 && loc(sus) > loc(jos);
  }

  /// Where the pointer is and which window it is over, for a click that did not arrive.
  static std::string subMouse() {
    return xdotool({"getmouselocation", "--shell"}).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
  }

  /// Moves the real pointer to the middle of `buton` and waits until the X server has `w` on
  /// top there. The pointer may be there already: a move that waits for the pointer to move
  /// would wait in vain.
  static bool subMouseEste(QPushButton* buton, QWidget& w) {
    const QPoint centru = buton->mapToGlobal(buton->rect().center());
    QProcess::execute(ZAV4_XDOTOOL,
                      {"mousemove", QString::number(centru.x()), QString::number(centru.y())});
    const QString fereastra = QStringLiteral("WINDOW=%1").arg(w.winId());
    return QTest::qWaitFor(
        [&] { return xdotool({"getmouselocation", "--shell"}).endsWith(fereastra); }, 10000);
  }

  /// The program's main window and the window the clerk works in, overlapping (a click lands on the
  /// one on top), with the running copy's answer to a second start.
  struct DouaFerestre {
    CuButon<QWidget> principala{"ZAVOTA IV"};
    CuButon<QWidget> lucru{"Istoric modificari date"};

    /// Shows both, the window worked in last and active, and makes this the running copy.
    void ArataCuLucrulActiv() {
      ASSERT_TRUE(prima_.Porneste());
      QObject::connect(&prima_, &InstantaUnica::AduInFata, &aducere_, &AducereInFata::Adu);
      principala.fereastra.setGeometry(200, 200, 400, 300);
      lucru.fereastra.setGeometry(250, 250, 400, 300);
      arataSiAsteapta(principala.fereastra);
      arataSiAsteapta(lucru.fereastra);
      lucru.fereastra.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&lucru.fereastra));
    }

   private:
    InstantaUnica prima_{InstantaUnica::NumeImplicit()};
    AducereInFata aducere_{[this] { return &principala.fereastra; }};
  };

  /// A click of the real mouse, through the X server, in the middle of `buton`.
  static void clicReal(QPushButton* buton) {
    const QPoint centru = buton->mapToGlobal(buton->rect().center());
    const int rezultat = QProcess::execute(ZAV4_XDOTOOL, {"mousemove", "--sync", QString::number(centru.x()),
                                                          QString::number(centru.y()), "click", "1"});
    ASSERT_EQ(rezultat, 0);
  }

  zav::test::IsolatedEnv env_;
  QProcess wm_;
};

/// The same desktop without a window manager: a window that the program activates is not raised
/// for it, as some managers do not raise it either; only the program stacks its windows.
class AducereFaraManagerX11Test : public AducereInFataX11Test {
 protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
  void TearDown() override {}
};

TEST_F(AducereInFataX11Test, TheMinimisedModalWindowsComeBackAndTheTopOneTakesAClick) {
  CuButon<QWidget> principala("ZAVOTA IV");
  // As in the program, the dossier list and the act editor are windows of their own, not
  // children of the main window that the window manager would bring back with it.
  CuButon<QDialog> lista("Evidenta dosarelor");
  CuButon<QDialog> editor("Modificare act");
  InstantaUnica prima(InstantaUnica::NumeImplicit());
  ASSERT_TRUE(prima.Porneste());
  AducereInFata aducere([&] { return &principala.fereastra; });
  QObject::connect(&prima, &InstantaUnica::AduInFata, &aducere, &AducereInFata::Adu);

  // The windows overlap, as the program's do: the click lands on the one on top.
  principala.fereastra.setGeometry(150, 150, 500, 400);
  lista.fereastra.setGeometry(200, 200, 400, 300);
  editor.fereastra.setGeometry(250, 250, 300, 200);
  arataSiAsteapta(principala.fereastra);
  for (QDialog* d : {&lista.fereastra, &editor.fereastra}) {
    d->setWindowModality(Qt::ApplicationModal);
    arataSiAsteapta(*d);
  }
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.fereastra));
  for (QWidget* w : std::initializer_list<QWidget*>{&editor.fereastra, &lista.fereastra, &principala.fereastra}) minimizeaza(*w);

  aDouaPornire();
  for (QWidget* w : std::initializer_list<QWidget*>{&principala.fereastra, &lista.fereastra, &editor.fereastra}) {
    asteaptaRestaurata(*w);
  }
  asteaptaActivaLaManager(editor.fereastra);
  clicReal(editor.buton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor.clicuri == 1; }, 10000))
      << "the click reaches the editor (" << editor.fereastra.winId() << "); under the pointer: " << subMouse();
}

// A modal window in which nothing takes the focus (a progress window with only a label): it is
// the window brought back, on top of the main window and active, though the focus never was in it.
TEST_F(AducereInFataX11Test, AModalWindowThatTakesNoFocusComesBackOnTop) {
  CuButon<QWidget> principala("ZAVOTA IV");
  QDialog progres;
  progres.setWindowTitle("Progres");
  auto* eticheta = new QLabel("Se salveaza baza de date ...", &progres);
  (new QVBoxLayout(&progres))->addWidget(eticheta);
  InstantaUnica prima(InstantaUnica::NumeImplicit());
  ASSERT_TRUE(prima.Porneste());
  AducereInFata aducere([&] { return &principala.fereastra; });
  QObject::connect(&prima, &InstantaUnica::AduInFata, &aducere, &AducereInFata::Adu);

  principala.fereastra.setGeometry(150, 150, 500, 400);
  progres.setGeometry(250, 250, 300, 120);
  arataSiAsteapta(principala.fereastra);
  principala.fereastra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&principala.fereastra));
  principala.buton->setFocus();
  progres.setWindowModality(Qt::ApplicationModal);
  arataSiAsteapta(progres);
  progres.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&progres));
  ASSERT_EQ(progres.focusWidget(), nullptr);
  minimizeaza(progres);
  minimizeaza(principala.fereastra);

  aDouaPornire();
  asteaptaRestaurata(principala.fereastra);
  asteaptaRestaurata(progres);
  asteaptaActivaLaManager(progres);
  EXPECT_TRUE(QTest::qWaitFor([&] { return deasupra(progres, principala.fereastra); }, 10000))
      << "the progress window is under the main window: " << stivaManager().toStdString();
}

TEST_F(AducereInFataX11Test, WithoutAModalWindowTheOneLastActiveComesOnTop) {
  DouaFerestre ferestre;
  ASSERT_NO_FATAL_FAILURE(ferestre.ArataCuLucrulActiv());
  auto& principala = ferestre.principala;
  auto& lucru = ferestre.lucru;
  minimizeaza(principala.fereastra);
  minimizeaza(lucru.fereastra);

  aDouaPornire();
  for (QWidget* w : std::initializer_list<QWidget*>{&principala.fereastra, &lucru.fereastra}) {
    asteaptaRestaurata(*w);
  }
  asteaptaActivaLaManager(lucru.fereastra);
  clicReal(lucru.buton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return lucru.clicuri == 1; }, 10000))
      << "the click reaches the window on top (" << lucru.fereastra.winId() << "); under the pointer: " << subMouse();
  EXPECT_EQ(principala.clicuri, 0);
}

TEST_F(AducereFaraManagerX11Test, TheWindowWorkedInIsRaisedByTheProgramItself) {
  DouaFerestre ferestre;
  ASSERT_NO_FATAL_FAILURE(ferestre.ArataCuLucrulActiv());
  auto& principala = ferestre.principala;
  auto& lucru = ferestre.lucru;
  // The main window comes over the window the clerk works in, which keeps the keys.
  principala.fereastra.raise();
  ASSERT_TRUE(subMouseEste(lucru.buton, principala.fereastra)) << subMouse();
  ASSERT_TRUE(lucru.fereastra.isActiveWindow());

  aDouaPornire();
  EXPECT_TRUE(subMouseEste(lucru.buton, lucru.fereastra))
      << "the window worked in stays under the main window; under the pointer: " << subMouse();
  ASSERT_EQ(QProcess::execute(ZAV4_XDOTOOL, {"click", "1"}), 0);  // where the pointer is
  EXPECT_TRUE(QTest::qWaitFor([&] { return lucru.clicuri == 1; }, 10000))
      << "the click reaches the window worked in (" << lucru.fereastra.winId()
      << "); under the pointer: " << subMouse();
  EXPECT_EQ(principala.clicuri, 0);
}

}  // namespace
