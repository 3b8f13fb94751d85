// Two programs on one data folder. An act or a dossier changed on the other computer (another
// start of this program, through the registry's own code) or by another program writing the
// table's bytes in place, between the list's read and the save, is never silently put back: the
// act editor and the dossier dialog load the row as it stands when they open, and write only what
// the operator changed. A save of a field changed on both sides since is refused with a message
// naming what changed, the window kept open with what the operator typed; a field changed on the
// other side alone keeps that change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "EvidentaCuEditorTestSupport.h"
#include "SalvareDosar.h"
#include "TestChild.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using zav::test::environment;

// What the other computer is asked to do, and on what (a test runs again as the other computer
// when kRol is set).
constexpr const char* kRol = "ZAV4_ALT_CALCULATOR";
constexpr const char* kRadacina = "ZAV4_ALT_RADACINA";
constexpr const char* kId = "ZAV4_ALT_ID";
constexpr const char* kValoare = "ZAV4_ALT_VALOARE";

/// Who changes the row behind the window's back.
enum class Alt {
  Calculator,  // another start of the program on the folder
  Program,     // another dBase program, writing the field's bytes in place
};

std::uint16_t cuvant(const std::string& octeti, std::size_t la) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(octeti[la]) |
                                    static_cast<unsigned char>(octeti[la + 1]) << 8);
}

/// Writes `text` (ASCII) over the column of the row whose `coloanaId` is `id` in the folder's
/// table, in place, as another dBase program does: only the field's bytes change, the header
/// stays as it was.
void scrieInLoc(const fs::path& folder, const std::string& numeTabel, const std::string& coloanaId,
                double id, const std::string& coloana, const std::string& text) {
  fs::path tabel;  // the file's name in any letter case
  for (const auto& intrare : fs::directory_iterator(folder)) {
    if (QString::fromStdString(intrare.path().filename().string())
            .compare(QString::fromStdString(numeTabel), Qt::CaseInsensitive) == 0) {
      tabel = intrare.path();
    }
  }
  ASSERT_FALSE(tabel.empty()) << numeTabel;
  const std::string octeti = continutFisier(tabel);
  ASSERT_EQ(octeti.at(0), 0x04) << "a level 7 table";
  const std::size_t antet = cuvant(octeti, 8), lungimeRand = cuvant(octeti, 10);
  struct Camp {
    std::size_t la, lungime;
  };
  std::map<std::string, Camp> campuri;
  std::size_t la = 1;  // the deletion mark comes first
  for (std::size_t d = 68; octeti.at(d) != 0x0D; d += 48) {
    const std::string nume = QString::fromLatin1(octeti.c_str() + d).toUpper().toStdString();
    const auto lungime = static_cast<unsigned char>(octeti[d + 33]);
    campuri[nume] = {la, lungime};
    la += lungime;
  }
  // Names are compared in upper case, as the engine compares them.
  ASSERT_TRUE(campuri.count(coloanaId) && campuri.count(coloana)) << coloana;
  const Camp cid = campuri[coloanaId], camp = campuri[coloana];
  const std::string cautat = std::to_string(static_cast<long long>(id));
  for (std::size_t rand = antet; rand + lungimeRand <= octeti.size(); rand += lungimeRand) {
    std::string valoare = octeti.substr(rand + cid.la, cid.lungime);
    valoare.erase(0, valoare.find_first_not_of(' '));
    if (valoare.substr(0, valoare.find_last_not_of(' ') + 1) != cautat) continue;
    std::string nou = text;
    nou.resize(camp.lungime, ' ');
    const int fd = ::open(tabel.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, nou.data(), nou.size(), static_cast<off_t>(rand + camp.la)),
              static_cast<ssize_t>(nou.size()));
    ::close(fd);
    return;
  }
  FAIL() << "no row " << cautat;
}

std::string numeAlt(const ::testing::TestParamInfo<Alt>& info) {
  return info.param == Alt::Calculator ? "AltCalculator" : "AltProgram";
}

class DouaCalculatoare : public EvidentaCuEditorTest {
 protected:
  /// Runs this test again as the other computer, which does `rol` on the row `id` with `valoare`.
  void altCalculator(const std::string& rol, double id, const std::string& valoare) {
    zav::test::TestChild copil(zav::test::currentTestName(),
                               {{kRol, rol},
                                {kRadacina, s.dir.path().string()},
                                {kId, std::to_string(static_cast<long long>(id))},
                                {kValoare, valoare}});
    ASSERT_TRUE(copil.succeeded()) << copil.output();
  }

  /// The street of the property of act `idAct` changes behind the list's back.
  void schimbaActul(Alt cine, double idAct, const std::string& strada) {
    if (cine == Alt::Program) {
      scrieInLoc(date(), "Acte.dbf", "IDACT", idAct, "STRIMOB", strada);
    } else {
      altCalculator("act", idAct, strada);
    }
  }
  /// The applicant's telephone of dossier `idDos` changes behind the list's back.
  void schimbaDosarul(Alt cine, double idDos, const std::string& telefon) {
    if (cine == Alt::Program) {
      scrieInLoc(date(), "Dosare.dbf", "IDDOS", idDos, "TELSOL", telefon);
    } else {
      altCalculator("dosar", idDos, telefon);
    }
  }

  /// The other computer: opens the act or the dossier in its own windows' models and saves it,
  /// as an operator there would: with the street of the act's property, or the applicant's
  /// telephone, changed to the value; as it was loaded when the value is empty.
  static void faCaAltCalculator() {
    ServiciiProgram servicii(ServiciiDeTest::foldere(environment(kRadacina)));
    const double id = std::stod(environment(kId));
    const std::string rol = environment(kRol), valoare = environment(kValoare);
    zav::db::Connection conexiune(servicii.Foldere().DataDir);
    zav::db::Query rand(conexiune);
    if (rol == "act") {
      rand.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
      rand.params().setFloat("ID", id);
      rand.open();
      EditorAct editor(servicii);
      editor.PregatesteModificare(rand);
      if (!valoare.empty()) editor.Stare()["StrImob"].text = valoare;
      ASSERT_FALSE(editor.Valideaza().has_value());
      editor.Salveaza(false);
    } else if (rol == "dosar") {
      // Confirmed, then saved the way the dossier list saves it.
      MesajeInregistrate mesaje;
      ProblemeInregistrate baloane;
      TAddDosar dialog(servicii, mesaje, baloane);
      dialog.Goleste();
      ASSERT_TRUE(dialog.Pregateste(QString::number(id)));
      if (!valoare.empty()) dialog.TelSol->setText(QString::fromStdString(valoare));
      dialog.MemoButClick();
      ASSERT_TRUE(dialog.Confirmat());
      ModificaDosar(servicii, servicii.Foldere().DataDir, id, dialog.Date(),
                    dialog.DosarLaIncarcare());
      dialog.Inchide();
    } else if (rol == "act nou") {
      // An act saved in the dossier: the act store moves the dossier's stage and deadline.
      ListaCampuriAct lista = campuriAct({{"DATATRANS", "20.03.2024"}});
      SalveazaAct(servicii, servicii.Foldere().DataDir,
                  {.tipAct = "F_CU_01",
                   .numar = valoare,
                   .idDos = id,
                   .dataAct = {2024, 3, 4},
                   .campuri = lista});
    } else {
      FAIL() << "unknown role " << rol;
    }
  }

  /// An act of an "Informare" dossier saved through the list and the editor; the list stands on
  /// it.
  double actPrinLista() {
    dosar_ = dosarCuSolicitant("Informare");
    evidenta->Deschide();
    EXPECT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));
    LaFereastraModala<TAddAct>([](TAddAct& editor) {
      qobject_cast<QLineEdit*>(editor.Control("StrImob"))->setText("Morii");
      qobject_cast<QLineEdit*>(editor.Control("SupImob"))->setText("250");
      editor.SaveBut->click();
    });
    evidenta->AddActBClick();
    EXPECT_TRUE(mesaje.apeluri.empty());
    return addAct->IdActSalvat();
  }

  QLineEdit* edit(std::string_view nume) { return qobject_cast<QLineEdit*>(addAct->Control(nume)); }

  double dosar_ = 0;
};

class ActSchimbat : public DouaCalculatoare, public ::testing::WithParamInterface<Alt> {};

TEST_P(ActSchimbat, IsLoadedAsItStandsAndNeverPutBack) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  const double idAct = actPrinLista();
  ASSERT_GT(idAct, 0);

  // Changed after the list read it: "Modifica Act" shows the change, not the list's row.
  schimbaActul(GetParam(), idAct, "Fagului");
  bool vizibil = false;
  QString strada, numarCadastral;
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    strada = edit("StrImob")->text();
    edit("StrImob")->setText("Garii");
    QTest::keyClicks(edit("NrCadImob"), "12345");
    // Changed again while the editor is open, the street too: the save is refused and says what
    // the other set.
    schimbaActul(GetParam(), idAct, "Teilor");
    editor.SaveBut->click();
    vizibil = editor.isVisible();
    numarCadastral = edit("NrCadImob")->text();
    editor.CloseBut->click();
  });
  evidenta->EditActBClick();

  EXPECT_EQ(strada, "Fagului");
  EXPECT_TRUE(vizibil);
  EXPECT_EQ(numarCadastral, "12345");
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare la salvarea actului");
  const QString text = mesaje.apeluri[0].text;
  EXPECT_TRUE(text.startsWith("Intre timp actul a fost modificat pe alt calculator sau de alt program."))
      << text.toStdString();
  EXPECT_TRUE(text.contains("\r\n- Strada (pagina Imobilul): acum \"Teilor\", la deschidere \"Fagului\"\r\n"))
      << text.toStdString();
  EXPECT_FALSE(text.contains("Numar cadastral")) << "only what the other side changed is named";
  EXPECT_EQ(coloanaAct(idAct, "STRIMOB"), "Teilor");
  EXPECT_EQ(coloanaAct(idAct, "NRCADIMOB"), "");

  // The street changed on the other side alone: the clerk's change goes in beside it.
  mesaje.apeluri.clear();
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    QTest::keyClicks(edit("NrCadImob"), "12345");
    schimbaActul(GetParam(), idAct, "Lunga");
    editor.SaveBut->click();
    if (editor.isVisible()) editor.CloseBut->click();
  });
  evidenta->EditActBClick();
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(coloanaAct(idAct, "STRIMOB"), "Lunga");
  EXPECT_EQ(coloanaAct(idAct, "NRCADIMOB"), "12345");
  evidenta->Inchide();
}

INSTANTIATE_TEST_SUITE_P(DouaCalculatoare, ActSchimbat, ::testing::Values(Alt::Calculator, Alt::Program),
                         numeAlt);

class DosarSchimbat : public DouaCalculatoare, public ::testing::WithParamInterface<Alt> {};

TEST_P(DosarSchimbat, IsLoadedAsItStandsAndNeverPutBack) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  dosar_ = dosarCuSolicitant("Informare");
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));

  schimbaDosarul(GetParam(), dosar_, "0799000111");
  bool vizibil = false;
  QString telefon, strada;
  LaFereastraModala<TAddDosar>([&](TAddDosar& dialog) {
    telefon = dialog.TelSol->text();
    dialog.StrSol->clear();
    QTest::keyClicks(dialog.StrSol, "Libertatii");
    dialog.TelSol->setText("0733000111");
    // The telephone changed again on the other side while the dialog is open.
    schimbaDosarul(GetParam(), dosar_, "0722333444");
    QTest::mouseClick(dialog.MemoBut, Qt::LeftButton);
    vizibil = dialog.isVisible();
    strada = dialog.StrSol->text();
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  evidenta->EditDosarBClick();

  EXPECT_EQ(telefon, "0799000111");
  EXPECT_TRUE(vizibil);
  EXPECT_EQ(strada, "LIBERTATII");
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare");
  const QString text = mesaje.apeluri[0].text;
  EXPECT_TRUE(text.startsWith("Dosarul nu a putut fi modificat.\r\nIntre timp dosarul a fost "
                              "modificat pe alt calculator sau de alt program."))
      << text.toStdString();
  EXPECT_TRUE(text.contains("\r\n- Telefon / Fax: acum \"0722333444\", la deschidere \"0799000111\"\r\n"))
      << text.toStdString();
  EXPECT_EQ(coloanaDosar(dosar_, "TELSOL"), "0722333444");
  EXPECT_NE(coloanaDosar(dosar_, "STRSOL"), "LIBERTATII");
  EXPECT_TRUE(evidenta->Ds()->isOpen());

  // The telephone changed on the other side alone: the clerk's street goes in beside it.
  mesaje.apeluri.clear();
  LaFereastraModala<TAddDosar>([&](TAddDosar& dialog) {
    dialog.StrSol->setText("LIBERTATII");
    schimbaDosarul(GetParam(), dosar_, "0744555666");
    QTest::mouseClick(dialog.MemoBut, Qt::LeftButton);
    if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  evidenta->EditDosarBClick();
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(coloanaDosar(dosar_, "TELSOL"), "0744555666");
  EXPECT_EQ(coloanaDosar(dosar_, "STRSOL"), "LIBERTATII");
  evidenta->Inchide();
}

// "Adauga Act" after the other side changed the applicant's telephone: the new act copies the
// dossier as it stands, not as the list read it.
TEST_P(DosarSchimbat, ANewActTakesTheApplicantAsItStands) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  dosar_ = dosarCuSolicitant("Informare");
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));

  schimbaDosarul(GetParam(), dosar_, "0799000111");
  QString telefon;
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    telefon = edit("TelSol")->text();
    edit("SupImob")->setText("250");
    editor.SaveBut->click();
    if (editor.isVisible()) editor.CloseBut->click();
  });
  evidenta->AddActBClick();
  EXPECT_EQ(telefon, "0799000111");
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  ASSERT_GT(addAct->IdActSalvat(), 0);
  EXPECT_EQ(coloanaAct(addAct->IdActSalvat(), "TELSOL"), "0799000111");
  evidenta->Inchide();
}

INSTANTIATE_TEST_SUITE_P(DouaCalculatoare, DosarSchimbat, ::testing::Values(Alt::Calculator, Alt::Program),
                         numeAlt);

// "Adauga Act" on a dossier deleted on the other side since the list read it: said, and no editor
// opens.
TEST_F(DouaCalculatoare, ANewActOfADossierDeletedMeanwhileIsSaidAsSuch) {
  dosar_ = dosarCuSolicitant("Informare");
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));
  executa(date(), "DELETE FROM \"Dosare.dbf\" WHERE IDDOS=:ID", {{"ID", dosar_}});
  int editoare = 0;
  QTimer cautare;  // an editor shown is counted and closed
  QObject::connect(&cautare, &QTimer::timeout, [&] {
    if (auto* editor = qobject_cast<TAddAct*>(QApplication::activeModalWidget())) {
      ++editoare;
      editor->CloseBut->click();
    }
  });
  cautare.start(10);
  evidenta->AddActBClick();
  EXPECT_EQ(editoare, 0);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare");
  EXPECT_EQ(mesaje.apeluri[0].text, "Dosarul selectat nu mai exista.");
  EXPECT_EQ(randuri("Acte.dbf"), 0u);
  evidenta->Inchide();
}

TEST_F(DouaCalculatoare, AStageTheActStoreMovedDoesNotStopTheDossiersSave) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  dosar_ = dosarCuSolicitant("Informare");
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));
  LaFereastraModala<TAddDosar>([&](TAddDosar& dialog) {
    dialog.StrSol->setText("LIBERTATII");
    altCalculator("act nou", dosar_, "31");  // the stage and the deadline move meanwhile
    QTest::mouseClick(dialog.MemoBut, Qt::LeftButton);
    if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  evidenta->EditDosarBClick();
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(coloanaDosar(dosar_, "STRSOL"), "LIBERTATII");
  EXPECT_NE(coloanaDosar(dosar_, "ETAPA"), "Dosar nou");
  EXPECT_FALSE(coloanaDosar(dosar_, "TERMEN").empty());
  evidenta->Inchide();
}

// The other computer confirms the dossier as it loaded it, with its texts as earlier versions and
// other programs wrote them (a name in lower case, a flag in lower case); this one then changes
// the telephone: the save goes through, and the other texts keep their bytes.
TEST_F(DouaCalculatoare, AnUnchangedSaveOnTheOtherComputerDoesNotStopADossiersChange) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  dosar_ = dosarCuSolicitant("Informare");
  zav::registry::test::executa(date(),
                               "UPDATE \"Dosare.dbf\" SET StrSol='  Principala', "
                               "ReprezSol='SC \"ALFA\"  SRL' WHERE IDDOS=:ID",
                               {{"ID", dosar_}});
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar_)));
  bool vizibil = true;
  LaFereastraModala<TAddDosar>([&](TAddDosar& dialog) {
    altCalculator("dosar", dosar_, "");  // as it was loaded
    dialog.TelSol->setText("0722333444");
    QTest::mouseClick(dialog.MemoBut, Qt::LeftButton);
    vizibil = dialog.isVisible();
    if (vizibil) QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  evidenta->EditDosarBClick();
  EXPECT_FALSE(vizibil);
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(coloanaDosar(dosar_, "TELSOL"), "0722333444");
  EXPECT_EQ(coloanaDosar(dosar_, "NUMESOL"), "Ionescu Maria");
  EXPECT_EQ(coloanaDosar(dosar_, "STRSOL"), "  Principala");
  EXPECT_EQ(coloanaDosar(dosar_, "REPREZSOL"), "SC \"ALFA\"  SRL");
  EXPECT_EQ(coloanaDosar(dosar_, "TITREPSOL"), "x");
  EXPECT_EQ(jurnal(), std::vector<std::string>{
                          "Dosar modificat ID=" + std::to_string(static_cast<long long>(dosar_)) +
                          " tip=Informare"});
  evidenta->Inchide();
}

// The same for an act whose number was stored with a blank before it: the other computer's
// unchanged save keeps it, so this one's change of the street is no change made meanwhile.
TEST_F(DouaCalculatoare, AnUnchangedSaveOnTheOtherComputerDoesNotStopAnActsChange) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  const double idAct = actPrinLista();
  ASSERT_GT(idAct, 0);
  const std::string numar = " " + coloanaAct(idAct, "NRACT");
  zav::registry::test::executa(date(), "UPDATE \"Acte.dbf\" SET NRACT=:N WHERE IDACT=:ID",
                               {{"N", numar}, {"ID", idAct}});
  const std::size_t linii = jurnal().size();
  bool vizibil = true;
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    altCalculator("act", idAct, "");  // as it was loaded
    edit("StrImob")->setText("Teilor");
    editor.SaveBut->click();
    vizibil = editor.isVisible();
    if (vizibil) editor.CloseBut->click();
  });
  evidenta->EditActBClick();
  EXPECT_FALSE(vizibil);
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(coloanaAct(idAct, "STRIMOB"), "Teilor");
  EXPECT_EQ(coloanaAct(idAct, "NRACT"), numar);
  EXPECT_EQ(jurnal().size(), linii + 1);
  evidenta->Inchide();
}

TEST_F(DouaCalculatoare, ARowDeletedMeanwhileIsSaidAsSuch) {
  if (!environment(kRol).empty()) return faCaAltCalculator();
  const double idAct = actPrinLista();
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    executa(date(), "DELETE FROM \"Acte.dbf\" WHERE IDACT=:ID", {{"ID", idAct}});
    editor.SaveBut->click();
    if (editor.isVisible()) editor.CloseBut->click();
  });
  evidenta->EditActBClick();
  LaFereastraModala<TAddDosar>([&](TAddDosar& dialog) {
    executa(date(), "DELETE FROM \"Dosare.dbf\" WHERE IDDOS=:ID", {{"ID", dosar_}});
    QTest::mouseClick(dialog.MemoBut, Qt::LeftButton);
    if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  evidenta->EditDosarBClick();
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_EQ(mesaje.apeluri[0].text, "Actul nu mai exista in dosarul selectat.");
  EXPECT_EQ(mesaje.apeluri[1].text, "Dosarul nu a putut fi modificat.\r\nDosarul selectat nu mai exista.");
  EXPECT_EQ(randuri("Dosare.dbf"), 0u);
  evidenta->Inchide();
}

}  // namespace
