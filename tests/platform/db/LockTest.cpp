// Table write locks and the folder's lock file exclude a second writer at once, in this process
// and in another one; readers read on.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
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

}  // namespace
}  // namespace zav::db
