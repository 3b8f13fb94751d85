// Table write locks and the folder's lock file exclude a second writer at once, in this process
// and in another one; readers read on. A barrier for moving a folder's files keeps every kind of
// writer out, waiting a while for one that writes; a commit into a table moved or replaced under
// its writer is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "Journal.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::appendRows;

/// Expects `attempt` to fail with a message that contains `expected`. It fails at once: the
/// holder keeps its lock until the test goes on, so an attempt that waited would never return.
void expectRefusedAtOnce(const std::function<void()>& attempt, const std::string& expected) {
  try {
    attempt();
    ADD_FAILURE() << "a second writer was let in";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
  }
}

/// A child process that runs `hold` and keeps what it took until the parent says so.
class HoldingChild {
 public:
  explicit HoldingChild(const std::function<void()>& hold) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      try {
        hold();
      } catch (...) {
        _exit(3);
      }
      char c = 'r';
      (void)!write(ready[1], &c, 1);
      (void)!read(release[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    ready_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~HoldingChild() { finish(); }
  bool ready() const { return ready_; }
  void finish() {
    if (pid_ <= 0) return;
    char c = 'x';
    (void)!write(release_, &c, 1);
    close(release_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool ready_ = false;
};

class LockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection setup(dir.path());
    setup.createTable("Acte.dbf", test::sampleFields());
    appendRows(setup, "Acte.dbf", 3);
  }
  zav::test::TempDir dir;
};

TEST_F(LockTest, SecondWriterInOneProcessIsRefusedAndReadersReadOn) {
  Connection first(dir.path()), second(dir.path());
  first.lockTable("Acte.dbf");
  expectRefusedAtOnce([&] { second.lockTable("ACTE.DBF"); }, "Acte.dbf");
  expectRefusedAtOnce([&] {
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
  expectRefusedAtOnce([&] { second.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(second.readTable("Acte.dbf")->value(0, 3), Value("Rândul 1 șțăîâ"));
  first.commit();
  EXPECT_NO_THROW(second.lockTable("Acte.dbf"));
  EXPECT_EQ(second.readTable("Acte.dbf")->value(0, 3), Value("in lucru"));
}

TEST_F(LockTest, LockedTableStaysLockedAcrossTransactions) {
  Connection first(dir.path()), second(dir.path());
  first.lockTable("Acte.dbf");
  appendRows(first, "Acte.dbf", 1);
  expectRefusedAtOnce([&] { second.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(second.readTable("Acte.dbf")->recordCount(), 4u);
}

TEST_F(LockTest, WriterInAnotherProcessExcludesThisOne) {
  HoldingChild child([&] {
    static Connection holder(dir.path());
    holder.lockTable("Acte.dbf");
  });
  ASSERT_TRUE(child.ready());
  Connection here(dir.path());
  expectRefusedAtOnce([&] { here.lockTable("Acte.dbf"); }, "Acte.dbf");
  EXPECT_EQ(here.readTable("Acte.dbf")->recordCount(), 3u);
  child.finish();
  EXPECT_NO_THROW(here.lockTable("Acte.dbf"));
}

TEST(LockFileTest, ExclusiveInThisProcessAndAnotherAndNeverDeleted) {
  zav::test::TempDir dir;
  const auto path = dir / "ZAV4.scriere.lock";
  {
    ExclusiveLockFile first(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    expectRefusedAtOnce([&] { ExclusiveLockFile second(path); }, "ZAV4.scriere.lock");
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  {
    HoldingChild child([&] { static ExclusiveLockFile held(path); });
    ASSERT_TRUE(child.ready());
    expectRefusedAtOnce([&] { ExclusiveLockFile second(path); }, "ZAV4.scriere.lock");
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
      expectRefusedAtOnce([&] { kind.write(dir.path()); }, kind.refusal);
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
  expectRefusedAtOnce([&] {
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
    try {
      takeBarrier(kShortWait);
      ADD_FAILURE() << "the barrier was taken while a writer wrote";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
    std::thread release([&] {
      std::this_thread::sleep_for(kShortWait);
      child.finish();
    });
    EXPECT_NO_THROW(takeBarrier(std::chrono::minutes(2))) << "the barrier did not wait for the writer to end";
    release.join();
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
