/*
 * Tests the write lock of TDBFOperatie. A writer creates ZAV4.scriere.lock in the data folder, and
 * a second writer is refused with the lock message while readers take no lock. The lock file stays
 * after release, an unreachable folder gives the same message, and a locked table keeps out other
 * writers until the operation ends, with uncommitted changes rolled back.
 */
#include <gtest/gtest.h>

#include "EroareRegistru.h"
#include "RegistruTestSupport.h"
#include "TDBFOperatie.h"
#include "WaitGuard.h"

namespace {

using zav::registry::EroareRegistru;
using zav::registry::TDBFOperatie;

constexpr const char* kMesajBlocare =
    "Datele sunt folosite de alta operatie de scriere sau nu pot fi accesate. Reincercati.";

TEST(TDBFOperatie, OneWriterAtATime) {
  zav::test::TempDir dir;
  zav::test::WriterWait asteptareScurta;  // the first writer holds on until the refusal
  auto lock = dir / "ZAV4.scriere.lock";
  {
    // While this writer lives, the lock file must exist.
    TDBFOperatie scriitor(dir.path(), true);
    EXPECT_TRUE(std::filesystem::exists(lock));
    try {
      TDBFOperatie alDoilea(dir.path(), true);
      FAIL() << "two writers at once";
    } catch (const EroareRegistru& e) {
      EXPECT_STREQ(e.what(), kMesajBlocare);
    }
    TDBFOperatie cititor(dir.path(), false);  // readers take no lock
    EXPECT_FALSE(cititor.Scriere());
  }
  EXPECT_TRUE(std::filesystem::exists(lock));  // the lock file stays
  TDBFOperatie dupa(dir.path(), true);
  EXPECT_TRUE(dupa.Scriere());
}

TEST(TDBFOperatie, AnUnreachableFolderGivesTheLockMessage) {
  zav::test::TempDir dir;
  try {
    TDBFOperatie scriitor(dir / "lipsa", true);
    FAIL() << "expected a failure";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), kMesajBlocare);
  }
}

TEST(TDBFOperatie, LockedTablesRefuseOtherWritersUntilTheOperationEnds) {
  zav::test::TempDir dir;
  zav::test::WriterWait asteptareScurta;  // the operation holds on until the refusal
  zav::registry::test::executa(dir.path(), "CREATE TABLE \"Acte.dbf\" (IDACT DECIMAL(10,0))");
  auto scrieAlt = [&] {
    zav::registry::test::executa(dir.path(), "INSERT INTO \"Acte.dbf\" (IDACT) VALUES (1)");
  };
  {
    TDBFOperatie scriitor(dir.path(), true);
    // The table name given in another case still locks Acte.dbf.
    scriitor.BlocheazaTabel("acte.DBF");
    EXPECT_ANY_THROW(scrieAlt());
    // The refused insert left no row.
    EXPECT_EQ(zav::registry::test::citeste(dir.path(), "SELECT * FROM \"Acte.dbf\"").size(), 0u);
    scriitor.Database().startTransaction();
    EXPECT_EQ(scriitor.Executa("INSERT INTO \"Acte.dbf\" (IDACT) VALUES (7)"), 1);
    // Destroyed without a commit: the insert is rolled back.
  }
  // Once the operation is destroyed, other writers get in again.
  EXPECT_NO_THROW(scrieAlt());
  auto randuri = zav::registry::test::citeste(dir.path(), "SELECT IDACT FROM \"Acte.dbf\"");
  ASSERT_EQ(randuri.size(), 1u);
  // Only the row from the outside insert remains; the 7 was never committed.
  EXPECT_EQ(randuri[0][0].asNumber(), 1);
}

TEST(TDBFOperatie, LockingAMissingTableFails) {
  zav::test::TempDir dir;
  TDBFOperatie scriitor(dir.path(), true);
  // Locking a table whose file does not exist throws.
  EXPECT_ANY_THROW(scriitor.BlocheazaTabel("Acte.dbf"));
}

}  // namespace
