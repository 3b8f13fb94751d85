/*
 * Checks that recomputing a dossier's stage writes the stage and deadline derived from its acts
 * into Dosare.dbf, falls back to the given stage with no deadline when no act is left, and refuses
 * a dossier id that matches no row.
 */
#include <gtest/gtest.h>

#include "EroareRegistru.h"
#include "RecalculareEtape.h"
#include "RegistruTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

TEST(RecalculareEtape, WritesTheStageAndDeadlineOfTheDossier) {
  ServiciiDeTest t;
  t.servicii.CreeazaTabele();
  executa(t.date(), "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS, ETAPA) VALUES (1, :T, :E)",
          {{"T", "informare "}, {"E", "Dosar nou"}});
  executa(t.date(), "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, DATAACT) VALUES (1, 1, :T, :D)",
          {{"T", "F_CU_01"}, {"D", Date{2024, 4, 26}}});
  {
    // A writing operation locks Dosare.dbf, and the recompute runs inside a transaction that is
    // then committed.
    TDBFOperatie op(t.date(), true);
    op.BlocheazaTabel("Dosare.dbf");
    op.Database().startTransaction();
    RecalculeazaEtapaDosar(op, "Dosar nou", 1);
    op.Database().commit();
  }
  auto dosar = citeste(t.date(), "SELECT ETAPA, TERMEN FROM \"Dosare.dbf\"");
  EXPECT_EQ(dosar[0][0].asText(), "Cerere inregistrata");
  // An F_CU_01 act dated 26 April 2024 gives "Cerere inregistrata" with a deadline of 8 May 2024.
  EXPECT_EQ(dosar[0][1].asDate(), (Date{2024, 5, 8}));

  // Deleting the only act leaves the stage passed in and no deadline.
  executa(t.date(), "DELETE FROM \"Acte.dbf\" WHERE IDACT=1");
  {
    TDBFOperatie op(t.date(), true);
    RecalculeazaEtapaDosar(op, "Dosar nou", 1);
  }
  dosar = citeste(t.date(), "SELECT ETAPA, TERMEN FROM \"Dosare.dbf\"");
  EXPECT_EQ(dosar[0][0].asText(), "Dosar nou");
  EXPECT_TRUE(dosar[0][1].isNull());

  TDBFOperatie op(t.date(), true);
  try {
    // No dossier has id 99.
    RecalculeazaEtapaDosar(op, "Dosar nou", 99);
    FAIL();
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul nu mai exista sau nu are numar unic.");
  }
}

}  // namespace
