// Table write locks and the folder's lock file exclude a second writer, in this process and in
// another one; readers read on. A writer waits a while for another that holds the lock, and is
// refused once the wait is over. A barrier for moving a folder's files keeps every kind of writer
// out, waiting a while for one that writes; a commit into a table moved or replaced under its
// writer is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "HoldingChild.h"
#include "Journal.h"
#include "TestEnv.h"
#include "WaitGuard.h"

namespace zav::db {
namespace {

using test::appendRows;

/// Expects `attempt` to fail with a message that contains `expected`, once the writers' wait is
/// over (shortened by these tests: the holder keeps its lock until the test goes on).
void expectRefused(const std::function<void()>& attempt, const std::string& expected) {
  try {
    attempt();
    ADD_FAILURE() << "a second writer was let in";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
  }
}

using zav::test::HoldingChild;

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection setup(dir.path());
    setup.createTable("Acte.dbf", test::sampleFields());
    appendRows(setup, "Acte.dbf", 3);
  }
  zav::test::TempDir dir;
  zav::test::WriterWait shortWait;
};

TEST_F(LockTest, SecondWriterInOneProcessIsRefusedAndReadersReadOn) {
  Connection first(dir.path()), second(dir.path());
  first.lockTable("Acte.dbf");
  expectRefused([&] { second.lockTable("ACTE.DBF"); }, "Acte.dbf");
  expectRefused([&] {
    Connection::StatementScope scope(second);
    second.writeTable("Acte.dbf");
  }, "Acte.dbf");
  EXPECT_EQ(second.readTable("Acte.dbf")->recordCount(), 3u);
  first.unlockTable("Acte.dbf");
  EXPECT_NO_THROW(second.lockTable("Acte.dbf"));
}

TEST_F(LockTest, StatementLockLastsUntilTheTransactionEnds) {
  Connection first(dir.path()), second(dir.path());
  first.startTransaction();
  first.writeTable("Acte.dbf").setValue(0, 3, Value("in lucru"));
  expectRefused([&] { second.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(second.readTable("Acte.dbf")->value(0, 3), Value("Rândul 1 șțăîâ"));
  first.commit();
  EXPECT_NO_THROW(second.lockTable("Acte.dbf"));
  EXPECT_EQ(second.readTable("Acte.dbf")->value(0, 3), Value("in lucru"));
}

TEST_F(LockTest, LockedTableStaysLockedAcrossTransactions) {
  Connection first(dir.path()), second(dir.path());
  first.lockTable("Acte.dbf");
  appendRows(first, "Acte.dbf", 1);
  expectRefused([&] { second.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(second.readTable("Acte.dbf")->recordCount(), 4u);
}

TEST_F(LockTest, WriterInAnotherProcessExcludesThisOne) {
  HoldingChild child([&] {
    static Connection holder(dir.path());
    holder.lockTable("Acte.dbf");
  });
  ASSERT_TRUE(child.ready());
  Connection here(dir.path());
  expectRefused([&] { here.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(here.readTable("Acte.dbf")->recordCount(), 3u);
  child.finish();
  EXPECT_NO_THROW(here.lockTable("Acte.dbf"));
}

TEST(LockFileTest, ExclusiveInThisProcessAndAnotherAndNeverDeleted) {
  zav::test::TempDir dir;
  zav::test::WriterWait shortWait;
  const auto path = dir / "ZAV4.scriere.lock";
  {
    ExclusiveLockFile first(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    expectRefused([&] { ExclusiveLockFile second(path); }, "ZAV4.scriere.lock");
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  {
    HoldingChild child([&] { static ExclusiveLockFile held(path); });
    ASSERT_TRUE(child.ready());
    expectRefused([&] { ExclusiveLockFile second(path); }, "ZAV4.scriere.lock");
  }
  EXPECT_NO_THROW(ExclusiveLockFile again(path));
}

TEST(LockFileTest, UnreachableFolderFails) {
  EXPECT_THROW(ExclusiveLockFile("/nonexistent-folder-zav4/ZAV4.scriere.lock"), DbError);
}

// --- the barrier of a folder whose files are moved (a restore) ---

namespace fs = std::filesystem;

constexpr auto kShortWait = std::chrono::milliseconds(200);

/// One way a writer of this engine writes the folder; throws DbError when refused.
struct WriterKind {
  const char* name;
  std::function<void(const fs::path&)> write;
  std::string refusal;  // what the refusal names
};

std::vector<WriterKind> writerKinds() {
  return {
      {"the folder's write lock", [](const fs::path& folder) { ExclusiveLockFile lock(folder / "ZAV4.scriere.lock"); },
       "ZAV4.scriere.lock"},
      {"a table lock kept",
       [](const fs::path& folder) {
         Connection connection(folder);
         connection.lockTable("Acte.dbf");
       },
       "Acte.dbf"},
      {"a statement",
       [](const fs::path& folder) {
         Connection connection(folder);
         appendRows(connection, "Acte.dbf", 1);
       },
       "Acte.dbf"},
  };
}

TEST_F(LockTest, ABarrierKeepsEveryWriterOutHereAndInAnotherProcessWhileReadersReadOn) {
  for (const WriterKind& kind : writerKinds()) {
    SCOPED_TRACE(kind.name);
    {
      FolderWriteBarrier barrier(dir / "ZAV4.scriere.lock", kShortWait);
      barrier.holdTable(dir / "Acte.dbf");
      expectRefused([&] { kind.write(dir.path()); }, kind.refusal);
      const int status = test::childStatus([&] { kind.write(dir.path()); });
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "a writer of another process was let in";
      EXPECT_EQ(Connection(dir.path()).readTable("Acte.dbf")->recordCount(), 3u);
    }
    EXPECT_NO_THROW(kind.write(dir.path()));
  }
}

TEST_F(LockTest, ABarrierHoldsATableWhereverItIsMovedAndNotTheFileThatTakesItsName) {
  zav::test::TempDir elsewhere;
  FolderWriteBarrier barrier(dir / "ZAV4.scriere.lock", kShortWait);
  barrier.holdTable(dir / "Acte.dbf");
  fs::rename(dir / "Acte.dbf", elsewhere / "Acte.dbf");
  expectRefused([&] {
    Connection connection(elsewhere.path());
    connection.lockTable("Acte.dbf");
  }, "Acte.dbf");
  Connection connection(dir.path());
  connection.createTable("Acte.dbf", test::sampleFields());
  EXPECT_NO_THROW(appendRows(connection, "Acte.dbf", 1));
}

/// The two locks a barrier takes, each held by a writer of another process that goes on until it
/// is let go: a barrier that waits less is refused, naming what is written; one that waits while
/// the writer ends is taken.
TEST_F(LockTest, ABarrierWaitsForAWriterThatEndsAndIsRefusedWhenItDoesNot) {
  struct Case {
    const char* name;
    std::function<void()> hold;  // in the child, kept until it is let go
    std::string refusal;
  };
  const Case cases[] = {
      {"the folder's write lock", [&] { static ExclusiveLockFile held(dir / "ZAV4.scriere.lock"); },
       "sunt folosite de alta operatie de scriere"},
      {"a table's write lock",
       [&] {
         static Connection holder(dir.path());
         holder.lockTable("Acte.dbf");
       },
       "Tabelul \"Acte.dbf\" este folosit de alta operatie de scriere"},
  };
  auto takeBarrier = [&](std::chrono::milliseconds wait) {
    FolderWriteBarrier barrier(dir / "ZAV4.scriere.lock", wait);
    barrier.holdTable(dir / "Acte.dbf");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoldingChild child(c.hold);
    ASSERT_TRUE(child.ready());
    {
      zav::test::WaitGuard guard(zav::test::kWaitGuardLimit, [&] { child.finish(); });
      try {
        takeBarrier(kShortWait);
        ADD_FAILURE() << "the barrier was taken while a writer wrote";
      } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      }
      ASSERT_FALSE(guard.fired()) << "the barrier's wait did not end at its deadline";
    }
    std::thread release([&] {
      std::this_thread::sleep_for(kShortWait);
      child.finish();
    });
    EXPECT_NO_THROW(takeBarrier(std::chrono::minutes(2))) << "the barrier did not wait for the writer to end";
    release.join();
  }
}

// --- a writer's wait for another writer ---

/// Each lock a writer takes, held by a writer of another process: while it holds it for a moment,
/// the writer waits (the program's own wait) and takes it; while it holds it past the wait, the
/// writer is refused once its wait is over, and not sooner.
TEST_F(LockTest, AWriterWaitsForAnotherThatEndsWithinTheWaitAndIsRefusedAfterItOtherwise) {
  struct Case {
    const char* name;
    std::function<void()> hold;  // in the child, kept until it is let go
    std::function<void()> write;
    std::string refusal;
  };
  const Case cases[] = {
      {"the folder's write lock", [&] { static ExclusiveLockFile held(dir / "ZAV4.scriere.lock"); },
       [&] { ExclusiveLockFile lock(dir / "ZAV4.scriere.lock"); }, "ZAV4.scriere.lock"},
      {"a table's write lock, for a statement",
       [&] {
         static Connection holder(dir.path());
         holder.lockTable("Acte.dbf");
       },
       [&] {
         Connection connection(dir.path());
         appendRows(connection, "Acte.dbf", 1);
       },
       "Tabelul \"Acte.dbf\" este folosit de alta operatie de scriere"},
      {"a table's write lock, kept",
       [&] {
         static Connection holder(dir.path());
         holder.lockTable("Acte.dbf");
       },
       [&] {
         Connection connection(dir.path());
         connection.lockTable("Acte.dbf");
       },
       "Tabelul \"Acte.dbf\" este folosit de alta operatie de scriere"},
  };
  constexpr auto kWait = std::chrono::milliseconds(400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      zav::test::WriterWait programsWait(std::chrono::milliseconds(0));
      HoldingChild child(c.hold);
      ASSERT_TRUE(child.ready());
      std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        child.finish();
      });
      EXPECT_NO_THROW(c.write()) << "refused while the other writer held the lock for less than the wait";
      release.join();
    }
    zav::test::WriterWait wait(kWait);
    HoldingChild child(c.hold);
    ASSERT_TRUE(child.ready());
    zav::test::WaitGuard guard(zav::test::kWaitGuardLimit, [&] { child.finish(); });
    const auto start = std::chrono::steady_clock::now();
    expectRefused(c.write, c.refusal);
    EXPECT_GE(std::chrono::steady_clock::now() - start, kWait) << "refused before the wait was over";
    ASSERT_FALSE(guard.fired()) << "the writer's wait did not end at its deadline";
  }
}

TEST(MovedTableTest, ACommitIntoATableMovedOrReplacedSinceItWasOpenedIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& table, const fs::path& elsewhere)> move;
    bool refused;
  };
  const Case cases[] = {
      {"moved to another folder", [](const fs::path& table, const fs::path& elsewhere) { fs::rename(table, elsewhere); },
       true},
      {"replaced by a copy of itself",
       [](const fs::path& table, const fs::path& elsewhere) {
         fs::rename(table, elsewhere);
         fs::copy_file(elsewhere, table);
       },
       true},
      {"moved away and back: still the table of its name",
       [](const fs::path& table, const fs::path& elsewhere) {
         fs::rename(table, elsewhere);
         fs::rename(elsewhere, table);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zav::test::TempDir dir, elsewhere;
    const fs::path table = dir / "Acte.dbf", moved = elsewhere / "Acte.dbf";
    Connection writer(dir.path());
    writer.createTable("Acte.dbf", test::sampleFields());
    appendRows(writer, "Acte.dbf", 3);
    writer.startTransaction();
    writer.writeTable("Acte.dbf").setValue(0, 3, Value("dupa mutare"));
    c.move(table, moved);
    const std::string atName = test::fileBytes(table), away = test::fileBytes(moved);
    if (!c.refused) {
      EXPECT_NO_THROW(writer.commit());
      EXPECT_EQ(Connection(dir.path()).readTable("Acte.dbf")->value(0, 3), Value("dupa mutare"));
      continue;
    }
    try {
      writer.commit();
      ADD_FAILURE() << "the commit went on";
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Tabelul \"Acte.dbf\" a fost mutat sau inlocuit in timpul acestei operatii (de o restaurare a "
                "datelor sau de alt program), asa ca modificarea nu a fost scrisa. Reincercati.");
    }
    EXPECT_FALSE(writer.inTransaction());
    EXPECT_TRUE(test::fileBytes(moved) == away) << "the commit wrote into the moved file";
    EXPECT_TRUE(test::fileBytes(table) == atName) << "the commit wrote into the file of the table's name";
    EXPECT_FALSE(test::journalFile(journalPathFor(table))) << "a journal of the moved file beside another";
  }
}

}  // namespace
}  // namespace zav::db
