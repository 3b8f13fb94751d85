// The main window's close question and saving on exit, the administration form's checks, the
// restore refusal in an opened archive, the log viewer on a long log, and the document-model menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include "ZvDateEdit.h"
#include "DateBoxSteps.h"
#include <QPushButton>
#include <QLabel>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "DialoguriFisiere.h"
#include "Launcher.h"
#include "LinearGrowth.h"
#include "MeniuFormulare.h"
#include "ModeleListare.h"
#include "ResurseProgram.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "SalvareDate.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TableCache.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TPerSelect.h"
#include "TNumericF.h"
#include "TZvDBGrid.h"
#include "TZvProgressBar.h"
#include "TZvSpeedButton.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;

namespace {

// Records each path the forms ask to open instead of launching anything, so tests can check what
// was opened and how many times.
class LauncherInregistrat : public zav::os::ILauncher {
 public:
  QStringList deschise;
  void open(const QString& path, const QString&) override { deschise << path; }
};

// form3 is declared last because its constructor takes the services, the other forms and the
// counter, and members are built in declaration order.
class FormeTest : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  zav::test::DialoguriInregistrate dialoguri;
  LauncherInregistrat launcher;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{servicii, mesaje, launcher, form4, form5, form6, logView, contor}};

  // Runs while servicii is initialized, so only env is usable here. Dosare.dbf gets known text so
  // tests can tell the working data apart from restored copies and from the copy kept under
  // DataBAK.
  FoldereRulare foldere() {
    FoldereRulare f = FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) fs::create_directories(folder);
    zav::test::scrieFisier(f.DataDir / "Dosare.dbf", "date de lucru");
    return f;
  }
  fs::path date() { return servicii.Foldere().DataDir; }
  // Shows the main window and enters administration directly, without a password. Closing before
  // login asks nothing, so the close and save tests need this first.
  void autentificat() {
    form3.show();
    form3.IntraAdministrare();
  }
};

// The usable width is the button's width less 8 pixels. Both the normal font and the hot-track
// font, which may be bold, must fit the caption.
TEST_F(FormeTest, EveryToolbarCaptionFitsItsButtonAlsoUnderTheMouse) {
  for (auto* buton : {form3.ModelF, form3.MButAdm, form3.MBut1, form3.MBut2, form3.MBut3}) {
    const int latime = buton->width() - 8;  // the caption's usable width
    for (const QFont& litere : {buton->font(), buton->HotTrackFont()}) {
      EXPECT_LE(QFontMetrics(litere).horizontalAdvance(buton->Caption()), latime)
          << buton->Caption().toStdString() << (litere.bold() ? " (bold)" : "");
    }
  }
}

TEST_F(FormeTest, ClosingBeforeLoginAsksNothing) {
  form3.show();
  EXPECT_TRUE(form3.close());
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_FALSE(form3.SalvareCeruta());
}

// CALESALVARI stored as "-" is the switched-off value, as the Sterge cases show. Closing then only
// asks to close: Nu keeps the window visible, Da closes it, and no save is requested.
TEST_F(FormeTest, WithoutABackupFolderTheCloseQuestionOnlyAsksToClose) {
  servicii.ScrieSetareMasina("CALESALVARI", "-");
  form4.LoadSettings();
  autentificat();
  mesaje.raspunsuri = {RezultatNu, RezultatDa};
  EXPECT_FALSE(form3.close());
  EXPECT_TRUE(form3.isVisible());
  EXPECT_TRUE(form3.close());
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Inchidere program");
  EXPECT_FALSE(form3.SalvareCeruta());
}

// With a backup folder set, closing shows "Salvare Automata" and requests a save. Each
// SalveazaLaIesire then writes an archive named by today's date and a counter, so two saves give
// _0 and _1.
TEST_F(FormeTest, TwoSavesOnOneDayGetNumberedNames) {
  fs::path salvari = env.dir() / "salvari";
  fs::create_directories(salvari);
  servicii.ScrieSetareMasina("CALESALVARI", salvari.string());
  form4.LoadSettings();
  autentificat();
  EXPECT_TRUE(form3.close());
  EXPECT_EQ(mesaje.apeluri.back().titlu, "Salvare Automata");
  EXPECT_TRUE(form3.SalvareCeruta());
  EXPECT_TRUE(form3.SalveazaLaIesire());
  EXPECT_TRUE(form3.SalveazaLaIesire());
  const std::string azi = QDate::currentDate().toString("yyyyMMdd").toStdString();
  EXPECT_TRUE(fs::exists(salvari / (azi + "_0.za4")));
  EXPECT_TRUE(fs::exists(salvari / (azi + "_1.za4")));
}

// A session opened from an archive: BackupFile points at the archive, and ProgDir and DataDir at a
// separate work folder whose Dosare.dbf differs from the archive's content.
class ArhivaDeschisaTest : public FormeTest {
 protected:
  fs::path arhiva = env.dir() / "lucru.za4";
  fs::path lucru = env.dir() / "DIR1";
  void SetUp() override {
    zav::test::scrieFisier(arhiva, "arhiva veche");
    // Foldere() is changed in place here, so the services and every form built on them see the
    // redirected folders.
    auto& f = servicii.Foldere();
    f.BackupFile = arhiva;
    f.ProgDir = lucru;
    f.DataDir = f.LocalDataDir = lucru / "Data";
    zav::test::scrieFisier(f.DataDir / "Dosare.dbf", "modificat in arhiva");
  }
};

// Closing offers to save changes. Saving must repack the work folder into the archive, checked by
// unpacking it, and then delete the work folder.
TEST_F(ArhivaDeschisaTest, SavingRewritesTheArchiveAndRemovesTheWorkFolder) {
  autentificat();
  EXPECT_TRUE(form3.close());
  EXPECT_EQ(mesaje.apeluri.back().titlu, "Salvare modificari");
  ASSERT_TRUE(form3.SalveazaLaIesire());
  fs::path iesire = env.dir() / "iesire";
  fs::create_directories(iesire);
  DespacheteazaArhiva(arhiva, iesire);
  EXPECT_EQ(zav::test::citesteFisier(iesire / "Dosare.dbf"), "modificat in arhiva");
  EXPECT_FALSE(fs::exists(lucru));
}

TEST_F(ArhivaDeschisaTest, AFailedSaveIsReportedAndKeepsTheWorkFolderAndTheArchive) {
  // The archive's folder is gone, so the new archive cannot be written beside it.
  servicii.Foldere().BackupFile = env.dir() / "disparut/lucru.za4";
  // On failure exactly one error message is shown, the work folder stays so no change is lost, and
  // the old archive keeps its content.
  EXPECT_FALSE(form3.SalveazaLaIesire());
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Salvare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("Eroare la salvare! Nu am putut salva."));
  EXPECT_TRUE(fs::exists(lucru / "Data/Dosare.dbf"));
  EXPECT_EQ(zav::test::citesteFisier(arhiva), "arhiva veche");
}

// Loading data while working in an opened archive gives one refusal message. Restore called
// directly also returns false and leaves the work data as it was.
TEST_F(ArhivaDeschisaTest, RestoreIsRefusedInAnOpenedArchive) {
  dialoguri.deschis = QString::fromStdString(arhiva.string());
  form6.LoadDate();
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Incarcare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("restaurarea nu este posibila"));
  EXPECT_FALSE(form6.Restore(arhiva));
  EXPECT_EQ(zav::test::citesteFisier(lucru / "Data/Dosare.dbf"), "modificat in arhiva");
}

// A damaged table must not stop the save on exit: the archive is still written, and one warning
// names the table.
TEST_F(FormeTest, ASaveOnExitWithATornTableSavesTheRestAndNamesTheTable) {
  fs::path salvari = env.dir() / "salvari";
  fs::create_directories(salvari);
  servicii.ScrieSetareMasina("CALESALVARI", salvari.string());
  form4.LoadSettings();
  {
    zav::db::Connection conexiune(date());
    zav::db::Query creare(conexiune);
    creare.setSql("CREATE TABLE \"Acte.dbf\" (IDACT DECIMAL(10,0))");
    creare.execSql();
  }
  std::string acte = zav::test::citesteFisier(date() / "Acte.dbf");
  acte[14] = 1;  // a write cut short, and no journal to put the table back
  zav::test::scrieFisier(date() / "Acte.dbf", acte);
  // Drops any cached copy of the table so the damaged file on disk is what gets read next.
  zav::db::forgetCachedTables();
  autentificat();
  EXPECT_TRUE(form3.close());
  ASSERT_TRUE(form3.SalvareCeruta());
  // Clears the close-time notice so the single message counted below is the save's own.
  mesaje.apeluri.clear();
  EXPECT_TRUE(form3.SalveazaLaIesire());
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Salvare date");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipAtentie);
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("Tabelul \"Acte.dbf\" a ramas nefinalizat")) << mesaje.apeluri[0].text.toStdString();
  const std::string azi = QDate::currentDate().toString("yyyyMMdd").toStdString();
  EXPECT_TRUE(fs::exists(salvari / (azi + "_0.za4")));
}

// A four-byte file fails to restore and reports "Restaurare esuata!". An archive packed from a
// folder with ZAV4.set and the restorable tables must replace the data, while the previous
// Dosare.dbf is kept under DataBAK.
TEST_F(FormeTest, RestoreReportsSuccessOnlyWhenTheDataWasReplaced) {
  fs::path rea = env.dir() / "rea.za4";
  zav::test::scrieFisier(rea, std::string("\x05\0\0\0", 4));
  EXPECT_FALSE(form6.Restore(rea));
  EXPECT_EQ(mesaje.apeluri.back().titlu, "Restaurare date");
  EXPECT_TRUE(mesaje.apeluri.back().text.startsWith("Restaurare esuata!"));

  fs::path sursa = env.dir() / "sursa";
  zav::test::scrieFisier(sursa / "ZAV4.set", "restaurat");
  zav::test::creeazaTabeleDeRestaurat(sursa);
  fs::path buna = env.dir() / "buna.za4";
  ImpacheteazaFisiere(ListaFisiere(sursa), buna);
  EXPECT_TRUE(form6.Restore(buna));
  EXPECT_EQ(mesaje.apeluri.back().titlu, "Informatie");
  EXPECT_EQ(zav::test::citesteFisier(date() / "ZAV4.set"), "restaurat");
  EXPECT_EQ(zav::test::citesteFisier(date() / "Dosare.dbf"), zav::test::citesteFisier(sursa / "Dosare.dbf"));
  EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().ProgDir / "DataBAK/Dosare.dbf"), "date de lucru");
}

// Each row fills the four fields and saves; the expected balloon is the first check that fails, or
// none. The rows fix the order of the checks. A wrong fiscal code is refused even with name and
// place filled: 18547291 differs from the accepted 18547290 only in its last digit. A missing name
// is reported before a missing place, and "0" passes as a fiscal code.
TEST_F(FormeTest, AdministrationChecksInOrder) {
  struct Caz {
    const char* unitate;
    const char* localitate;
    const char* codFiscal;
    const char* email;
    const char* problema;  // empty: accepted
  };
  const Caz cazuri[] = {
      {"PRIMARIA X", "X", "18547291", "", "Cod Fiscal incorect!"},
      {"", "X", "0", "", "Lipseste denumirea Unitatii!"},
      {"  \"PRIMARIA\"  ", "", "18547290", "", "Lipseste Localitatea!"},
      {"PRIMARIA X", "X", "0", "io@x.ro", "E-mail incorect!"},
      {"PRIMARIA X", "X", "0", "", ""},
      {"PRIMARIA X", "X", "18547290", "ion@primaria.ro", ""},
  };
  for (const Caz& c : cazuri) {
    baloane.probleme.clear();
    form4.UnitateE->setText(c.unitate);
    form4.Localit->setText(c.localitate);
    form4.CodFiscalE->setText(c.codFiscal);
    form4.Email->setText(c.email);
    form4.SaveButClick();
    // An empty problema means the row must be accepted with no balloon at all.
    if (*c.problema == '\0') {
      EXPECT_TRUE(baloane.probleme.empty()) << c.unitate;
    } else {
      ASSERT_EQ(baloane.probleme.size(), 1u) << c.problema;
      EXPECT_EQ(baloane.probleme[0].mesaj, c.problema);
    }
  }
  EXPECT_EQ(form4.UnitateE->text(), "PRIMARIA X");
}

// The fiscal code as the clerk enters it: a letter typed, or a text pasted that is no code, is
// refused at the box with the balloon saying how the code is typed; the code pasted is stored.
TEST_F(FormeTest, TheFiscalCodeSaysAtTheBoxWhatItRefusesAndStoresTheCodePasted) {
  // Name and place are filled so that, on save, the fiscal code is the only field that could be
  // refused.
  form4.UnitateE->setText("PRIMARIA X");
  form4.Localit->setText("X");
  form4.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form4));
  QTest::mouseClick(form4.CodFiscalE, Qt::LeftButton);
  form4.CodFiscalE->selectAll();
  // The typed R, then the paste of RO18547290 by Ctrl+V and again by Shift+Insert, must each give
  // a balloon. The final paste of digits only must not.
  QTest::keyClicks(form4.CodFiscalE, "R");
  QGuiApplication::clipboard()->setText("RO18547290");
  QTest::keyClick(form4.CodFiscalE, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(form4.CodFiscalE, Qt::Key_Insert, Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText("18547290");
  QTest::keyClick(form4.CodFiscalE, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(baloane.probleme.size(), 3u) << "the letter and the two pastes";
  for (const auto& problema : baloane.probleme) {
    EXPECT_EQ(problema.control, form4.CodFiscalE);
    EXPECT_EQ(problema.mesaj, "Se scriu numai cifre, cel mult 9.");
  }
  // Saving adds no balloon and writes the pasted code, with a CRLF ending, into ZAV4.set.
  QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
  EXPECT_EQ(baloane.probleme.size(), 3u);
  EXPECT_NE(zav::test::citesteFisier(date() / "ZAV4.set").find("CODFISCAL=18547290\r\n"), std::string::npos);
}

// A folder of the automatic saves chosen deep in the disk, and a long server folder: the window
// stays within the screen, its buttons beside the paths and below them showing; the paths stay the
// labels' texts and show whole as their tooltips.
TEST_F(FormeTest, AdministrationWithLongFolderPathsStaysWithinTheScreen) {
  // Both paths are far wider than half of a 1280-pixel screen. The width check below holds only if
  // the labels do not size the window to their full text.
  const QString adanc = QStringLiteral("/media/functionar/STICK/Salvari automate ale primariei/arhiva anului "
                                       "2026 cu toate copiile de siguranta/decembrie/copii facute la "
                                       "inchiderea programului de catre functionarii biroului de urbanism");
  const QString server = QStringLiteral("/mnt/server-primarie/").repeated(9) + QStringLiteral("Date");
  servicii.ScrieSetareMasina("CALESALVARI", adanc.toStdString());
  servicii.ScrieSetareMasina("SERVER", server.toStdString());
  form4.LoadSettings();
  form4.adjustSize();
  EXPECT_LE(form4.width(), 1280 / 2) << "as wide as its fields, not as its paths";
  EXPECT_EQ(form4.CaleSalvari->text(), adanc);
  EXPECT_EQ(form4.CaleServer->text(), server);
  // The form is rendered before its tooltips and button positions are checked.
  form4.grab();
  EXPECT_EQ(form4.CaleSalvari->toolTip(), adanc);
  EXPECT_EQ(form4.CaleServer->toolTip(), server);
  for (QWidget* buton : {static_cast<QWidget*>(form4.ModiSaveB), static_cast<QWidget*>(form4.DelCaleB),
                         static_cast<QWidget*>(form4.SaveBut)}) {
    // Each button's rectangle must lie wholly inside the form's, so none is pushed out by the long
    // labels.
    EXPECT_TRUE(form4.rect().contains(buton->geometry())) << buton->objectName().toStdString();
  }
}

// Choosing the data folder itself as server, with a trailing slash, is refused with one message,
// and SERVER stays empty.
TEST_F(FormeTest, AdministrationRefusesTheDataFolderAsServer) {
  dialoguri.folder = QString::fromStdString(date().string()) + "/";
  form4.ModiCaleBClick();
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].text, "Nu puteti salva aici!");
  EXPECT_EQ(servicii.CitesteSetareMasina("SERVER", ""), "");
}

// "Sterge" beside a folder: with none shown it says so and writes nothing; with one shown,
// however short its name, it asks and, on "Da", switches it off.
TEST_F(FormeTest, StergeRemovesAnyFolderShownAndOnlyWhenOneIs) {
  struct Caz {
    const char* cheie;  // the GMT.dII key the row shows
    const char* stocat;
    const char* balon;     // the refusal; nullptr: asked and removed
    const char* dupa;      // what GMT.dII holds afterwards
  };
  const Caz cazuri[] = {
      {"SERVER", "", "Nu aveti ce sterge.", ""},
      {"SERVER", "/srv/z", nullptr, ""},
      {"SERVER", "/mnt/server/registru", nullptr, ""},
      {"CALESALVARI", "-", "Salvarea automata este deja dezactivata.", "-"},
      {"CALESALVARI", "/s", nullptr, "-"},
      {"CALESALVARI", "/home/ana/Salvari_Date", nullptr, "-"},
  };
  // Counts calls of the program-exit hook; only removing a server is expected to call it.
  int inchideri = 0;
  form4.SeteazaInchideProgramul([&] { ++inchideri; });
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(std::string(c.cheie) + "=" + c.stocat);
    const bool server = std::string_view(c.cheie) == "SERVER";
    servicii.ScrieSetareMasina(c.cheie, c.stocat);
    // The form reloads after each stored value so the row it acts on shows what the case set.
    form4.LoadSettings();
    mesaje.apeluri.clear();
    baloane.probleme.clear();
    const int inchideriInainte = inchideri;
    if (server) {
      form4.DelCaleBClick();
    } else {
      form4.DelSaveBClick();
    }
    // Read with "?" as the default, so an absent key is not mistaken for one stored empty.
    EXPECT_EQ(servicii.CitesteSetareMasina(c.cheie, "?"), c.dupa);
    if (c.balon != nullptr) {
      ASSERT_EQ(baloane.probleme.size(), 1u);
      EXPECT_EQ(baloane.probleme[0].mesaj, c.balon);
      EXPECT_TRUE(mesaje.apeluri.empty());
      EXPECT_EQ(inchideri, inchideriInainte);
    } else {
      EXPECT_TRUE(baloane.probleme.empty());
      ASSERT_EQ(mesaje.apeluri.size(), 2u) << "asked, then told";
      EXPECT_EQ(mesaje.apeluri[0].tip, TipConfirmare);
      EXPECT_EQ(inchideri, inchideriInainte + (server ? 1 : 0)) << "a server removed ends the program";
    }
  }
}

// The genitive is taken from the first word: COMUNA, ORAS and MUNICIPIUL are inflected. COMUNAL
// only begins with COMUNA and is left as it is.
TEST_F(FormeTest, AuthorityTitleUsesTheGenitive) {
  const std::pair<const char*, const char*> cazuri[] = {
      {"COMUNA VALEA", "PRIMARIA COMUNEI VALEA"},
      {"ORAS DEAL", "PRIMARIA ORASULUI DEAL"},
      {"MUNICIPIUL ARAD", "PRIMARIA MUNICIPIULUI ARAD"},
      {"COMUNAL", "PRIMARIA COMUNAL"}};
  for (const auto& [localitate, titlu] : cazuri) {
    form4.Localit->setText(localitate);
    EXPECT_EQ(form4.PrimariaName(), titlu);
  }
}

// A missing form is written from the resources and opened; F_CU_01.docx must start with the zip
// signature PK. An existing F_05.docx is opened without being rewritten. The law opened third must
// start with a PDF header, and the manual is written into the program folder.
TEST_F(FormeTest, BlankFormsAndLawsAreWrittenFromTheResources) {
  form3.ListFormulare("F_CU_01");
  ASSERT_EQ(launcher.deschise.size(), 1);
  EXPECT_TRUE(fs::exists(date() / "F_CU_01.docx"));
  EXPECT_EQ(zav::test::citesteFisier(date() / "F_CU_01.docx").substr(0, 2), "PK");
  zav::test::scrieFisier(date() / "F_05.docx", "editat");
  form3.ListFormulare("F_05");
  EXPECT_EQ(zav::test::citesteFisier(date() / "F_05.docx"), "editat") << "an existing form is opened as it is";
  form3.LegisClick(2);
  ASSERT_EQ(launcher.deschise.size(), 3);
  EXPECT_EQ(zav::test::citesteFisier(launcher.deschise.back().toStdString()).substr(0, 5), "%PDF-");
  form3.Manualdeutilizare1Click();
  EXPECT_TRUE(fs::exists(servicii.Foldere().ProgDir / "Manual.pdf"));
  EXPECT_TRUE(mesaje.apeluri.empty());
}

/// A change log of `randuri` actions, written newest first as the program numbers them.
void scrieJurnal(const fs::path& date, int randuri) {
  zav::db::Connection conexiune(date);
  conexiune.startTransaction();
  zav::db::Query q(conexiune);
  q.setSql("INSERT INTO \"Log.dbf\" (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)"
           " VALUES (:ID, :D, :O, :A, :U)");
  for (int i = 1; i <= randuri; ++i) {
    // IDLOG runs down from randuri to 1. For example, with 3 rows the ids are 3, 2, 1, and
    // Actiunea 3, the newest, is written first.
    q.params().set("ID", zav::db::Value(static_cast<double>(randuri + 1 - i)));
    q.params().set("D", zav::db::Value(zav::db::Date{2026, 3, 1}));
    q.params().set("O", zav::db::Value(std::string("10:00:00")));
    q.params().set("A", zav::db::Value("Actiunea " + std::to_string(randuri + 1 - i)));
    q.params().set("U", zav::db::Value(std::string("PC - ion")));
    q.execSql();
  }
  conexiune.commit();
}

TEST_F(FormeTest, LogViewerOpensOnTheNewestOfAThousandRows) {
  // Starts from freshly created tables; their LOG.DBF is copied below into the small log's folder.
  fs::remove(date() / "Dosare.dbf");
  servicii.CreeazaTabele();
  // It opens as quickly, for its size, as a log of a sixteenth as many rows.
  const fs::path mic = servicii.Foldere().TempDir / "JurnalMic";
  fs::create_directories(mic);
  fs::copy_file(date() / "LOG.DBF", mic / "LOG.DBF");
  // 1000 / 16 is 62 rows, by integer division.
  scrieJurnal(mic, 1000 / 16);
  scrieJurnal(date(), 1000);
  // Gives the work for one log size: 1000 opens the full log in the data folder, any other size
  // opens the small one.
  auto deschidere = [&](size_t randuri) -> zav::test::TimedWork {
    const fs::path folder = randuri == 1000 ? date() : mic;
    return [this, folder] {
      logView.DeschideJurnal(folder);
      logView.show();
      // Processing events lets the grid lay out and paint, so the time measured includes showing
      // the window.
      QCoreApplication::processEvents();
    };
  };
  EXPECT_TRUE(zav::test::GrowsLinearly(deschidere, 1000));
  logView.DeschideJurnal(date());
  ASSERT_EQ(logView.Lx()->recordCount(), 1000);
  // Record 1000 holds Actiunea 1000, the newest, although it was written first; the view does not
  // keep the order of writing.
  EXPECT_EQ(logView.Lx()->recNo(), 1000);
  EXPECT_EQ(logView.Lx()->fieldByName("ACTIUNE").asString(), "Actiunea 1000");
  // Scrolled so the newest row is the lowest one visible. For example, with 20 visible rows the
  // top row is 980.
  EXPECT_EQ(logView.Grid->TopRow(), 1000 - logView.Grid->VisibleRowCount());  // newest lowest
  logView.InchideJurnal();
}

// With only 3 rows the grid does not scroll: the top row stays 0 while the current record is the
// newest, 3.
TEST_F(FormeTest, LogViewerShowsAShortLogFromItsFirstRow) {
  fs::remove(date() / "Dosare.dbf");
  servicii.CreeazaTabele();
  scrieJurnal(date(), 3);
  logView.DeschideJurnal(date());
  logView.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&logView));
  EXPECT_EQ(logView.Lx()->recNo(), 3);
  EXPECT_EQ(logView.Grid->TopRow(), 0);
  logView.InchideJurnal();
}

}  // namespace

namespace {

// Data0 starts six months before today. A start after the end is refused with one balloon, and
// equal start and end dates are accepted.
TEST(TPerSelect, AcceptsAPeriodInOrderAndRefusesOneReversed) {
  ProblemeInregistrate baloane;
  TPerSelect forma(baloane);
  EXPECT_EQ(forma.Data0->date(), QDate::currentDate().addMonths(-6));
  forma.Data0->setDate(QDate(2026, 3, 10));
  forma.Data1->setDate(QDate(2026, 3, 9));
  forma.MemoButClick();
  ASSERT_EQ(baloane.probleme.size(), 1u);
  EXPECT_EQ(baloane.probleme[0].mesaj, "Perioada incorecta!");
  EXPECT_FALSE(forma.Acceptat());
  forma.Data1->setDate(QDate(2026, 3, 10));
  forma.MemoButClick();
  EXPECT_TRUE(forma.Acceptat());
}

// After 31.04.2026 is typed into the end date and the button is pressed, there are two balloons;
// the second is on Data1 and gives the month's length. Retyping both dates then takes April 1 to
// 30.
TEST(TPerSelect, ADateThatIsNotOneIsRefusedAtTheFieldAndThePeriodTypedIsKept) {
  ProblemeInregistrate baloane;
  TPerSelect forma(baloane);
  forma.show();
  forma.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
  zav::test::clickIn(*forma.Data1, zav::test::DatePart::Month);
  zav::test::typeKeys("31042026");
  QTest::keyClick(forma.Data1, Qt::Key_Tab);
  QTest::mouseClick(forma.MemoBut, Qt::LeftButton);
  EXPECT_FALSE(forma.Acceptat());
  ASSERT_EQ(baloane.probleme.size(), 2u);
  EXPECT_EQ(baloane.probleme[1].control, forma.Data1);
  EXPECT_EQ(baloane.probleme[1].mesaj, "31.04.2026 nu este o data: luna 04.2026 are 30 de zile.");
  zav::test::clickIn(*forma.Data1, zav::test::DatePart::Year);
  zav::test::typeKeys("30042026");
  zav::test::clickIn(*forma.Data0, zav::test::DatePart::Day);
  zav::test::typeKeys("01042026");
  QTest::mouseClick(forma.MemoBut, Qt::LeftButton);
  EXPECT_TRUE(forma.Acceptat());
  EXPECT_EQ(forma.Data0->date(), QDate(2026, 4, 1));
  EXPECT_EQ(forma.Data1->date(), QDate(2026, 4, 30));
}

// Every row of the date box's table, in either date: "&Am ales" takes the period the clerk meant,
// and a date refused at its field is refused again there.
TEST(TPerSelect, EveryWayOfTypingEitherDateIsThePeriodTaken) {
  // For each table row and each date box, the other date is set far out (31.12.2099 or 01.01.1900)
  // so the period is in order whatever the row types. Rows not meant for this box are skipped.
  for (bool deLa : {true, false}) {
    for (const auto& tip : zav::test::dateBoxRows()) {
      for (const zav::test::DateBoxRow& rand : tip) {
        SCOPED_TRACE(std::string(deLa ? "Data0, " : "Data1, ") + rand.what);
        ProblemeInregistrate baloane;
        TPerSelect forma(baloane);
        forma.show();
        forma.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&forma));
        zav::widgets::ZvDateEdit* data = deLa ? forma.Data0 : forma.Data1;
        if (!rand.isFor(*data)) continue;
        (deLa ? forma.Data1 : forma.Data0)->setDate(deLa ? QDate(2099, 12, 31) : QDate(1900, 1, 1));
        data->setDate(QDate(2024, 3, 15));
        rand.act(*data);
        // rand.refusals is how many balloons the field must show before the button is pressed.
        EXPECT_EQ(baloane.probleme.size(), static_cast<std::size_t>(rand.refusals)) << "the balloons at the field";
        QTest::mouseClick(forma.MemoBut, Qt::LeftButton);
        // A row with no kept date is one refused at the field, so the button must refuse it again
        // with a balloon on the same box.
        if (!rand.kept) {
          EXPECT_FALSE(forma.Acceptat());
          ASSERT_FALSE(baloane.probleme.empty());
          EXPECT_EQ(baloane.probleme.back().control, data);
          EXPECT_TRUE(baloane.probleme.back().mesaj.contains(" nu este o data: "));
          continue;
        }
        EXPECT_TRUE(forma.Acceptat());
        EXPECT_EQ(data->date().toString("dd.MM.yyyy").toStdString(), rand.kept);
      }
    }
  }
}

}  // namespace

namespace {

// The first show disables the window that is active then. A second show only resets the bar to 0,
// and one hide re-enables that window and hides the counter.
TEST(TContor, TwoShowsAndOneHideEnableTheFormActiveAtTheFirstShow) {
  QWidget forma;
  forma.show();
  forma.activateWindow();
  // The assert below needs this form to be the active window before the counter is first shown.
  QApplication::setActiveWindow(&forma);
  ASSERT_EQ(QApplication::activeWindow(), &forma);
  TContor contor;
  contor.Arata();
  EXPECT_FALSE(forma.isEnabled());
  contor.Bar->setPosition(40);
  contor.Arata();
  EXPECT_EQ(contor.Bar->position(), 0);
  contor.Ascunde();
  EXPECT_TRUE(forma.isEnabled());
  EXPECT_FALSE(contor.isVisible());
}

// The main window's document-model menu: "Modifica modelul" writes a missing model from the
// program's copy and opens it, an existing one is opened unchanged; "Refa modelul initial" puts
// the program's copy back after a confirmation, and keeps the edited model whole when it cannot
// be replaced.

fs::path modelDate(ServiciiProgram& servicii, const std::string& cod) {
  // The model's path in the data folder, as the program computes it for the code.
  return CaleModel(servicii.Foldere().DataDir, cod);
}

// Writes the program's own copy of a model to a scratch file and returns its bytes, to compare
// with what the menu writes.
std::string modelulProgramului(const fs::path& folder, const std::string& cod) {
  const fs::path copie = folder / "copie.docx";
  ScrieModelInitial(cod, copie);
  return zav::test::citesteFisier(copie);
}

// Walks the model groups recursively, subgroups before each group's own codes, and expects 30
// codes. Each needs an Edit and an Ini action named after it and a MODEL resource.
TEST_F(FormeTest, EveryModelCodeHasItsTwoItems) {
  QMenu* modele = form3.findChild<QMenu*>("Formulare1");
  ASSERT_NE(modele, nullptr);
  QStringList coduri;
  std::function<void(const std::vector<GrupFormulare>&)> aduna = [&](const auto& grupe) {
    for (const auto& g : grupe) {
      aduna(g.subgrupe);
      for (const QString& c : g.coduri) coduri << c;
    }
  };
  aduna(GrupeModele());
  ASSERT_EQ(coduri.size(), 30);
  for (const QString& cod : coduri) {
    QAction* edit = form3.findChild<QAction*>("Edit" + cod);
    QAction* ini = form3.findChild<QAction*>("Ini" + cod);
    ASSERT_TRUE(edit && ini) << cod.toStdString();
    EXPECT_EQ(edit->text(), "Modifica modelul");
    EXPECT_EQ(ini->text(), "Refa modelul initial");
    EXPECT_FALSE(CaleResursa(cod.toStdString(), "MODEL").isEmpty()) << cod.toStdString();
  }
}

// The first trigger writes the program's copy and opens it. After the file is edited, a second
// trigger opens it again, two opens in all, and keeps the edited text with no message.
TEST_F(FormeTest, ModificaWritesAMissingModelAndOpensAnEditedOneUnchanged) {
  form3.findChild<QAction*>("EditF_CU_05")->trigger();
  ASSERT_EQ(launcher.deschise, QStringList{QString::fromStdString(modelDate(servicii, "F_CU_05").string())});
  EXPECT_EQ(zav::test::citesteFisier(modelDate(servicii, "F_CU_05")), modelulProgramului(env.dir().path(), "F_CU_05"));

  zav::test::scrieFisier(modelDate(servicii, "F_CU_05"), "model modificat de operator");
  form3.findChild<QAction*>("EditF_CU_05")->trigger();
  EXPECT_EQ(launcher.deschise.size(), 2);
  EXPECT_EQ(zav::test::citesteFisier(modelDate(servicii, "F_CU_05")), "model modificat de operator");
  EXPECT_TRUE(mesaje.apeluri.empty());
}

// Answering Nu keeps the edited model and opens nothing. Answering Da rewrites it with the
// program's copy and opens it; the second message recorded is that second question.
TEST_F(FormeTest, RefaPutsTheProgramsModelBackAfterTheQuestion) {
  zav::test::scrieFisier(modelDate(servicii, "F_03"), "model modificat de operator");
  mesaje.raspunsuri = {RezultatNu};
  form3.findChild<QAction*>("IniF_03")->trigger();
  EXPECT_EQ(zav::test::citesteFisier(modelDate(servicii, "F_03")), "model modificat de operator");
  EXPECT_TRUE(launcher.deschise.isEmpty());

  mesaje.raspunsuri = {RezultatDa};
  form3.findChild<QAction*>("IniF_03")->trigger();
  EXPECT_EQ(zav::test::citesteFisier(modelDate(servicii, "F_03")), modelulProgramului(env.dir().path(), "F_03"));
  EXPECT_EQ(launcher.deschise.size(), 1);
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_EQ(mesaje.apeluri[1].titlu, "Initializare model listare");
  EXPECT_EQ(mesaje.apeluri[1].text, "\rDoriti refacerea modelului de listare initial ?");
}

// A directory at the model's path cannot be replaced by a file, so the refresh fails. The
// directory stays, an error follows the question, and nothing is opened.
TEST_F(FormeTest, AModelThatCannotBeReplacedStaysAndIsNotOpened) {
  fs::create_directories(modelDate(servicii, "F_06") / "ocupat");  // a name that no file can replace
  mesaje.raspunsuri = {RezultatDa};
  form3.RefaModel("F_06");
  EXPECT_TRUE(fs::is_directory(modelDate(servicii, "F_06") / "ocupat"));
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_TRUE(mesaje.apeluri[1].text.startsWith(
      "\rFisierul este deschis in Word!\rInchideti documentul si incercati din nou!"));
  EXPECT_EQ(mesaje.apeluri[1].tip, TipEroare);
  EXPECT_TRUE(launcher.deschise.isEmpty());
}

}  // namespace
