/*
 * Tests the action log: each Jurnal call writes one row with an id, the date, the time, the action
 * text and the user cut to its column; texts over 120 characters are refused before anything is
 * written; and text goes in as a parameter. It also checks that a log failure after a commit comes
 * back as a warning string, that pruning keeps only the newest rows, and that the dossier id
 * counter is reseeded from the dossier table. The date and time seen below are those the test
 * services supply.
 */
#include <gtest/gtest.h>

#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "RegistruTestSupport.h"

namespace {

using namespace zav::registry;
using zav::registry::test::citeste;
using zav::registry::test::executa;
using zav::registry::test::ServiciiDeTest;

// The log functions need Log.dbf to exist, so each test builds it from the catalogue definitions.
void creeazaLog(const std::filesystem::path& folder) {
  executa(folder, "CREATE TABLE \"Log.dbf\" (" + DefinitiiSql(TabelLog().coloane, ", ") + ")");
}

TEST(Jurnal, WritesOneRowPerChange) {
  ServiciiDeTest t;
  creeazaLog(t.date());
  t.servicii.Foldere().LogUser = "CALCULATOR-BIROU-URBANISM - ion";
  t.servicii.Jurnal("Act adaugat ID=5 dosar=3 tip=F_CU_01");
  std::string lung;
  for (int i = 0; i < 120; ++i) lung += "ș";  // 120 characters, 240 bytes
  t.servicii.Jurnal(lung);
  auto randuri = citeste(t.date(), "SELECT * FROM \"Log.dbf\" ORDER BY IDLOG");
  ASSERT_EQ(randuri.size(), 2u);
  // In a fresh folder the log ids start at 1.
  EXPECT_EQ(randuri[0][0].asNumber(), 1);
  EXPECT_EQ(randuri[0][1].asDate(), (zav::db::Date{2024, 5, 6}));
  EXPECT_EQ(randuri[0][2].asText(), "09:30:15");
  EXPECT_EQ(randuri[0][3].asText(), "Act adaugat ID=5 dosar=3 tip=F_CU_01");
  EXPECT_EQ(randuri[0][4].asText(), "CALCULATOR-BIROU");  // cut to the column's 16 characters
  EXPECT_EQ(randuri[1][0].asNumber(), 2);
  EXPECT_EQ(randuri[1][3].asText(), lung);
  // After two rows the counter stands at 3, one past the last id used.
  EXPECT_EQ(t.servicii.IDCurentNum("IDLOG"), 3);
}

TEST(Jurnal, RefusesTextsLongerThan120Characters) {
  ServiciiDeTest t;
  creeazaLog(t.date());
  try {
    t.servicii.Jurnal(std::string(121, 'a'));
    FAIL();
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Mesajul pentru jurnal depaseste limita de 120 caractere.");
  }
  // The refusal comes before any row is written.
  EXPECT_TRUE(citeste(t.date(), "SELECT * FROM \"Log.dbf\"").empty());
}

TEST(Jurnal, QuotesAndOddTextsTravelAsParameters) {
  ServiciiDeTest t;
  creeazaLog(t.date());
  // The text holds quotes and a DELETE statement, and it is stored unchanged, so it cannot have
  // been spliced into the SQL.
  t.servicii.Jurnal("Dosar \"Ion\" sters, 'x'); DELETE FROM \"Log.dbf\"");
  auto randuri = citeste(t.date(), "SELECT ACTIUNE FROM \"Log.dbf\"");
  ASSERT_EQ(randuri.size(), 1u);
  EXPECT_EQ(randuri[0][0].asText(), "Dosar \"Ion\" sters, 'x'); DELETE FROM \"Log.dbf\"");
}

TEST(Jurnal, ALogFailureAfterACommitIsAWarning) {
  ServiciiDeTest t;  // no Log.dbf in the data folder
  // Without Log.dbf this call does not throw; it returns a warning that begins with this sentence.
  std::string avertisment = t.servicii.JurnalDupaModificare("Dosar sters ID=4");
  EXPECT_EQ(avertisment.rfind("Modificarea a fost salvata, dar nu a putut fi scrisa in jurnal", 0),
            0u)
      << avertisment;
  creeazaLog(t.date());
  // Once the table exists, an empty string means that the row was written.
  EXPECT_EQ(t.servicii.JurnalDupaModificare("Dosar sters ID=4"), "");
}

TEST(Jurnal, PruningKeepsTheNewestThousand) {
  struct Caz {
    int randuri;
    std::size_t raman;
    double primulRamas;
  };
  // With 999 rows none are removed; with 1500 rows, 1001 remain, ids 500 through 1500.
  for (const auto& c : {Caz{999, 999, 1}, Caz{1500, 1001, 500}}) {
    ServiciiDeTest t;
    creeazaLog(t.date());
    {
      zav::db::Connection conexiune(t.date());
      zav::db::Query insert(conexiune);
      insert.setSql("INSERT INTO \"Log.dbf\" (IDLOG, ACTIUNE) VALUES (:ID, :TEXT)");
      conexiune.startTransaction();
      for (int id = 1; id <= c.randuri; ++id) {
        insert.params().setFloat("ID", id);
        insert.params().setText("TEXT", "x");
        insert.execSql();
      }
      conexiune.commit();
    }
    t.servicii.CurataJurnal();
    auto ramase = citeste(t.date(), "SELECT IDLOG FROM \"Log.dbf\" ORDER BY IDLOG");
    EXPECT_EQ(ramase.size(), c.raman) << c.randuri;
    ASSERT_FALSE(ramase.empty());
    EXPECT_EQ(ramase.front()[0].asNumber(), c.primulRamas) << c.randuri;
  }
}

TEST(Jurnal, ReseedingTheDossierCounter) {
  ServiciiDeTest t;
  executa(t.date(),
          "CREATE TABLE \"Dosare.dbf\" (" + DefinitiiSql(TabelDosare().coloane, ", ") + ")");
  // On an empty dossier table the counter is set to 1.
  t.servicii.ResetIDDOS();
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 1);
  for (int id : {7, 41, 3}) {
    executa(t.date(), "INSERT INTO \"Dosare.dbf\" (IDDOS) VALUES (:ID)", {{"ID", id}});
  }
  // The counter is pushed past every id, so the reset has to lower it as well as raise it.
  t.servicii.SeteazaID("IDDOS", 100);
  t.servicii.ResetIDDOS();
  // The highest IDDOS is 41, so the next id is 42 whatever the counter held before.
  EXPECT_EQ(t.servicii.UrmatorulIDNum("IDDOS"), 42);
}

}  // namespace
