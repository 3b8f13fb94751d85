/*
 * Tests for deleting acts and the document files tied to them. StergereActe adds three helpers:
 * mesajStergere folds StergeAct's returned warning or thrown EroareRegistru into one string.
 * seteazaDocument stores a document path split over DOCX1 and DOCX2, and dubleazaDosarul plants a
 * second dossier row so the stage recomputation fails inside the transaction. The tests check that
 * only a dossier's last act can go and that its stage and deadline come back. They also check that
 * regime texts go only when no other act uses them, and that a document is found by file name in
 * the data folder and removed only after commit. After each test no ".zav4_stergere_" file may
 * remain.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CatalogColoane.h"
#include "DepozitActeTestSupport.h"
#include "RegimuriText.h"
#include "TDBFOperatie.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;
namespace fs = std::filesystem;

void scrieFisier(const fs::path& cale, const std::string& continut) {
  fs::create_directories(cale.parent_path());
  // Written in binary mode, so the file size equals the string length.
  std::ofstream(cale, std::ios::binary) << continut;
}

/// The names in the folder, to show that no temporary file is left behind.
std::vector<std::string> fisiereCu(const fs::path& folder, const std::string& parte) {
  std::vector<std::string> nume;
  for (const auto& intrare : fs::directory_iterator(folder)) {
    std::string n = intrare.path().filename().string();
    // The part may appear anywhere in the name.
    if (n.find(parte) != std::string::npos) nume.push_back(n);
  }
  return nume;
}

class StergereActe : public DepozitActeTest {
 protected:
  std::string mesajStergere(double idAct, double idDos) {
    try {
      // The prefix keeps a successful delete with an empty warning ("avertisment: ") apart from an
      // error message.
      return "avertisment: " + StergeAct(s.servicii, date(), idAct, idDos);
    } catch (const EroareRegistru& e) {
      return e.what();
    }
  }

  void seteazaDocument(double idAct, const std::string& cale) {
    auto [prima, aDoua] = ImparteTextLung(cale);
    // An empty second half is stored as NULL, not as an empty string.
    executa(date(), "UPDATE \"Acte.dbf\" SET DOCX1=:A, DOCX2=:B WHERE IDACT=:ID",
            {{"A", prima}, {"B", aDoua.empty() ? zav::db::Value() : zav::db::Value(aDoua)}, {"ID", idAct}});
  }

  /// Gives the dossier a second row with its id, so recomputing its stage fails inside the
  /// transaction.
  void dubleazaDosarul(double idDos) {
    // DATADOS stays NULL, which lets the edit test delete just this planted row.
    executa(date(), "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS, ETAPA) VALUES (:ID, 'Informare', "
                    "'Dosar nou')",
            {{"ID", idDos}});
  }
};

// The request is dated 01.03.2024 and the certificate 06.03.2024. Deleting the certificate
// restores "Cerere inregistrata", whose deadline is five working days after the request:
// 08.03.2024. Deleting the request brings back "Dosar nou" with no deadline.
TEST_F(StergereActe, OnlyTheLastActOfADossierIsDeletedAndItsStageComesBack) {
  double dos = dosar("Informare");
  double cerere = salveaza("F_CU_01", "1", dos, campuriAct(), Date{2024, 3, 1});
  double certificat = salveaza("F_CU_05", "2", dos, campuriAct(), Date{2024, 3, 6});
  ASSERT_EQ(coloanaDosar(dos, "ETAPA"), "Certificat emis");

  auto inainte = instantaneu();
  EXPECT_EQ(mesajStergere(cerere, dos), "Se poate sterge numai ultimul act al dosarului.");
  // dos + 1 is a dossier without this act, so the act counts as missing there.
  EXPECT_EQ(mesajStergere(certificat, dos + 1), "Actul nu mai exista in acest dosar.");
  EXPECT_EQ(mesajStergere(9, dos), "Actul nu mai exista in acest dosar.");
  EXPECT_EQ(instantaneu(), inainte);

  EXPECT_EQ(mesajStergere(certificat, dos), "avertisment: ");
  EXPECT_EQ(coloanaDosar(dos, "ETAPA"), "Cerere inregistrata");
  EXPECT_EQ(coloanaDosar(dos, "TERMEN"), "08.03.2024");
  EXPECT_EQ(mesajStergere(cerere, dos), "avertisment: ");
  EXPECT_EQ(coloanaDosar(dos, "ETAPA"), "Dosar nou");
  EXPECT_EQ(coloanaDosar(dos, "TERMEN"), "");
  EXPECT_EQ(randuri("Acte.dbf"), 0u);
  // The numbering is not given back.
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2024, 1, 1}), "3");
  EXPECT_EQ(jurnal().back(), "Act sters ID=1 dosar=1");
}

// Both acts point at regime text 1. Deleting one leaves the text, and deleting the other removes
// it.
TEST_F(StergereActe, ARegimeTextSharedByTwoActsOutlivesOneOfThem) {
  double a = dosar("Informare"), b = dosar("Informare");
  auto campuri = campuriAct();
  SeteazaValoareRegim(campuri, "TEHNIC", "Regim tehnic comun");
  double primul = salveaza("F_CU_01", "1", a, campuri);
  double alDoilea = salveaza("F_CU_01", "2", b);
  // Older versions' migration could leave two acts pointing at one text.
  executa(date(), "UPDATE \"Acte.dbf\" SET IDTEHNIC=1 WHERE IDACT=:ID", {{"ID", alDoilea}});

  StergeAct(s.servicii, date(), alDoilea, b);
  {
    TDBFOperatie op(date(), false);
    EXPECT_EQ(CitesteRegim(op, 1), "Regim tehnic comun");
  }
  StergeAct(s.servicii, date(), primul, a);
  EXPECT_EQ(randuri("Regimuri.dbf"), 0u);
}

// The deleted act uses texts 3, 5 and 6 (6 twice), and the other act uses 4 and 5. Only 3 and 6
// go: 5 is shared, 4 belongs to the other act, and 7 belongs to no one.
TEST_F(StergereActe, OnlyTheDeletedActsUnsharedTextsGo) {
  double a = dosar("Informare"), b = dosar("Informare");
  double altul = salveaza("F_CU_01", "1", a);
  double sters = salveaza("F_CU_01", "2", b);
  {
    TDBFOperatie op(date(), true);
    for (double id : {3, 4, 5, 6, 7}) ScrieRegim(op, "text " + std::to_string(int(id)), id);
  }
  // Ids out of order, one repeated, one shared with the other act, texts of others between.
  executa(date(), "UPDATE \"Acte.dbf\" SET IDJURIDIC=6, IDECONOM=3, IDTEHNIC=5, IDRETELE=6 "
                  "WHERE IDACT=:ID", {{"ID", sters}});
  executa(date(), "UPDATE \"Acte.dbf\" SET IDRETELE=5, IDJURIDIC=4 WHERE IDACT=:ID",
          {{"ID", altul}});
  StergeAct(s.servicii, date(), sters, b);
  std::vector<std::string> ramase;
  for (const auto& rand : citeste(date(), "SELECT IDREG FROM \"Regimuri.dbf\" ORDER BY IDREG")) {
    ramase.push_back(rand[0].asText());
  }
  EXPECT_EQ(ramase, (std::vector<std::string>{"4", "5", "7"}));
}

// However the path was stored, only its file name is looked up in the data folder. A file with
// that name in another folder keeps its content. The 280-character path spills into DOCX2.
TEST_F(StergereActe, TheDocumentIsFoundByItsNameInTheDataFolder) {
  zav::test::TempDir altFolder;
  struct Caz {
    std::string stocat;          // DOCX1/DOCX2 as an earlier run left them
    bool inAltFolder;            // a file of that name also lies in another data folder
  };
  const std::vector<Caz> cazuri{
      {"C:\\ZAV4\\Data\\Act_1_F_CU_01.docx", false},
      {(altFolder.path() / "Act_1_F_CU_01.docx").string(), true},
      {"Act_1_F_CU_01.docx", false},
      {"/" + std::string(280, 'd') + "/Act_1_F_CU_01.docx", false},  // in both columns
  };
  for (const auto& c : cazuri) {
    double dos = dosar("Informare");
    // All cases use the same document name, so each case must delete the file the previous one
    // recreates.
    double id = salveaza("F_CU_01", std::to_string(ultimulDosar), dos);
    std::string nume = "Act_1_F_CU_01.docx";
    scrieFisier(date() / nume, "document");
    if (c.inAltFolder) scrieFisier(altFolder.path() / nume, "al altui folder");
    seteazaDocument(id, c.stocat);
    EXPECT_EQ(mesajStergere(id, dos), "avertisment: ") << c.stocat;
    EXPECT_FALSE(fs::exists(date() / nume)) << c.stocat;
    if (c.inAltFolder) {
      EXPECT_EQ(continutFisier(altFolder.path() / nume), "al altui folder");
    }
    EXPECT_TRUE(fisiereCu(date(), ".zav4_stergere_").empty());
  }
}

// The planted duplicate makes the stage recomputation fail. The act row and the document both
// survive, and no temporary file is left.
TEST_F(StergereActe, AFailedDeleteLeavesTheActAndItsDocument) {
  double dos = dosar("Informare");
  double id = salveaza("F_CU_01", "1", dos);
  scrieFisier(date() / "Act_1_F_CU_01.docx", "document");
  seteazaDocument(id, (date() / "Act_1_F_CU_01.docx").string());
  dubleazaDosarul(dos);
  EXPECT_EQ(mesajStergere(id, dos), "Dosarul nu mai exista sau nu are numar unic.");
  EXPECT_EQ(continutFisier(date() / "Act_1_F_CU_01.docx"), "document");
  EXPECT_EQ(coloanaAct(id, "NRACT"), "1");
  EXPECT_TRUE(fisiereCu(date(), ".zav4_stergere_").empty());
}

// The document path is stored under a foreign folder, yet its name points at the file in the data
// folder. The last salveaza argument asks for the document to be dropped.
TEST_F(StergereActe, AnEditThatDropsTheDocumentDeletesItOnlyOnceCommitted) {
  double dos = dosar("Informare");
  double id = salveaza("F_CU_01", "1", dos);
  const fs::path document = date() / "Act_1_F_CU_01.docx";
  scrieFisier(document, "document");
  seteazaDocument(id, "D:\\Mutat\\Act_1_F_CU_01.docx");

  // The edit fails inside its transaction: the document is back under its name.
  double dublu = dos;
  dubleazaDosarul(dublu);
  EXPECT_THROW(salveaza("F_CU_01", "1", dos, campuriAct(), Date{2024, 3, 4}, id, true),
               EroareRegistru);
  EXPECT_EQ(continutFisier(document), "document");
  EXPECT_EQ(coloanaAct(id, "DOCX1"), "D:\\Mutat\\Act_1_F_CU_01.docx");
  // Only the planted row has no DATADOS, so this restores a single dossier row.
  executa(date(), "DELETE FROM \"Dosare.dbf\" WHERE IDDOS=:ID AND DATADOS IS NULL", {{"ID", dublu}});

  // An edit that keeps the document leaves it.
  salveaza("F_CU_01", "1", dos, campuriAct(), Date{2024, 3, 4}, id, false);
  EXPECT_TRUE(fs::exists(document));
  salveaza("F_CU_01", "1", dos, campuriAct(), Date{2024, 3, 4}, id, true);
  EXPECT_FALSE(fs::exists(document));
  EXPECT_EQ(coloanaAct(id, "DOCX1"), "");
  EXPECT_EQ(coloanaAct(id, "DOCX2"), "");
  EXPECT_TRUE(fisiereCu(date(), ".zav4_stergere_").empty());
  EXPECT_TRUE(avertismente.empty());
}

// The file name is taken from Windows or POSIX paths with trailing spaces trimmed, and the
// extension keeps its case. Blank values, folder-only paths, "." and "..", and .dbf tables give an
// empty path.
TEST(DocumentAct, AStoredPathMeansItsFileNameInTheDataFolder) {
  const fs::path date = "/date/zav4";
  struct Caz {
    std::string stocat;
    fs::path document;
  };
  const std::vector<Caz> cazuri{
      {"C:\\Program Files\\ZAV4\\Data\\Act_5_F_06.docx", date / "Act_5_F_06.docx"},
      {"/home/ion/vechi/Act_5_F_06.docx  ", date / "Act_5_F_06.docx"},
      {"Act_5_F_06.docx", date / "Act_5_F_06.docx"},
      {"\\\\server\\zav\\..\\Act_5_F_06.docx", date / "Act_5_F_06.docx"},
      {"", {}},
      {"   ", {}},
      {"C:\\ZAV4\\Data\\", {}},
      {"/date/..", {}},
      {".", {}},
      {"C:\\ZAV4\\Data\\Dosare.DBF", {}},
      {"/date/zav4/Acte.dbf", {}},
      {"Act_5_F_06.DOCX", date / "Act_5_F_06.DOCX"},
  };
  for (const auto& c : cazuri) EXPECT_EQ(CaleDocumentAct(date, c.stocat), c.document) << c.stocat;
}

// Only names shaped Act_<digits>_<code>.docx qualify, in any letter case. A model file, an empty
// or non-digit number, an empty code or a space in the code gives an empty path.
TEST(DocumentAct, OnlyAnActDocumentsNameIsEverDeleted) {
  const fs::path date = "/date/zav4";
  const std::pair<std::string, fs::path> cazuri[] = {
      {"C:\\ZAV4\\Data\\Act_5_F_06.docx", date / "Act_5_F_06.docx"},
      {"Act_12_F_CU_07_0.DOCX", date / "Act_12_F_CU_07_0.DOCX"},
      {"C:\\ZAV4\\Data\\ModelF_06.docx", {}},
      {"/date/zav4/F_CU_01.docx", {}},
      {"Act__F_06.docx", {}},
      {"Act_5_.docx", {}},
      {"Act_x_F_06.docx", {}},
      {"Raport.docx", {}},
      {"Act_5_F 06.docx", {}},
  };
  for (const auto& [stocat, document] : cazuri)
    EXPECT_EQ(DocumentActDeSters(date, stocat), document) << stocat;
}

TEST_F(StergereActe, ADamagedPathNamingAModelDeletesNothing) {
  double dos = dosar("Informare");
  double id = salveaza("F_CU_01", "1", dos);
  scrieFisier(date() / "ModelF_CU_01.docx", "modelul editat");
  seteazaDocument(id, "C:\\ZAV4\\Data\\ModelF_CU_01.docx");
  EXPECT_EQ(mesajStergere(id, dos), "avertisment: ");
  EXPECT_TRUE(fs::exists(date() / "ModelF_CU_01.docx"));
  // 14 bytes is the length of "modelul editat", so the model was not rewritten either.
  EXPECT_EQ(fs::file_size(date() / "ModelF_CU_01.docx"), 14u);
}

// CaleDocxAct joins DOCX1 and DOCX2. On a query without those columns it gives an empty text
// instead of failing.
TEST_F(StergereActe, ALongDocumentPathIsReadFromBothColumns) {
  double dos = dosar("Informare");
  double id = salveaza("F_CU_01", "1", dos);
  const std::string lung = "/" + std::string(300, 'x') + "/Act_1_F_CU_01.docx";
  seteazaDocument(id, lung);
  TDBFOperatie op(date(), false);
  auto act = op.NouQuery("SELECT * FROM \"Acte.dbf\"");
  act->open();
  EXPECT_EQ(CaleDocxAct(*act), lung);
  auto faraColoane = op.NouQuery("SELECT IDACT FROM \"Acte.dbf\"");
  faraColoane->open();
  EXPECT_EQ(CaleDocxAct(*faraColoane), "");
}

}  // namespace
