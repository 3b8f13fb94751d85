// The moments around a writer killed in the middle of a commit: readers that come while another
// process puts the table back, a journal the reader may not open, a reader paused inside its read
// while a commit starts, and another program's change to a row in the same second as our commit.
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

/// Where the text of row `row` (from 1) of the log table lies in the file's bytes: after the
/// deleted flag, IDLOG, DATAL and ORA.
std::size_t textOffset(const std::string& file, int row) {
  const auto headerLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
  const auto recordLength = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
  return headerLength + (row - 1) * recordLength + 1 + 10 + 8 + 12;
}

constexpr const char* kForeignText = "schimbat de alt program";

/// Another program: writes kForeignText over the text of row `row` (from 1) in place, the header
/// left alone.
void writeAsAnotherProgram(const fs::path& folder, int row) {
  const std::size_t at = textOffset(fileBytes(folder / "Log.dbf"), row);
  std::string text = kForeignText;
  text.resize(120, ' ');
  int fd = ::open((folder / "Log.dbf").c_str(), O_WRONLY);
  if (::pwrite(fd, text.data(), text.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("pwrite");
  }
  ::close(fd);
}

/// Sleeps until just after the next second begins.
void sleepIntoTheNextSecond() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::this_thread::sleep_for(1s - (now % 1s) + 20ms);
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

/// Commits a row, lets "another program" change another row of the same page in place within the
/// same second, then commits a third row of that page.
void sameSecondRole(const fs::path& folder) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Begin early in a second, so that all three changes fall within it.
    sleepIntoTheNextSecond();
    const auto start = std::chrono::system_clock::now();
    Connection connection(folder);
    run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 1' WHERE IDLOG=2");
    writeAsAnotherProgram(folder, 5);
    run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 2' WHERE IDLOG=9");
    const auto seconds = [](auto t) { return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()); };
    if (seconds(std::chrono::system_clock::now()) == seconds(start)) return;
    // Slower than a second: put the rows back and try again.
    run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='x' WHERE IDLOG=2 OR IDLOG=5 OR IDLOG=9");
  }
  throw std::runtime_error("never within one second");
}

/// Commits a row, lets "another program" change a row on a page far from it within the same
/// second, then reads once that second is over: the change must show.
void laterReaderRole(const fs::path& folder) {
  sleepIntoTheNextSecond();
  Connection connection(folder);
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=2");
  connection.readTable("Log.dbf");
  writeAsAnotherProgram(folder, 250);
  connection.readTable("Log.dbf");  // within the second: may still be the table as committed
  std::this_thread::sleep_for(2500ms);
  const Value seen = connection.readTable("Log.dbf")->value(249, 3);
  if (seen.asText() != kForeignText) {
    std::printf("once the second was over the reader still read \"%s\"\n", seen.asText().c_str());
    throw std::runtime_error("stale");
  }
}

bool runRoleFromEnvironment() {
  const std::string role = environment("ZAV4_TEST_ROLE");
  if (role.empty()) return false;
  const fs::path folder = environment("ZAV4_TEST_FOLDER");
  if (role == "recoverer") recovererRole(folder);
  if (role == "reader") readerRole(folder);
  if (role == "same-second") sameSecondRole(folder);
  if (role == "later-reader") laterReaderRole(folder);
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

// --- another program's change in the same second as our commit ---

/// The text of row `row` (from 1) of the log table, read from the file's bytes.
std::string rawText(const std::string& file, int row) {
  std::string text = file.substr(textOffset(file, row), 120);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ForeignChange, AnotherProgramsChangeInTheSameSecondIsNotOverwrittenByOurNextCommit) {
  if (runRoleFromEnvironment()) return;
  zav::test::TempDir dir;
  {
    Connection connection(dir.path());
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", 20);
  }
  auto child = startRole("same-second", dir.path(), true);
  ASSERT_TRUE(child->succeeded()) << child->output();
  const std::string file = fileBytes(dir / "Log.dbf");
  EXPECT_EQ(rawText(file, 2), "al nostru 1");
  EXPECT_EQ(rawText(file, 5), "schimbat de alt program") << "our commit wrote back bytes it did not read";
  EXPECT_EQ(rawText(file, 9), "al nostru 2");
  Connection reader(dir.path());
  ResultSet result = SqlExecutor(reader).select(parseSql("SELECT ACTIUNE FROM \"Log.dbf\" WHERE IDLOG=5"), {});
  ASSERT_EQ(result.rowCount(), 1u);
  EXPECT_EQ(result.value(0, 0).asText(), "schimbat de alt program");
}

TEST(ForeignChange, AReaderSeesAnotherProgramsChangeOnceTheSecondOfOurCommitIsOver) {
  if (runRoleFromEnvironment()) return;
  zav::test::TempDir dir;
  {
    Connection connection(dir.path());
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", kRows);
  }
  auto child = startRole("later-reader", dir.path(), true);
  EXPECT_TRUE(child->succeeded()) << child->output();
}

}  // namespace
}  // namespace zav::db
