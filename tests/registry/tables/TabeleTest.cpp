/*
 * Tests how a data folder is prepared. CreeazaTabele builds every registry table from the column
 * catalogue. PregatesteBazaDate upgrades an old folder: it backs up each table it changes, adds
 * the missing columns and tables, moves legacy regime texts into Regimuri.dbf, fills in the stage
 * before each act and recomputes dossier stages and deadlines. A failed migration leaves the rows
 * as they were and runs again on the next call without a second backup. Backup copies never
 * overwrite, and DosLink.dbf rows get sequential ids.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "CatalogColoane.h"
#include "DosarVechiGenerator.h"
#include "EroareRegistru.h"
#include "RegimuriText.h"
#include "Tabele.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

// Sorted, so the comparisons do not depend on the order of directory entries.
std::vector<std::string> fisiereBak(const fs::path& folder) {
  std::vector<std::string> nume;
  for (const auto& intrare : fs::directory_iterator(folder)) {
    if (intrare.path().extension() == ".bak") nume.push_back(intrare.path().filename().string());
  }
  std::sort(nume.begin(), nume.end());
  return nume;
}

// Gives the field names in the order the table header stores them.
std::vector<std::string> coloane(const fs::path& folder, const std::string& fisier) {
  zav::db::Connection conexiune(folder);
  std::vector<std::string> nume;
  auto tabel = conexiune.readTable(fisier);
  for (const auto& camp : tabel->fields()) nume.push_back(camp.name);
  return nume;
}

void creeazaLog(const fs::path& folder) {
  executa(folder, "CREATE TABLE \"Log.dbf\" (" + DefinitiiSql(TabelLog().coloane, ", ") + ")");
}

TEST(Tabele, TheBootstrapCreatesEveryTable) {
  ServiciiDeTest t;
  t.servicii.CreeazaTabele();
  struct Caz {
    const char* fisier;
    const TabelRegistru& tabel;
  };
  // The file names are checked with exactly these spellings, whose case differs from table to
  // table.
  for (const auto& c : {Caz{"LOG.DBF", TabelLog()}, Caz{"Dosare.DBF", TabelDosare()},
                        Caz{"DosLink.dbf", TabelDosLink()}, Caz{"Acte.dbf", TabelActe()},
                        Caz{"NrActe.dbf", TabelNrActe()}, Caz{"Regimuri.dbf", TabelRegimuri()}}) {
    ASSERT_TRUE(fs::exists(t.date() / c.fisier)) << c.fisier;
    auto nume = coloane(t.date(), c.fisier);
    ASSERT_EQ(nume.size(), c.tabel.coloane.size()) << c.fisier;
    // The columns must come in catalogue order, not only be present.
    for (std::size_t i = 0; i < nume.size(); ++i) EXPECT_EQ(nume[i], c.tabel.coloane[i].nume);
  }
  // Creating tables from nothing makes no backup copies.
  EXPECT_TRUE(fisiereBak(t.date()).empty());
  t.servicii.Jurnal("Pornire");  // the log table is found as Log.dbf
}

TEST(Tabele, AFolderWithOnlyAnOldDossierTable) {
  ServiciiDeTest t;
  creeazaDosareVechi(t.date());
  adaugaDosar(t.date(), 1, "Informare", "Dosar nou");
  // A folder holding only an old Dosare.dbf gets the other tables, one backup of Dosare.dbf, and
  // TERMEN as its last column.
  PregatesteBazaDate(t.servicii, t.date());
  for (auto fisier : {"Regimuri.dbf", "Acte.dbf", "NrActe.dbf"}) {
    EXPECT_TRUE(fs::exists(t.date() / fisier)) << fisier;
  }
  // The backup name is the file name, ".inainte_actualizare_", the moment as date, time and
  // milliseconds, then ".bak".
  EXPECT_EQ(fisiereBak(t.date()),
            std::vector<std::string>{"Dosare.dbf.inainte_actualizare_20240506_093015_250.bak"});
  EXPECT_EQ(coloane(t.date(), "Dosare.dbf").back(), "TERMEN");
  auto dosar = citeste(t.date(), "SELECT ETAPA, TERMEN FROM \"Dosare.dbf\"");
  EXPECT_EQ(dosar[0][0].asText(), "Dosar nou");
  // With no acts, the stored stage stays and the deadline is null.
  EXPECT_TRUE(dosar[0][1].isNull());
}

/// An old folder: four dossiers, and acts with legacy regime texts.
class DateVechi : public ::testing::Test {
 protected:
  void SetUp() override {
    creeazaLog(t.date());
    creeazaDosareVechi(t.date());
    creeazaActeVechi(t.date());
    adaugaDosar(t.date(), 1, "Informare", "Cerere inregistrata");
    adaugaDosar(t.date(), 2, "Aviz de amplasare", "Aviz emis");
    adaugaDosar(t.date(), 3, "Operatiuni cadastrale", "Dosar nou");
    adaugaDosar(t.date(), 4, "Construire", "Cerere inregistrata");
    // Act 1 carries legacy text in JURIDIC1, JURIDIC2, ECONOM1 and RETELE2, with RETELE1 left
    // empty.
    adaugaAct(t.date(), 1, 1, "F_CU_01", {2024, 4, 26},
              {{"JURIDIC1", juridic1}, {"JURIDIC2", "abc"}, {"ECONOM1", "Economic"},
               {"RETELE2", "r2"}});
    adaugaAct(t.date(), 2, 2, "F_05", {2024, 4, 1});
    adaugaAct(t.date(), 3, 2, "F_06", {2024, 4, 5}, {{"DATATRANS", Date{2024, 4, 9}}});
    adaugaAct(t.date(), 4, 4, "F_CU_04", {2024, 4, 2}, {{"JURIDIC1", "Construire"}});
  }

  // Reads the regime id from the given acts column and then that regime's text, through a
  // read-only operation.
  std::string textRegim(double idAct, const char* coloana) {
    auto rand = citeste(t.date(), std::string("SELECT ") + coloana +
                                      " FROM \"Acte.dbf\" WHERE IDACT=:ID", {{"ID", idAct}});
    TDBFOperatie op(t.date(), false);
    return CitesteRegim(op, rand.at(0).at(0).asNumber());
  }

  ServiciiDeTest t;
  // 254 characters, the last of them two bytes long.
  const std::string juridic1 = std::string(253, 'J') + "ș";
};

TEST_F(DateVechi, TheUpgradeAddsColumnsMigratesTextsAndComputesStages) {
  PregatesteBazaDate(t.servicii, t.date());

  EXPECT_EQ(fisiereBak(t.date()),
            (std::vector<std::string>{"Acte.dbf.inainte_actualizare_20240506_093015_250.bak",
                                      "Dosare.dbf.inainte_actualizare_20240506_093015_250.bak"}));
  auto acte = coloane(t.date(), "Acte.dbf");
  for (const auto& c : TabelActe().coloane) {
    EXPECT_NE(std::find(acte.begin(), acte.end(), c.nume), acte.end()) << c.nume;
  }
  // The stage before each act, per dossier from "Dosar nou".
  auto etape = citeste(t.date(), "SELECT IDACT, ETAPAANT FROM \"Acte.dbf\" ORDER BY IDACT");
  std::vector<std::string> etapaAnt;
  for (const auto& r : etape) etapaAnt.push_back(r[1].asText());
  // Acts 1, 2 and 4 are the first acts of their dossiers, so they start from "Dosar nou"; act 3
  // follows the F_05 of dossier 2.
  EXPECT_EQ(etapaAnt, (std::vector<std::string>{"Dosar nou", "Dosar nou",
                                                "Cerere aviz inregistrata", "Dosar nou"}));
  // Legacy texts moved to the regime table and read back; legacy columns cleared.
  EXPECT_EQ(textRegim(1, "IDJURIDIC"), juridic1 + "abc");
  EXPECT_EQ(textRegim(1, "IDECONOM"), "Economic");
  // An act with no legacy technical text reads back as empty.
  EXPECT_EQ(textRegim(1, "IDTEHNIC"), "");
  // The empty RETELE1 still counts as a full first half of 254 blanks before "r2".
  EXPECT_EQ(textRegim(1, "IDRETELE"), std::string(254, ' ') + "r2");
  EXPECT_EQ(textRegim(4, "IDJURIDIC"), "Construire");
  auto vechi = citeste(t.date(), "SELECT IDACT FROM \"Acte.dbf\" WHERE JURIDIC1 IS NOT NULL OR "
                                 "JURIDIC2 IS NOT NULL OR RETELE2 IS NOT NULL");
  // The migrated legacy columns are emptied.
  EXPECT_TRUE(vechi.empty());
  // Stages and deadlines.
  auto dosare = citeste(t.date(), "SELECT IDDOS, ETAPA, TERMEN FROM \"Dosare.dbf\" ORDER BY IDDOS");
  ASSERT_EQ(dosare.size(), 4u);
  EXPECT_EQ(dosare[0][1].asText(), "Cerere inregistrata");
  // Dossier 1: the F_CU_01 act of 26 April gives a deadline of 8 May.
  EXPECT_EQ(dosare[0][2].asDate(), (Date{2024, 5, 8}));
  EXPECT_EQ(dosare[1][1].asText(), "Finalizat");
  // Dossier 2 is finished, and its deadline is the DATATRANS date of the F_06 act.
  EXPECT_EQ(dosare[1][2].asDate(), (Date{2024, 4, 9}));
  EXPECT_EQ(dosare[2][1].asText(), "Dosar nou");
  // Dossier 3 has no acts, so it keeps "Dosar nou" and no deadline.
  EXPECT_TRUE(dosare[2][2].isNull());
  EXPECT_EQ(dosare[3][1].asText(), "Cerere inregistrata");  // building dossiers are not refreshed
  EXPECT_TRUE(dosare[3][2].isNull());
  // The log line of the notes column.
  auto log = citeste(t.date(), "SELECT ACTIUNE FROM \"Log.dbf\"");
  ASSERT_EQ(log.size(), 1u);
  // Of all the structure changes, only the added notes column is written to the log.
  EXPECT_EQ(log[0][0].asText(), "Structura Acte.dbf: adaugat campul OBSERVATII CHAR(160)");
  EXPECT_TRUE(t.avertismente.empty());
}

TEST_F(DateVechi, ASecondCallDoesNothingUntilATableGoesMissing) {
  PregatesteBazaDate(t.servicii, t.date());
  auto bak = fisiereBak(t.date());
  auto regimuri = citeste(t.date(), "SELECT * FROM \"Regimuri.dbf\"").size();
  // The same folder spelled with a trailing separator must not set off a second upgrade.
  PregatesteBazaDate(t.servicii, t.date() / "");
  EXPECT_EQ(fisiereBak(t.date()), bak);
  fs::remove(t.date() / "NrActe.dbf");
  // A missing table is made again without a new backup and without migrating the texts twice.
  PregatesteBazaDate(t.servicii, t.date());
  EXPECT_TRUE(fs::exists(t.date() / "NrActe.dbf"));
  EXPECT_EQ(fisiereBak(t.date()), bak);
  EXPECT_EQ(citeste(t.date(), "SELECT * FROM \"Regimuri.dbf\"").size(), regimuri);
}

TEST_F(DateVechi, AFailedMigrationRollsBackAndIsTriedAgain) {
  // A second row with id 2 makes the stage recompute fail partway through the migration.
  adaugaDosar(t.date(), 2, "Aviz de amplasare", "Dosar nou");  // two dossiers with one id
  try {
    PregatesteBazaDate(t.servicii, t.date());
    FAIL() << "expected a failure";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul nu mai exista sau nu are numar unic.");
  }
  // Columns stay added; the rows are as before.
  EXPECT_EQ(coloane(t.date(), "Dosare.dbf").back(), "TERMEN");
  EXPECT_TRUE(citeste(t.date(), "SELECT * FROM \"Regimuri.dbf\"").empty());
  auto acte = citeste(t.date(), "SELECT ETAPAANT, JURIDIC1, IDJURIDIC FROM \"Acte.dbf\" "
                                "WHERE IDACT=1");
  EXPECT_TRUE(acte[0][0].isNull());
  EXPECT_EQ(acte[0][1].asText(), juridic1);
  EXPECT_TRUE(acte[0][2].isNull());
  EXPECT_EQ(fisiereBak(t.date()).size(), 2u);

  executa(t.date(), "DELETE FROM \"Dosare.dbf\" WHERE IDDOS=2 AND ETAPA=:E", {{"E", "Dosar nou"}});
  // With the duplicate gone, the retry finishes the migration.
  PregatesteBazaDate(t.servicii, t.date());
  EXPECT_EQ(textRegim(1, "IDJURIDIC"), juridic1 + "abc");
  EXPECT_EQ(fisiereBak(t.date()).size(), 2u);  // no second copy of the same table
}

TEST(Tabele, BackupCopiesNeverOverwrite) {
  zav::test::TempDir dir;
  std::ofstream(dir / "Acte.dbf") << "date";
  MomentLocal m;
  m.data = {2024, 1, 2};
  // Only the date is set, so the time part of the name is all zeros.
  auto copie = CopieInainteDeActualizare(dir / "Acte.dbf", m);
  EXPECT_EQ(copie.filename(), "Acte.dbf.inainte_actualizare_20240102_000000_000.bak");
  std::ofstream(dir / "Acte.dbf") << "altele";
  // The same moment would give the same name, so the second copy throws rather than overwrite.
  EXPECT_THROW(CopieInainteDeActualizare(dir / "Acte.dbf", m), EroareRegistru);
  std::ifstream in(copie);
  std::string continut;
  in >> continut;
  // The first copy still holds the original contents.
  EXPECT_EQ(continut, "date");
}

TEST(Tabele, DosLinkRowsGetIds) {
  zav::test::TempDir dir;
  executa(dir.path(), "CREATE TABLE \"DosLink.dbf\" (IDDOS DECIMAL(10,0), CALE CHAR(254), "
                      "CALE2 CHAR(254))");
  for (int dosar : {5, 6, 7}) {
    executa(dir.path(), "INSERT INTO \"DosLink.dbf\" (IDDOS, CALE) VALUES (:D, :C)",
            {{"D", dosar}, {"C", "/date/f" + std::to_string(dosar)}});
  }
  // The table has no IDLINK yet; the column is added and the rows are numbered 1 to 3.
  PregatesteDosLink(dir.path());
  auto randuri = citeste(dir.path(), "SELECT IDDOS, IDLINK FROM \"DosLink.dbf\" ORDER BY IDDOS");
  ASSERT_EQ(randuri.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(randuri[i][1].asNumber(), i + 1.0);

  executa(dir.path(), "INSERT INTO \"DosLink.dbf\" (IDDOS, IDLINK) VALUES (8, 0)");
  // An IDLINK of 0 counts as missing and gets the next id, 4.
  PregatesteDosLink(dir.path());
  auto nou = citeste(dir.path(), "SELECT IDLINK FROM \"DosLink.dbf\" WHERE IDDOS=8");
  EXPECT_EQ(nou.at(0).at(0).asNumber(), 4);

  zav::test::TempDir gol;
  // In an empty folder DosLink.dbf is created, with IDLINK as its first column.
  PregatesteDosLink(gol.path());
  EXPECT_EQ(coloane(gol.path(), "DosLink.dbf"),
            (std::vector<std::string>{"IDLINK", "IDDOS", "CALE", "CALE2"}));
}

}  // namespace
