// The windows as a person meets them: the real message box (shown, with its buttons, answered by
// a key) after the main window closed, the splash that Esc and the close button do not end, a
// kept working folder that a second program leaves alone, Romanian texts in Qt's own menus, the
// progress window moving while work runs, and the grid of the log viewer without a record menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <thread>

#include "Aplicatie.h"
#include "Autentificare.h"
#include "ArhivaZa4.h"
#include "DialoguriFisiere.h"
#include "FolderNumaiCitire.h"
#include "Launcher.h"
#include "LucruPastrat.h"
#include "MesajReal.h"
#include "MesajeInregistrate.h"
#include "SecventaPornire.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TErori.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TGradientPanel.h"
#include "TLogView.h"
#include "TNumericF.h"
#include "TZvDBGrid.h"
#include "TZvProgressBar.h"
#include "TZvSpeedButton.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;
using zav::test::RaspunsMesajReal;

namespace {

/// The main window and its forms with the program's real message box.
class FereastraReala : public ::testing::Test {
 protected:
  // ConfigureazaAplicatia runs in the constructor body, so it runs only after every member below,
  // form3 included, has been constructed.
  FereastraReala() { ConfigureazaAplicatia(); }
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeTErori mesaje;
  ProblemeInregistrate baloane;
  zav::test::DialoguriInregistrate dialoguri;
  // The launcher is given an opener path that is not there, so any attempt to open a document
  // fails. The manual and blank-form tests rely on that failure.
  zav::os::XdgLauncher launcher{"/nu/exista/deschizator"};
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{servicii, mesaje, launcher, form4, form5, form6, logView, contor}};

  // Same folder setup as the model menu tests: TempDir under ProgDir, and the data, temp and
  // WinDir folders created in advance.
  FoldereRulare foldere() {
    FoldereRulare f = FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) fs::create_directories(folder);
    return f;
  }
};

// BackupFile points at an archive in a folder that will be read-only, and the work runs in DIR1
// with its tables created. The main window is then closed with Esc while Ruleaza runs. The first
// box must ask with Da/Nu, the second must report the failed save with only OK, and the data, the
// kept-work mark and the old archive must all survive. The test is skipped where no read-only
// folder can be made.
TEST_F(FereastraReala, AFailedSaveAfterTheLastWindowClosedIsShownAndKeepsTheWork) {
  // An archive opened at start, in a folder where nothing may be written.
  fs::path loc = env.dir() / "salvari";
  fs::path arhiva = loc / "lucru.za4";
  zav::test::scrieFisier(arhiva, "arhiva veche");
  fs::path lucru = env.dir() / "DIR1";
  auto& f = servicii.Foldere();
  f.BackupFile = arhiva;
  f.ProgDir = lucru;
  f.DataDir = f.LocalDataDir = lucru / "Data";
  fs::create_directories(f.DataDir);
  servicii.CreeazaTabele();
  // The archive was written before this line, because once loc is read-only nothing more can be
  // written there.
  zav::test::FolderNumaiCitire numaiCitire(loc);
  if (!numaiCitire.Activ()) GTEST_SKIP() << "no read-only folder can be made here";

  form3.show();
  form3.IntraAdministrare();
  // "Da" to keep the changes, then OK on whatever comes after the window closed.
  RaspunsMesajReal raspuns({Qt::Key_Return, Qt::Key_Return});
  // The Esc is sent from a timer so that it is delivered while Ruleaza is running.
  // RaspunsMesajReal's own timer also needs that running event loop to answer the boxes.
  QTimer::singleShot(50, &form3, [this] { QTest::keyClick(&form3, Qt::Key_Escape); });
  form3.Ruleaza();

  ASSERT_EQ(raspuns.vazute.size(), 2u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Salvare modificari");
  EXPECT_EQ(raspuns.vazute[0].butoane, (QStringList{"&Da", "&Nu"}));
  EXPECT_EQ(raspuns.vazute[1].titlu, "Salvare date");
  EXPECT_TRUE(raspuns.vazute[1].text.contains("Eroare la salvare! Nu am putut salva."));
  EXPECT_TRUE(raspuns.vazute[1].text.contains("pastrate in"));
  EXPECT_TRUE(raspuns.vazute[1].text.contains("acces interzis")) << "the reason in Romanian";
  EXPECT_EQ(raspuns.vazute[1].butoane, QStringList{"&OK"});
  EXPECT_FALSE(form3.isVisible());
  EXPECT_FALSE(ListaFisiere(lucru / "Data").empty()) << "the work stays";
  EXPECT_TRUE(EsteLucruPastrat(lucru));
  EXPECT_EQ(zav::test::citesteFisier(arhiva), "arhiva veche");
}

// An encoded password is stored, then a timer types a wrong one into form5 and presses Enter.
// Exactly one box must appear, titled "Greseala!", and MBut1 must stay hidden.
TEST_F(FereastraReala, AWrongPasswordTypedInTheLoginIsRefusedInTheMessageBox) {
  servicii.ScrieSetare("INIT", "WIN", ParolaCodata("secret"));
  form3.show();
  RaspunsMesajReal raspuns({Qt::Key_Return});
  // ASSERT_TRUE inside this lambda returns only from the lambda. It fails the test, but
  // MButAdmClick carries on.
  QTimer::singleShot(100, &form5, [this] {
    ASSERT_TRUE(form5.isVisible());
    QTest::keyClicks(form5.Edit1, "gresit");
    QTest::keyClick(form5.Edit1, Qt::Key_Return);
  });
  form3.MButAdmClick();
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Greseala!");
  EXPECT_EQ(raspuns.vazute[0].text, "PAROLA INCORECTA !");
  EXPECT_FALSE(form3.MBut1->isVisibleTo(&form3));
}

// Opening fails through the missing opener. The failure must be reported in one box, and
// Manual.pdf must still be present in ProgDir.
TEST_F(FereastraReala, AManualThatCannotBeOpenedSaysSo) {
  RaspunsMesajReal raspuns({Qt::Key_Return});
  form3.Manualdeutilizare1Click();
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Eroare manual de utilizare");
  EXPECT_TRUE(raspuns.vazute[0].text.startsWith(
      "Manualul nu a putut fi deschis. Verificati aplicatia asociata fisierelor PDF."));
  EXPECT_TRUE(fs::exists(servicii.Foldere().ProgDir / "Manual.pdf"));
}

// Same pattern for a blank form: opening fails, and one box names the application for DOCX files.
TEST_F(FereastraReala, ABlankFormThatCannotBeOpenedSaysSo) {
  RaspunsMesajReal raspuns({Qt::Key_Return});
  form3.ListFormulare("F_CU_01");
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_TRUE(raspuns.vazute[0].text.startsWith(
      "Documentul nu a putut fi deschis. Verificati aplicatia asociata fisierelor DOCX."));
}

// This test never calls CreeazaTabele, so no change log exists. Esc dismisses the box, and the
// viewer must not be shown.
TEST_F(FereastraReala, AMissingChangeLogIsShownInTheMessageBox) {
  RaspunsMesajReal raspuns({Qt::Key_Escape});
  form3.Istoricmodificaridate1Click();
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Istoric modificari date");
  EXPECT_FALSE(logView.isVisible());
}

// The first choice is a folder that already holds a user's file. It yields one "Salvari automate"
// box, and the folder must then hold exactly that one file, unchanged. Once the folder is
// read-only, the same choice must be refused with "Stabilire cale salvari".
TEST_F(FereastraReala, ABackupFolderThatCannotBeWrittenIsRefusedAndAUsersFileIsNeverTouched) {
  fs::path salvari = env.dir() / "salvari";
  zav::test::scrieFisier(salvari / "test.txt", "al utilizatorului");
  dialoguri.folder = QString::fromStdString(salvari.string());
  {
    RaspunsMesajReal raspuns({Qt::Key_Return});
    form4.ModiSaveBClick();
    ASSERT_EQ(raspuns.vazute.size(), 1u);
    EXPECT_EQ(raspuns.vazute[0].titlu, "Salvari automate");
  }
  EXPECT_EQ(zav::test::citesteFisier(salvari / "test.txt"), "al utilizatorului");
  EXPECT_EQ(std::distance(fs::directory_iterator(salvari), fs::directory_iterator()), 1);

  zav::test::FolderNumaiCitire numaiCitire(salvari);
  if (!numaiCitire.Activ()) GTEST_SKIP() << "no read-only folder can be made here";
  RaspunsMesajReal raspuns({Qt::Key_Return});
  form4.ModiSaveBClick();
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Stabilire cale salvari");
  EXPECT_TRUE(raspuns.vazute[0].text.startsWith("Nu pot scrie in "));
}

// Each pair is a stored fiscal code and the text the field must show after LoadSettings. Letters,
// a prefix and the ten-digit value must all show "0"; only "18547290" is shown as stored.
TEST_F(FereastraReala, AFiscalCodeThatIsNoNumberIsNotShownNorSavedBack) {
  const std::pair<const char*, const char*> cazuri[] = {
      {"12ab34", "0"}, {"RO18547290", "0"}, {"1234567890", "0"}, {"18547290", "18547290"}};
  for (const auto& [stocat, aratat] : cazuri) {
    servicii.ScrieSetare("CONST", "CODFISCAL", stocat);
    form4.LoadSettings();
    EXPECT_EQ(form4.CodFiscalE->text(), aratat) << stocat;
  }
}

// The archive is a four-byte file. Restore must return false and report "Restaurare esuata!", and
// the existing Dosare.dbf must keep its content.
TEST_F(FereastraReala, ARestoreOfADamagedArchiveIsShownAndLeavesTheData) {
  zav::test::scrieFisier(servicii.Foldere().DataDir / "Dosare.dbf", "date");
  fs::path rea = env.dir() / "rea.za4";
  zav::test::scrieFisier(rea, std::string("\x05\0\0\0", 4));
  RaspunsMesajReal raspuns({Qt::Key_Return});
  EXPECT_FALSE(form6.Restore(rea));
  ASSERT_EQ(raspuns.vazute.size(), 1u);
  EXPECT_EQ(raspuns.vazute[0].titlu, "Restaurare date");
  EXPECT_TRUE(raspuns.vazute[0].text.startsWith("Restaurare esuata!\n"));
  EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "Dosare.dbf"), "date");
}

// The timer acts once the viewer is up. A right click on row 1 and a left click at the grid's
// corner must both leave no popup open, and Esc then closes the viewer. The grid's options must
// also lack eoStandardPopup.
TEST_F(FereastraReala, TheLogViewersGridOpensNoMenuAndEscClosesTheViewer) {
  servicii.CreeazaTabele();
  QTimer::singleShot(100, &logView, [this] {
    const QRect rand = logView.Grid->cellRect(1, 0);
    QTest::mouseClick(logView.Grid->viewport(), Qt::RightButton, {}, rand.center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mouseClick(logView.Grid->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the corner has no menu either";
    QTest::keyClick(logView.Grid, Qt::Key_Escape);
  });
  form3.Istoricmodificaridate1Click();
  EXPECT_FALSE(logView.isVisible());
  EXPECT_FALSE(logView.Grid->ExOptions() & zav::widgets::eoStandardPopup);
}

// FolderInitial supplies the start folder. The timer finds the visible QFileDialog, records its
// directory and its label texts, then rejects it, so FisierDeSalvat returns an empty string. The
// dialog must open in dir, and its labels must be Romanian, not English.
TEST(DialoguriQt, TheChoosersOpenInTheGivenFolderNotTheWorkingDirectory) {
  ConfigureazaAplicatia();
  zav::test::TempDir dir;
  DialoguriQt dialoguri;
  dialoguri.FolderInitial = [&dir] { return QString::fromStdString(dir.str()); };
  QString deschisIn;
  QStringList texte;
  QTimer::singleShot(100, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      deschisIn = dialog->directory().absolutePath();
      for (QLabel* eticheta : dialog->findChildren<QLabel*>()) texte << eticheta->text();
      dialog->reject();
    }
  });
  EXPECT_TRUE(dialoguri.FisierDeSalvat(nullptr, "Unde salvam datele ?", "Salvare ZAVOTA IV (*.za4)")
                  .isEmpty());
  EXPECT_EQ(deschisIn, QDir(QString::fromStdString(dir.str())).absolutePath());
  EXPECT_TRUE(texte.contains("Cauta in:")) << texte.join('|').toStdString();
  EXPECT_FALSE(texte.contains("Look in:"));
}

// The splash must have no close-button hint. Neither Esc nor close() may hide it, and no message
// may be recorded. It is hidden by hand at the end.
TEST(Splash, EscAndTheCloseButtonDoNotEndIt) {
  zav::test::IsolatedEnv env;
  MesajeInregistrate mesaje;
  zav::test::AfisareInregistrata afisare;
  SecventaPornire secventa(ParametriPornire{}, mesaje, afisare);
  TForm1 splash(secventa, mesaje);
  splash.show();
  splash.Timer1.stop();  // the start-up sequence is not what this test is about
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
  EXPECT_FALSE(splash.windowFlags() & Qt::WindowCloseButtonHint);
  QTest::keyClick(&splash, Qt::Key_Escape);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_FALSE(splash.close());
  EXPECT_TRUE(splash.isVisible());
  EXPECT_TRUE(mesaje.apeluri.empty());
  splash.hide();
}

// After configuration the run must not end when the last window closes, and Qt's own texts must be
// Romanian: the QLineEdit context menu and two translated strings. section('\t', 0, 0) cuts off
// the shortcut part that follows a tab.
TEST(Aplicatie, QtsOwnTextsAreRomanianAndTheRunDoesNotEndWithTheLastWindow) {
  ConfigureazaAplicatia();
  EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
  EXPECT_TRUE(QGuiApplication::applicationDisplayName() == QGuiApplication::applicationName())
      << "no display name of its own, so titles stay as they are";
  QLineEdit edit("text");
  std::unique_ptr<QMenu> meniu(edit.createStandardContextMenu());
  QStringList texte;
  for (QAction* a : meniu->actions())
    if (!a->isSeparator()) texte << a->text().section('\t', 0, 0);
  EXPECT_TRUE(texte.contains("&Copiaza"));
  EXPECT_TRUE(texte.contains("Selecteaza tot"));
  for (const char* englezesc : {"&Copy", "Cu&t", "&Paste", "Select All", "&Undo"})
    EXPECT_FALSE(texte.contains(englezesc)) << englezesc;
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Cauta in:");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Renunt");
}

// Checks the panel's gradient settings, then samples the bar every 30 ms, counting middle-row
// pixels whose green exceeds both red and blue by more than 60. The work reports 0 to 10 with 40
// ms pauses, about 440 ms in all, on another thread. At least five samples, and a smallest count
// below the largest, show that the GUI thread kept painting while the bar moved.
TEST(TContorLucru, TheBarMovesAndTheWindowPaintsWhileTheWorkRuns) {
  TContor contor;
  EXPECT_EQ(contor.Panel->ColorTo(), 5212754u);
  EXPECT_EQ(contor.Panel->ColorCount(), 32);
  EXPECT_EQ(contor.Panel->Direction(), zav::widgets::TGradientDirection::HCenterToEdges);
  std::vector<int> umplut;  // filled pixels of the bar, sampled while the work runs
  QTimer esantion;
  QObject::connect(&esantion, &QTimer::timeout, [&] {
    const QImage bara = contor.Bar->grab().toImage();
    const int y = bara.height() / 2;
    int n = 0;
    for (int x = 0; x < bara.width(); ++x) {
      const QColor c = bara.pixelColor(x, y);
      if (c.green() - std::max(c.red(), c.blue()) > 60) ++n;  // the lime of the bar
    }
    umplut.push_back(n);
  });
  esantion.start(30);
  std::thread::id firLucru;
  contor.Lucreaza("Salvez datele...", [&](const ProgresArhiva& progres) {
    firLucru = std::this_thread::get_id();
    for (int i = 0; i <= 10; ++i) {
      progres(i, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  });
  esantion.stop();
  EXPECT_NE(firLucru, std::this_thread::get_id()) << "the work runs beside the GUI thread";
  ASSERT_GE(umplut.size(), 5u) << "the GUI thread kept running";
  EXPECT_LT(*std::min_element(umplut.begin(), umplut.end()),
            *std::max_element(umplut.begin(), umplut.end()))
      << "the bar moved";
  EXPECT_FALSE(contor.isVisible());
  EXPECT_EQ(contor.Descr->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// An exception thrown by the work must reach the caller of Lucreaza as std::runtime_error, and the
// progress window must end up hidden.
TEST(TContorLucru, AFailureOfTheWorkHidesTheWindowAndIsThrownAgain) {
  TContor contor;
  EXPECT_THROW(contor.Lucreaza("Desfac baza de date...",
                               [](const ProgresArhiva&) { throw std::runtime_error("rupt"); }),
               std::runtime_error);
  EXPECT_FALSE(contor.isVisible());
}

// Packs a one-file archive and marks DIR1 under the cache TEMP folder as kept work for it. The
// real program is then started on the archive. Within 20 s it must unpack into DIR2, and DIR1's
// file must keep its unsaved content. The program is killed either way.
TEST(LucruPastratDeAltProgram, ASecondProgramOpeningTheArchiveLeavesTheKeptFolderAlone) {
  zav::test::IsolatedEnv env;
  fs::path sursa = env.dir() / "sursa";
  zav::test::scrieFisier(sursa / "Dosare.dbf", "din arhiva");
  fs::path arhiva = env.dir() / "lucru.za4";
  ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
  fs::path temp = env.dir() / "home/.cache/zav4/TEMP";
  fs::path pastrat = temp / "DIR1";
  zav::test::scrieFisier(pastrat / "Data/Dosare.dbf", "munca nesalvata");
  ASSERT_TRUE(MarcheazaLucruPastrat(pastrat, arhiva));

  QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
  mediu.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(mediu);
  program.start(ZAV4_PROGRAM, {QString::fromStdString(arhiva.string())});
  ASSERT_TRUE(program.waitForStarted(10000));
  QElapsedTimer ceas;
  ceas.start();
  while (!fs::exists(temp / "DIR2/Data/Dosare.dbf") && ceas.elapsed() < 20000) QThread::msleep(50);
  program.kill();
  program.waitForFinished(5000);
  EXPECT_TRUE(fs::exists(temp / "DIR2/Data/Dosare.dbf")) << "the second program took DIR2";
  EXPECT_EQ(zav::test::citesteFisier(pastrat / "Data/Dosare.dbf"), "munca nesalvata");
}

}  // namespace
