// The moments around a writer killed in the middle of a commit: readers that come while another
// process puts the table back, a journal the reader may not open, a reader paused inside its read
// while a commit starts.
// The other processes are this test binary started again in a role (see TestChild), on the local
// file system or with file times in whole seconds (the preloaded shim).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "Journal.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TableReadSession.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::fileBytes;
using zav::test::environment;
using zav::test::TestChild;

constexpr int kRows = 300;
constexpr const char* kDead = "mort";

void raiseFlag(const fs::path& flag) { test::writeBytes(flag, "1"); }
bool flagRaised(const fs::path& flag) { return fs::exists(flag); }
bool waitForFlag(const fs::path& flag, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!flagRaised(flag)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

long run(Connection& connection, const std::string& sql) {
  return SqlExecutor(connection).execute(parseSql(sql), {});
}

/// The log table of kRows rows, then a writer that changes every row to kDead, appends more, and
/// is killed after `pages` pages of its commit.
void tableWithADeadCommit(const fs::path& folder, int pages) {
  Connection connection(folder);
  connection.createTable("Log.dbf", test::sampleFields());
  test::appendRows(connection, "Log.dbf", kRows);
  ASSERT_TRUE(test::runAndKillDuringCommit(pages, [&] {
    Connection writer(folder);
    Connection::StatementScope scope(writer);
    run(writer, std::string("UPDATE \"Log.dbf\" SET ACTIUNE='") + kDead + "'");
    DbfTable& table = writer.writeTable("Log.dbf");
    for (int i = 0; i < 40; ++i) table.setValue(table.appendRecord(), 3, Value(kDead));
    scope.commit();
  }));
  ASSERT_TRUE(fs::exists(journalPathFor(folder / "Log.dbf")));
}

/// What one read of the table shows: a row of the dead commit, or a row count it made.
bool readShowsTheDeadCommit(Connection& connection, std::string& firstRow) {
  ResultSet result = SqlExecutor(connection).select(parseSql("SELECT ACTIUNE FROM \"Log.dbf\" ORDER BY IDLOG"), {});
  bool dead = result.rowCount() != static_cast<std::size_t>(kRows);
  for (std::size_t row = 0; row < result.rowCount(); ++row) dead = dead || result.value(row, 0).asText() == kDead;
  firstRow = result.rowCount() ? result.value(0, 0).asText() : "";
  return dead;
}

// --- the roles of the child processes ---

/// Puts the table back by reading it, slowly: it stays inside the recovery a while.
void recovererRole(const fs::path& folder) {
  setRecoveryHook([&] {
    raiseFlag(folder.parent_path() / "recovering");
    std::this_thread::sleep_for(700ms);
  });
  Connection connection(folder);
  connection.readTable("Log.dbf");
}

/// Reads in a loop, each time through a new connection and through one kept for the whole run,
/// until the test is done; then once more, when a later commit must show. Fails on any read of
/// the dead commit.
void readerRole(const fs::path& folder) {
  Connection kept(folder);
  int reads = 0, dead = 0;
  std::string first;
  while (!flagRaised(folder.parent_path() / "done")) {
    Connection fresh(folder);
    dead += readShowsTheDeadCommit(fresh, first);
    dead += readShowsTheDeadCommit(kept, first);
    reads += 2;
  }
  for (int i = 0; i < 2; ++i) {
    Connection fresh(folder);
    Connection& connection = i == 0 ? fresh : kept;
    dead += readShowsTheDeadCommit(connection, first);
    if (first != "nou") {
      std::printf("after the later commit a reader read \"%s\"\n", first.c_str());
      ++dead;
    }
  }
  std::printf("%d reads, %d of the dead commit\n", reads, dead);
  if (dead != 0) throw std::runtime_error("read the dead commit");
}

bool runRoleFromEnvironment() {
  const std::string role = environment("ZAV4_TEST_ROLE");
  if (role.empty()) return false;
  const fs::path folder = environment("ZAV4_TEST_FOLDER");
  if (role == "recoverer") recovererRole(folder);
  if (role == "reader") readerRole(folder);
  return true;
}

std::unique_ptr<TestChild> startRole(const char* role, const fs::path& folder, bool coarseTimes) {
  std::map<std::string, std::string> environment{{"ZAV4_TEST_ROLE", role}, {"ZAV4_TEST_FOLDER", folder.string()}};
  if (coarseTimes) environment["ZAV4_SHIM_COARSE_TIMES"] = "1";
  return std::make_unique<TestChild>(zav::test::currentTestName(), environment, coarseTimes ? ZAV4_FS_SHIM : "");
}

// --- readers during a recovery ---

class ReadersDuringRecovery : public ::testing::TestWithParam<bool> {};

TEST_P(ReadersDuringRecovery, NoReaderSeesOrKeepsARowOfTheDeadCommit) {
  if (runRoleFromEnvironment()) return;
  const bool coarseTimes = GetParam();
  zav::test::TempDir dir;
  const fs::path folder = dir / "Data";
  fs::create_directory(folder);
  for (int pages : {1, 3}) {
    SCOPED_TRACE("killed after " + std::to_string(pages) + " pages");
    for (const char* flag : {"recovering", "done"}) fs::remove(dir / flag);
    fs::remove(folder / "Log.dbf");
    tableWithADeadCommit(folder, pages);
    auto recoverer = startRole("recoverer", folder, coarseTimes);
    ASSERT_TRUE(waitForFlag(dir / "recovering", 20s)) << recoverer->output();
    std::vector<std::unique_ptr<TestChild>> readers;
    for (int i = 0; i < 6; ++i) readers.push_back(startRole("reader", folder, coarseTimes));
    EXPECT_TRUE(recoverer->succeeded()) << recoverer->output();
    // A later commit by another process, in the same second as the recovery where times are coarse.
    Connection later(folder);
    run(later, "UPDATE \"Log.dbf\" SET ACTIUNE='nou' WHERE IDLOG=1");
    std::this_thread::sleep_for(100ms);
    raiseFlag(dir / "done");
    for (auto& reader : readers) EXPECT_TRUE(reader->succeeded()) << reader->output();
  }
}

INSTANTIATE_TEST_SUITE_P(FileTimes, ReadersDuringRecovery, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WholeSeconds" : "Local"; });

// --- a journal the reader may not open ---

TEST(UnreadableJournal, RefusesTheReadNamingTheJournalAndTheReason) {
  zav::test::TempDir dir;
  tableWithADeadCommit(dir.path(), 3);
  const fs::path journal = journalPathFor(dir / "Log.dbf");
  // Another user's journal, readable by its owner only: as root a child that becomes "nobody";
  // otherwise the journal is made unreadable to its owner as well.
  const bool root = ::geteuid() == 0;
  fs::permissions(journal, root ? fs::perms(0600) : fs::perms(0));
  test::expectReadRefusedToAnotherUser(dir.path(), "Log.dbf",
                                       {journal.string(), "acces interzis", "\"Log.dbf\" nu poate fi citit"});
  fs::permissions(journal, fs::perms(0644));
  Connection owner(dir.path());
  EXPECT_EQ(owner.readTable("Log.dbf")->recordCount(), static_cast<std::uint32_t>(kRows));
}

// A reader that found the journal hot lets go of the gate before it puts the table back; another
// process may put it back meanwhile. A reader that may not write then finds nothing left to do.
TEST(UnwritableTable, AReaderThatCannotWriteFindsTheTablePutBackMeanwhile) {
  zav::test::TempDir dir;
  tableWithADeadCommit(dir.path(), 3);
  Connection(dir.path()).readTable("Log.dbf");  // the other process puts it back
  ASSERT_FALSE(fs::exists(journalPathFor(dir / "Log.dbf")));
  const bool root = ::geteuid() == 0;
  if (!root) fs::permissions(dir / "Log.dbf", fs::perms(0444));
  const int status = test::childStatus([&] {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(4);
    if (recoverHotJournal(dir / "Log.dbf") != Recovery::Done) _exit(1);
  });
  if (!root) fs::permissions(dir / "Log.dbf", fs::perms(0644));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "3: refused a table that is whole";
}

TEST(IncompleteTable, ATableLeftIncompleteWithoutItsJournalIsNeitherReadNorWritten) {
  zav::test::TempDir dir;
  tableWithADeadCommit(dir.path(), 3);
  fs::remove(journalPathFor(dir / "Log.dbf"));  // lost, say, by a copy of the folder
  ASSERT_NE(fileBytes(dir / "Log.dbf")[14], '\0') << "the dead commit set the incomplete-transaction flag";
  const std::string expected =
      "Tabelul \"Log.dbf\" a ramas nefinalizat dupa o scriere intrerupta si nu are jurnalul din care sa fie "
      "refacut. Refaceti datele dintr-o salvare.";
  Connection connection(dir.path());
  for (const char* sql : {"SELECT * FROM \"Log.dbf\"", "UPDATE \"Log.dbf\" SET ACTIUNE='x' WHERE IDLOG=1"}) {
    try {
      if (std::string(sql).starts_with("SELECT")) {
        SqlExecutor(connection).select(parseSql(sql), {});
      } else {
        run(connection, sql);
      }
      ADD_FAILURE() << sql << " worked on a torn table";
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()), expected) << sql;
    }
  }
}

// --- a reader that waited long for the gate, then put the table back itself ---

TEST(LongGateWait, AReaderThatPutTheTableBackItselfAfterALongWaitReadsIt) {
  zav::test::TempDir dir;
  tableWithADeadCommit(dir.path(), 3);
  setRecoveryWaitLimit(100ms);
  // Another operation holds the table's commit gate longer than a reader waits for a recovery.
  FileHandle holder = FileHandle::open(dir / "Log.dbf", O_RDWR, "pentru scriere");
  auto gate = std::make_unique<TableCommitGate>(holder.get(), dir / "Log.dbf");
  std::string read;
  std::thread reader([&] {
    try {
      Connection connection(dir.path());
      std::string first;
      read = readShowsTheDeadCommit(connection, first) ? "the dead commit" : first;
    } catch (const DbError& e) {
      read = e.what();
    }
  });
  std::this_thread::sleep_for(400ms);
  gate.reset();
  reader.join();
  setRecoveryWaitLimit(0ms);
  EXPECT_TRUE(read.starts_with("Rândul 1 ")) << read;
  EXPECT_FALSE(fs::exists(journalPathFor(dir / "Log.dbf"))) << "the reader did not put the table back";
}

// --- a reader inside its read while a commit starts ---

TEST(CommitGate, ACommitWaitsForAReaderAlreadyInsideItsRead) {
  zav::test::TempDir dir;
  const fs::path folder = dir / "Data";
  fs::create_directory(folder);
  {
    Connection connection(folder);
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", 50);
  }
  pid_t reader = fork();
  if (reader == 0) {
    setReadGateHook([&] {
      raiseFlag(dir / "inside");
      waitForFlag(dir / "go", 30s);
    });
    Connection connection(folder);
    std::string first;
    readShowsTheDeadCommit(connection, first);
    _exit(first.starts_with("Rândul 1 ") ? 0 : 1);  // the state before the commit, whole
  }
  ASSERT_TRUE(waitForFlag(dir / "inside", 20s));
  std::atomic<bool> committed = false;
  std::thread writer([&] {
    Connection connection(folder);
    run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='dupa' WHERE IDLOG=1");
    committed = true;
  });
  std::this_thread::sleep_for(400ms);
  EXPECT_FALSE(committed.load()) << "the commit wrote the table while a reader was reading it";
  raiseFlag(dir / "go");
  writer.join();
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader saw part of the commit";
  EXPECT_TRUE(committed.load());
}

}  // namespace
}  // namespace zav::db
