// A writer that dies in the middle of a commit leaves a hot journal; the next open puts the tables
// back byte for byte. A live writer's journal is left alone.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "Journal.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::appendRows;
using test::fileBytes;
using test::runAndKillDuringCommit;

/// Sets the commit hook for the life of the object.
class CommitHook {
 public:
  explicit CommitHook(std::function<void(int)> hook) { setCommitProgressHook(std::move(hook)); }
  ~CommitHook() { setCommitProgressHook(nullptr); }
};

void changeManyPages(Connection& connection, const std::string& name) {
  DbfTable& table = connection.writeTable(name);
  for (std::uint32_t r = 0; r < table.recordCount(); r += 7) table.setValue(r, 3, Value("schimbat"));
  for (int i = 0; i < 40; ++i) table.setValue(table.appendRecord(), 3, Value("adaugat"));
}

class JournalTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    Connection connection(dir.path());
    connection.createTable("Log.dbf", test::sampleFields());
    connection.createTable("Acte.dbf", test::sampleFields());
    appendRows(connection, "Log.dbf", 400);
    appendRows(connection, "Acte.dbf", 100);
    logBefore = fileBytes(dir / "Log.dbf");
    acteBefore = fileBytes(dir / "Acte.dbf");
  }

  /// A child changes both tables in one transaction and dies while committing them.
  bool killDuringCommitOfBothTables() {
    return runAndKillDuringCommit(GetParam(), [&] {
      Connection connection(dir.path());
      connection.startTransaction();
      changeManyPages(connection, "Acte.dbf");
      changeManyPages(connection, "Log.dbf");
      connection.commit();
    });
  }

  zav::test::TempDir dir;
  std::string logBefore, acteBefore;
};

TEST_P(JournalTest, KilledWriterOfOneTableIsRolledBackAtTheNextOpen) {
  ASSERT_TRUE(runAndKillDuringCommit(GetParam(), [&] {
    Connection connection(dir.path());
    Connection::StatementScope scope(connection);
    changeManyPages(connection, "Log.dbf");
    scope.commit();
  }));
  ASSERT_TRUE(std::filesystem::exists(journalPathFor(dir / "Log.dbf")));
  Connection next(dir.path());
  auto table = next.readTable("Log.dbf");
  EXPECT_EQ(table->recordCount(), 400u);
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), logBefore);
  EXPECT_FALSE(std::filesystem::exists(journalPathFor(dir / "Log.dbf")));
}

// A commit writes its journal over the one the commit before left, which held more entries: when
// it is killed, only its own saved pages are put back, none of the earlier commit's. The earlier
// commit journaled three one-page runs (the header's page, and the pages of rows 100 and 200,
// apart from it and from each other); the killed one journals the header's page alone, so its
// entry takes exactly the place of the first, and the two stale entries after it lie where a
// second and third entry of its own would: only their checksums, made for the earlier commit,
// tell that they are not its own.
TEST_P(JournalTest, AJournalTakenOverFromALargerCommitPutsBackOnlyItsOwnPages) {
  // Rows of 151 bytes after a header of 261: row 100 lies on page 3, row 200 on page 7.
  const std::filesystem::path journal = journalPathFor(dir / "Log.dbf");
  {
    Connection connection(dir.path());
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("Log.dbf");
    table.setValue(100, 3, Value("schimbat"));
    table.setValue(200, 3, Value("schimbat"));
    scope.commit();
  }
  constexpr std::size_t kHeaderBytes = 8 + 8 + 8 + 4 + 8, kEntryBytes = 8 + 4 + DbfFile::kPageSize + 8;
  ASSERT_EQ(std::filesystem::file_size(journal), kHeaderBytes + 3 * kEntryBytes)
      << "the earlier commit journals three one-page runs";
  const std::string afterFirst = fileBytes(dir / "Log.dbf");
  ASSERT_TRUE(runAndKillDuringCommit(std::min(GetParam(), 1), [&] {
    Connection connection(dir.path());
    Connection::StatementScope scope(connection);
    connection.writeTable("Log.dbf").setValue(1, 2, Value("23:59"));  // on the header's page
    scope.commit();
  }));
  ASSERT_EQ(std::filesystem::file_size(journal), kHeaderBytes + 3 * kEntryBytes) << "the journal was taken over";
  Connection next(dir.path());
  next.readTable("Log.dbf");
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), afterFirst);
}

TEST_P(JournalTest, KilledWriterOfTwoTablesLeavesBothAsBefore) {
  ASSERT_TRUE(killDuringCommitOfBothTables());
  Connection next(dir.path());
  next.lockTable("Log.dbf");  // a writer recovers too
  next.readTable("Acte.dbf");
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), logBefore);
  EXPECT_EQ(fileBytes(dir / "Acte.dbf"), acteBefore);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(test::journalFile(entry.path())) << entry.path();
  }
}

TEST_P(JournalTest, AFolderMovedAfterTheCrashIsStillPutBack) {
  ASSERT_TRUE(killDuringCommitOfBothTables());
  zav::test::TempDir elsewhere;
  const auto moved = elsewhere / "Data";
  std::filesystem::rename(dir.path(), moved);
  Connection next(moved);
  next.readTable("Log.dbf");
  next.readTable("Acte.dbf");
  EXPECT_EQ(fileBytes(moved / "Log.dbf"), logBefore);
  EXPECT_EQ(fileBytes(moved / "Acte.dbf"), acteBefore);
  std::filesystem::create_directory(dir.path());  // for the fixture's clean-up
}

/// The master journals in the folder.
std::vector<std::filesystem::path> masterJournals(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".mjournal") found.push_back(entry.path());
  }
  return found;
}

TEST_P(JournalTest, AReaderThatCannotWriteRefusesAHalfWrittenTableUntilTheOwnerPutsItBack) {
  ASSERT_TRUE(killDuringCommitOfBothTables());
  // The reader: as root, a child that becomes "nobody"; otherwise the tables are made read-only.
  const bool root = ::geteuid() == 0;
  if (!root) {
    for (const char* name : {"Log.dbf", "Acte.dbf"}) std::filesystem::permissions(dir / name, std::filesystem::perms(0444));
  }
  test::expectReadRefusedToAnotherUser(dir.path(), "Log.dbf", {"\"Log.dbf\" a ramas nefinalizat", "acces interzis"});
  EXPECT_TRUE(std::filesystem::exists(journalPathFor(dir / "Log.dbf")));
  if (!root) {
    for (const char* name : {"Log.dbf", "Acte.dbf"}) std::filesystem::permissions(dir / name, std::filesystem::perms(0644));
  }

  Connection owner(dir.path());
  EXPECT_EQ(owner.readTable("Log.dbf")->recordCount(), 400u);
  EXPECT_EQ(owner.readTable("Acte.dbf")->recordCount(), 100u);
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), logBefore);
  EXPECT_EQ(fileBytes(dir / "Acte.dbf"), acteBefore);
  EXPECT_TRUE(masterJournals(dir.path()).empty());
}

TEST_P(JournalTest, OpeningTheFolderForWritingRemovesAMasterJournalNoTableNeeds) {
  // Killed with the master on disk and no table journal yet, or with the table journals too.
  ASSERT_TRUE(runAndKillDuringCommit(-1, [&] {
    Connection connection(dir.path());
    connection.startTransaction();
    changeManyPages(connection, "Acte.dbf");
    changeManyPages(connection, "Log.dbf");
    connection.commit();
  }));
  ASSERT_EQ(masterJournals(dir.path()).size(), 1u);
  ASSERT_TRUE(killDuringCommitOfBothTables());
  ASSERT_EQ(masterJournals(dir.path()).size(), 2u);
  {
    ExclusiveLockFile folderLock(dir / "ZAV4.scriere.lock");
    EXPECT_EQ(masterJournals(dir.path()).size(), 1u) << "the master of the hot journals stays";
  }
  Connection next(dir.path());
  next.readTable("Log.dbf");
  next.readTable("Acte.dbf");
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), logBefore);
  EXPECT_EQ(fileBytes(dir / "Acte.dbf"), acteBefore);
  EXPECT_TRUE(masterJournals(dir.path()).empty());
}

TEST(OrphanMasterJournalTest, TheMasterOfACommitInProgressIsKept) {
  zav::test::TempDir dir;
  Connection writer(dir.path());
  writer.createTable("Log.dbf", test::sampleFields());
  writer.createTable("Acte.dbf", test::sampleFields());
  appendRows(writer, "Log.dbf", 20);
  bool checked = false;
  {
    CommitHook hook([&](int stage) {
      if (stage != -1) return;
      ExclusiveLockFile folderLock(dir / "ZAV4.scriere.lock");
      EXPECT_EQ(masterJournals(dir.path()).size(), 1u);
      checked = true;
    });
    writer.startTransaction();
    changeManyPages(writer, "Acte.dbf");
    changeManyPages(writer, "Log.dbf");
    writer.commit();
  }
  EXPECT_TRUE(checked);
  EXPECT_TRUE(masterJournals(dir.path()).empty());
  EXPECT_EQ(Connection(dir.path()).readTable("Log.dbf")->recordCount(), 60u);
}

// 0: journals on disk, no table page written yet; then torn table writes.
INSTANTIATE_TEST_SUITE_P(PagesWrittenBeforeTheKill, JournalTest, ::testing::Values(0, 1, 3, 12));

TEST(JournalLiveWriterTest, JournalOfALiveWriterIsNotRolledBack) {
  zav::test::TempDir dir;
  Connection writer(dir.path());
  writer.createTable("Log.dbf", test::sampleFields());
  appendRows(writer, "Log.dbf", 200);
  bool checked = false;
  {
    // With its journal on disk and before it writes the table, a reader reads the table whole.
    CommitHook hook([&](int pages) {
      if (pages != 0) return;
      ASSERT_TRUE(std::filesystem::exists(journalPathFor(dir / "Log.dbf")));
      Connection reader(dir.path());
      EXPECT_EQ(reader.readTable("Log.dbf")->value(0, 3), Value("Rândul 1 șțăîâ"));
      EXPECT_TRUE(std::filesystem::exists(journalPathFor(dir / "Log.dbf")));
      checked = true;
    });
    Connection::StatementScope scope(writer);
    changeManyPages(writer, "Log.dbf");
    scope.commit();
  }
  EXPECT_TRUE(checked);
  Connection reader(dir.path());
  EXPECT_EQ(reader.readTable("Log.dbf")->recordCount(), 240u);
  EXPECT_EQ(reader.readTable("Log.dbf")->value(0, 3), Value("schimbat"));
}

TEST(JournalLiveWriterTest, AReaderWaitsWhileACommitWritesTheTable) {
  zav::test::TempDir dir;
  Connection writer(dir.path());
  writer.createTable("Log.dbf", test::sampleFields());
  appendRows(writer, "Log.dbf", 200);
  std::thread reader;
  std::atomic<bool> readerDone = false;
  Value seen;
  {
    CommitHook hook([&](int pages) {
      if (pages != 2) return;
      reader = std::thread([&] {
        Connection connection(dir.path());
        seen = connection.readTable("Log.dbf")->value(0, 3);
        readerDone = true;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(readerDone) << "a reader went in while the commit wrote the table";
    });
    Connection::StatementScope scope(writer);
    changeManyPages(writer, "Log.dbf");
    scope.commit();
  }
  ASSERT_TRUE(reader.joinable());
  reader.join();
  EXPECT_EQ(seen, Value("schimbat"));
}

TEST(JournalLiveWriterTest, IncompleteJournalIsIgnoredAndTheTableLeftAlone) {
  zav::test::TempDir dir;
  Connection connection(dir.path());
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 5);
  const std::string before = fileBytes(dir / "Log.dbf");
  test::writeBytes(journalPathFor(dir / "Log.dbf"), "ZAV4JR");  // torn before its header was whole
  EXPECT_EQ(connection.readTable("Log.dbf")->recordCount(), 5u);
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), before);
  connection.lockTable("Log.dbf");
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), before);
  appendRows(connection, "Log.dbf", 1);  // the next commit takes the file over and ends it
  EXPECT_EQ(Connection(dir.path()).readTable("Log.dbf")->recordCount(), 6u);
  EXPECT_FALSE(test::journalFile(journalPathFor(dir / "Log.dbf")));
}

}  // namespace
}  // namespace zav::db
