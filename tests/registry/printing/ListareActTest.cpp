// Printing acts end to end on a fixture data folder, as the dossier list does it: the document
// generated from the model, moved into the data folder, its path stored with the act, the change
// logged and the document opened; a second printing reopens it; failures leave nothing behind.
// Then every printable act printed from its own model and read by LibreOffice.
#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <regex>

#include "CompletareModel.h"
#include "DocxDocument.h"
#include "EroareRegistru.h"
#include "FileOps.h"
#include "Launcher.h"
#include "ListareAct.h"
#include "ListareTestSupport.h"
#include "ModeleListare.h"
#include "RegimuriText.h"
#include "ReguliActe.h"
#include "RunProgram.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
namespace fs = std::filesystem;
namespace db = zav::db;

// Stands in for the program that opens documents: each call is recorded instead of launching
// anything, and with esueaza set it throws before recording, so a failed open leaves deschise
// unchanged.
class LauncherInregistrat : public zav::os::ILauncher {
 public:
  // Pairs of the opened file and its working folder, in call order; the tests count them to tell
  // whether a printing opened or reopened the document.
  std::vector<std::pair<std::string, std::string>> deschise;  // file, working folder
  bool esueaza = false;
  void open(const QString& path, const QString& folder) override {
    if (esueaza) throw std::runtime_error("nu exista un program pentru documente");
    deschise.emplace_back(path.toStdString(), folder.toStdString());
  }
};

// Drives printing through ListareActCurenta as the dossier list does, with the recording launcher,
// and reads back the act row, the change log and the files left in the data folder.
class ListareActTest : public ListareTest {
 protected:
  /// The act row as the dossier list holds it.
  struct RandLista {
    // The connection is declared before the query because members are built in declaration order
    // and the query is built on it.
    db::Connection conexiune;
    db::Query query{conexiune};
    // Leaves the query open on the single act row; the caller decides when to close it.
    RandLista(const fs::path& date, double idAct) : conexiune(date) {
      query.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
      query.params().setFloat("ID", idAct);
      query.open();
    }
  };

  /// Prints the act as the list does: prepares on the open row, closes it, generates.
  fs::path listeaza(double idAct) {
    RandLista rand(date(), idAct);
    ListareActCurenta listare(s.servicii, date(), rand.query, launcher);
    // A document already stored for the act is only reopened: nothing is generated and the row is
    // not closed here.
    if (listare.DocumentRedeschis()) return listare.Document();
    // The row is closed after preparing and before generating, the same split the deleted-act test
    // relies on when it removes the row between the two steps.
    rand.query.close();
    return listare.Listeaza();
  }

  // Returns the text of whatever printing throws, or an empty string on success, so tests can
  // compare messages directly.
  std::string mesajListare(double idAct) {
    try {
      listeaza(idAct);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  std::string coloana(double idAct, const std::string& nume) {
    // at(0) throws when the act row is missing, which makes a vanished act fail the test instead
    // of reading as empty.
    auto randuri = citeste(date(), "SELECT " + nume + " FROM \"Acte.dbf\" WHERE IDACT=:ID", {{"ID", idAct}});
    return randuri.at(0).at(0).asText();
  }

  std::vector<std::string> jurnal() {
    std::vector<std::string> linii;
    for (const auto& rand : citeste(date(), "SELECT ACTIUNE FROM \"Log.dbf\"")) {
      linii.push_back(rand[0].asText());
    }
    return linii;
  }

  /// The files of the data folder that printing may have left: documents and temporary files.
  std::vector<std::string> documente() {
    std::vector<std::string> nume;
    // Only names starting with "Act_", "zav" or ".zav" are kept, so the fixture's tables and
    // models never count as leftovers.
    for (const auto& intrare : fs::directory_iterator(date())) {
      std::string n = intrare.path().filename().string();
      if (n.rfind("Act_", 0) == 0 || n.rfind("zav", 0) == 0 || n.rfind(".zav", 0) == 0) {
        nume.push_back(n);
      }
    }
    // Sorted because directory_iterator gives no fixed order.
    std::sort(nume.begin(), nume.end());
    return nume;
  }

  /// Replaces the data folder's model of the code by one whose keywords are filled with `text`.
  void modelCu(const std::string& cod, const std::string& text) {
    const fs::path model = CaleModel(date(), cod);
    ScrieModelInitial(cod, model);
    auto document = zav::docx::DocxDocument::open(model);
    // Every keyword but the first becomes fixed text, so the model holds only the given text where
    // keywords were: "#NECUNOSCUT#" leaves one unknown keyword, "fara cuvinte" leaves none. The
    // model must have at least one keyword for inlocuiri[0].
    std::vector<zav::docx::Replacement> inlocuiri(document.keywords().size(), {"text fix"});
    inlocuiri[0].text = text;
    document.replace(inlocuiri);
    zav::os::writeFileAtomically(model, document.bytes());
  }

  // Shared by every listeaza call of a test, so opens accumulate across printings.
  LauncherInregistrat launcher;
};

TEST_F(ListareActTest, ThePrintedDocumentIsStoredLoggedOpenedAndLaterReopenedUnchanged) {
  autoritate({{"UNITATE", "PRIMARIA FLORESTI"}, {"PRIMAR", "Ion Ionescu"}});
  double dos = dosar("Informare");
  double id = act(dos, "F_CU_05", {{"NUMESOL", "Popescu Ion"}, {"NRACT", "12"}});
  const fs::path document = listeaza(id);
  // The document is named Act_<act id>_<code>.docx in the absolute data folder: act 1 of F_CU_05
  // gives Act_1_F_CU_05.docx.
  EXPECT_EQ(document, fs::absolute(date()) / "Act_1_F_CU_05.docx");
  ASSERT_TRUE(fs::exists(document));
  EXPECT_TRUE(fs::exists(date() / "ModelF_CU_05.docx")) << "the model is written when missing";
  EXPECT_EQ(coloana(id, "DOCX1"), document.string());
  EXPECT_EQ(jurnal(), (std::vector<std::string>{"DOCX asociat actului=1 dosar=1"}));
  ASSERT_EQ(launcher.deschise.size(), 1u);
  EXPECT_EQ(launcher.deschise[0], std::pair(document.string(), fs::absolute(date()).string()));
  EXPECT_EQ(documente(), std::vector<std::string>{"Act_1_F_CU_05.docx"});
  EXPECT_TRUE(s.avertismente.empty());
  // Readable as any file of the folder (a shared folder's other users open it too).
  std::ofstream(date() / "alt.txt") << "x";
  // Compared with a plain file the test writes in the same folder, so the check holds whatever the
  // folder's default permissions are.
  EXPECT_EQ(fs::status(document).permissions(), fs::status(date() / "alt.txt").permissions());
  const std::string continut = zav::os::readFile(document);
  // No keyword is left in the stored document: every one was filled.
  EXPECT_TRUE(zav::docx::DocxDocument::fromBytes(continut, "act").keywords().empty());

  // A later change of the act does not regenerate the document: it is only opened again.
  executa(date(), "UPDATE \"Acte.dbf\" SET NUMESOL='Altcineva' WHERE IDACT=1");
  // The same path comes back, the launcher gets a second call, the bytes are unchanged and no new
  // log line is written.
  EXPECT_EQ(listeaza(id), document);
  EXPECT_EQ(launcher.deschise.size(), 2u);
  EXPECT_EQ(zav::os::readFile(document), continut);
  EXPECT_EQ(jurnal().size(), 1u);
}

TEST_F(ListareActTest, ADocumentThatCannotBeOpenedIsKeptAndItsPlaceNamed) {
  double id = act(dosar("Informare"), "F_CU_05");
  launcher.esueaza = true;
  const fs::path document = fs::absolute(date()) / "Act_1_F_CU_05.docx";
  // The first attempt generates, stores and then fails to open, so the message names where the
  // document was kept and the launcher's error.
  EXPECT_EQ(mesajListare(id), "Documentul a fost salvat la:\r\n" + document.string() +
                                  "\r\nNu a putut fi deschis in Word: nu exista un program pentru documente");
  EXPECT_TRUE(fs::exists(document));
  EXPECT_EQ(coloana(id, "DOCX1"), document.string());
  // The second attempt finds the stored document and only names it, without generating again.
  EXPECT_EQ(mesajListare(id), "Documentul exista, dar nu a putut fi deschis in Word:\r\n" + document.string());
}

TEST_F(ListareActTest, AStoredPathIsTakenInTheDataFolder) {
  double dos = dosar("Informare");
  double id = act(dos, "F_CU_05", {{"DOCX1", "C:\\Zavota\\Data\\Act_vechi.docx"}});
  std::ofstream(date() / "Act_vechi.docx") << "document vechi";
  // Only the file name of the stored Windows path is used, looked up in the data folder; the
  // existing file is opened as it is.
  EXPECT_EQ(listeaza(id), fs::absolute(date()) / "Act_vechi.docx");
  EXPECT_EQ(zav::os::readFile(date() / "Act_vechi.docx"), "document vechi");

  double altul = act(dos, "F_CU_05", {{"DOCX1", "/date/Acte.dbf"}});
  // A stored path to a file that is not a document is refused.
  EXPECT_EQ(mesajListare(altul), "Documentul actului trebuie salvat in directorul de date, in format DOCX.");
}

TEST_F(ListareActTest, FailuresLeaveNoDocumentAndTheActUnchanged) {
  double dos = dosar("Informare");
  double id = act(dos, "F_CU_05");
  modelCu("F_CU_05", "#NECUNOSCUT#");
  EXPECT_EQ(mesajListare(id), "Cuvinte-cheie necunoscute in model:\r\n#NECUNOSCUT#\r\n");
  modelCu("F_CU_05", "fara cuvinte");
  EXPECT_EQ(mesajListare(id),
            "Modelul nu contine cuvinte-cheie pentru completare. Verificati modelul din Modele de listare.");
  // A model overwritten with RTF text is reported as an RTF document.
  std::ofstream(CaleModel(date(), "F_CU_05"), std::ios::trunc) << "{\\rtf1 un model salvat ca RTF}";
  EXPECT_NE(mesajListare(id).find("document RTF"), std::string::npos);

  double regularizare = act(dosar("Regularizare"), "F_AR_01");
  EXPECT_EQ(mesajListare(regularizare), "Listarea acestui tip de act nu este implementata.");
  // A code that cannot be printed gets no model written.
  EXPECT_FALSE(fs::exists(CaleModel(date(), "F_AR_01")));

  // Dossier 77 is never created, so the act has no dossier.
  double orfan = act(77, "F_CU_05");
  EXPECT_EQ(mesajListare(orfan), "Dosarul actului nu mai exista.");

  // The act is deleted by another computer between the two steps.
  double sters = act(dos, "F_CU_01");
  {
    RandLista rand(date(), sters);
    ListareActCurenta listare(s.servicii, date(), rand.query, launcher);
    rand.query.close();
    // Deleted after preparing but before generating, so the failure comes from Listeaza itself.
    executa(date(), "DELETE FROM \"Acte.dbf\" WHERE IDACT=:ID", {{"ID", sters}});
    try {
      listare.Listeaza();
      ADD_FAILURE();
    } catch (const EroareRegistru& e) {
      EXPECT_STREQ(e.what(), "Actul nu mai exista in dosarul selectat.");
    }
  }
  // After all of these failures nothing was left in the folder, stored, opened or logged.
  EXPECT_TRUE(documente().empty()) << ::testing::PrintToString(documente());
  EXPECT_EQ(coloana(id, "DOCX1"), "");
  EXPECT_TRUE(launcher.deschise.empty());
  EXPECT_TRUE(jurnal().empty());
}

// Calls AsociazaDocx directly, with a prepared temporary document, to check how a new document
// replaces an old one and when the act row is written.
class AsociereDocxTest : public ListareActTest {
 protected:
  void SetUp() override {
    ListareActTest::SetUp();
    dos = dosar("Informare");
    id = act(dos, "F_CU_05");
    cale = fs::absolute(date()) / "Act_1_F_CU_05.docx";
    // Its name starts with "zav", so documente() would report it if it were left behind.
    temporar = date() / "zav123.docx";
    std::ofstream(temporar) << "nou";
  }
  void asociaza(const fs::path& dataDir, const fs::path& document) {
    AsociazaDocx(s.servicii, dataDir, temporar, document, "F_CU_05", id, dos);
  }
  std::string mesaj(const fs::path& document) {
    try {
      asociaza(date(), document);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  double dos = 0, id = 0;
  fs::path cale, temporar;
};

TEST_F(AsociereDocxTest, APreviousDocumentIsReplacedOnlyOnceTheActIsChanged) {
  std::ofstream(cale) << "vechi";
  asociaza(date(), cale);
  EXPECT_EQ(zav::os::readFile(cale), "nou");
  // The ".anterior" copy of the old document is removed once the act row is written, and the
  // temporary file is consumed by the move.
  EXPECT_FALSE(fs::exists(cale.string() + ".anterior"));
  EXPECT_FALSE(fs::exists(temporar));
  EXPECT_EQ(coloana(id, "DOCX1"), cale.string());
}

TEST_F(AsociereDocxTest, ALeftoverCopyIsNeverOverwritten) {
  std::ofstream(cale) << "vechi";
  std::ofstream(cale.string() + ".anterior") << "copie ramasa";
  // An existing ".anterior" file stops the replacement before anything moves, and the act row
  // keeps an empty DOCX1.
  EXPECT_EQ(mesaj(cale), "Documentul nu poate fi refacut. Inchideti-l in Word si reincercati:\r\n" +
                             cale.string());
  EXPECT_EQ(zav::os::readFile(cale), "vechi");
  EXPECT_EQ(zav::os::readFile(cale.string() + ".anterior"), "copie ramasa");
  EXPECT_EQ(coloana(id, "DOCX1"), "");
}

TEST_F(AsociereDocxTest, AFailedChangePutsThePreviousDocumentBack) {
  // An act table of an old version, without the document columns: the change fails after the new
  // document was moved into place.
  const fs::path dateVechi = s.dir / "date_vechi";
  fs::create_directories(dateVechi);
  // This table lacks DOCX1, so writing the act row fails after the new document is already in
  // place.
  executa(dateVechi,
          "CREATE TABLE \"Acte.dbf\" (IDACT DECIMAL(10,0), IDDOS DECIMAL(10,0), TIPACT CHAR(10))");
  executa(dateVechi, "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT) VALUES (:A, :D, :T)",
          {{"A", id}, {"D", dos}, {"T", "F_CU_05"}});
  const fs::path document = dateVechi / "Act_1_F_CU_05.docx";
  std::ofstream(document) << "vechi";
  EXPECT_THROW(asociaza(dateVechi, document), std::exception);
  // The old document is put back from its copy and the copy removed.
  EXPECT_EQ(zav::os::readFile(document), "vechi");
  EXPECT_FALSE(fs::exists(document.string() + ".anterior"));
}

// A data folder whose name holds a cedilla letter, or a letter the act table cannot hold: the
// path would be stored as another one, so nothing is moved or written.
TEST_F(AsociereDocxTest, APathThatWouldNotReadBackIsRefusedBeforeAnythingIsWritten) {
  struct Caz {
    std::string folder;
    std::string mesaj;
  };
  const std::vector<Caz> cazuri{
      {"date_Ştefan",
       "Calea contine litera \"Ş\" (cu sedila), pe care baza de date o pastreaza ca \"Ș\" (cu "
       "virgula): fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, scriind \"Ș\" in "
       "loc de \"Ş\", si reincercati. Documentul nu a fost salvat:\r\n"},
      {"date_数据",
       "Calea contine caracterul \"数\", pe care baza de date nu il poate pastra. Redenumiti "
       "fisierul sau folderul si reincercati. Documentul nu a fost salvat:\r\n"},
  };
  for (const Caz& c : cazuri) {
    const fs::path folder = s.dir / c.folder;
    fs::create_directories(folder);
    for (const auto& fisier : fs::directory_iterator(date())) {
      // The fixture's tables are copied so the act exists in the new folder.
      if (fisier.is_regular_file()) fs::copy_file(fisier.path(), folder / fisier.path().filename());
    }
    const fs::path document = folder / "Act_1_F_CU_05.docx";
    std::ofstream(document) << "vechi";
    try {
      asociaza(folder, document);
      ADD_FAILURE() << c.folder;
    } catch (const EroareRegistru& e) {
      // The message ends with the refused path; the document, the temporary file and DOCX1 stay as
      // they were.
      EXPECT_EQ(std::string(e.what()), c.mesaj + document.string());
    }
    EXPECT_EQ(zav::os::readFile(document), "vechi");
    EXPECT_FALSE(fs::exists(document.string() + ".anterior"));
    EXPECT_EQ(zav::os::readFile(temporar), "nou");
    EXPECT_EQ(citeste(folder, "SELECT DOCX1 FROM \"Acte.dbf\"").at(0).at(0).asText(), "");
  }
  // The comma-below letters read back as they are.
  const fs::path virgula = s.dir / "date_Ștefan";
  fs::create_directories(virgula);
  for (const auto& fisier : fs::directory_iterator(date())) {
    if (fisier.is_regular_file()) fs::copy_file(fisier.path(), virgula / fisier.path().filename());
  }
  asociaza(virgula, virgula / "Act_1_F_CU_05.docx");
  // The stored path reads back equal to the one written.
  EXPECT_EQ(citeste(virgula, "SELECT DOCX1 FROM \"Acte.dbf\"").at(0).at(0).asText(),
            (virgula / "Act_1_F_CU_05.docx").string());
}

TEST_F(AsociereDocxTest, AChangeLogFailureIsOnlyAWarning) {
  // Log.dbf is replaced by text, so only the log write fails.
  std::ofstream(date() / "Log.dbf", std::ios::trunc) << "nu mai este un tabel";
  asociaza(date(), cale);
  EXPECT_EQ(zav::os::readFile(cale), "nou");
  EXPECT_EQ(coloana(id, "DOCX1"), cale.string());
  ASSERT_EQ(s.avertismente.size(), 1u);
  EXPECT_NE(s.avertismente[0].find("nu a putut fi scrisa in jurnal"), std::string::npos);
}

TEST_F(AsociereDocxTest, APathLongerThanTheActCanHoldIsRefused) {
  // The path has the data folder, three separators and 200 + 200 + 125 characters, at least 528 in
  // all, above the 508 allowed.
  const fs::path lunga = fs::absolute(date()) / std::string(200, 'a') / std::string(200, 'b') /
                         (std::string(120, 'c') + ".docx");
  EXPECT_EQ(mesaj(lunga), "Calea documentului depaseste 508 caractere.");
  // The refusal comes before the temporary document is moved.
  EXPECT_TRUE(fs::exists(temporar));
}

TEST_F(ListareActTest, EveryPrintableActIsPrintedFromItsModelAndReadByLibreOffice) {
  autoritate(autoritateComuna());
  {
    TDBFOperatie operatie(date(), true);
    // Stores kTextJuridic under regime id 1.
    ScrieRegim(operatie, kTextJuridic, 1);
  }
  std::vector<fs::path> tiparite;
  for (std::string_view cod : CoduriListabile()) {
    std::string tip;
    for (const TipDosar& t : TipuriDosar()) {
      // The loop does not stop at a match, so the last dossier type that holds the code is used.
      if (std::find(t.coduri.begin(), t.coduri.end(), cod) != t.coduri.end()) tip = t.nume;
    }
    tiparite.push_back(listeaza(act(dosar(tip), std::string(cod), actComplet(std::string(cod)))));
  }
  const fs::path text = s.dir / "text";
  // Each document is converted to UTF-8 text in the "text" folder, under its own name with ".txt".
  auto convertit = zav::test::convertWithLibreOffice(tiparite, "txt:Text (encoded):UTF8", text, s.dir.path());
  // Matches a keyword left unfilled or a bracketed PRIMAR or Secretar placeholder.
  const std::regex cuvant("#[A-Za-z0-9_]+#|\\[(PRIMAR|Secretar)\\]", std::regex::icase);
  for (const fs::path& document : tiparite) {
    std::ifstream in(text / document.filename().replace_extension(".txt"));
    std::string continut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty or missing text means the conversion failed; its output is shown.
    ASSERT_FALSE(continut.empty()) << document << "\n" << convertit.output;
    EXPECT_FALSE(std::regex_search(continut, cuvant)) << document << ":\n" << continut;
    // Every printed act must show these values.
    for (const char* valoare : {"Popescu Ion", "PRIMARIA COMUNEI FLORESTI", "125", "04.03.2025", "CLUJ"}) {
      EXPECT_NE(continut.find(valoare), std::string::npos) << document << " lacks " << valoare;
    }
  }
}

}  // namespace
