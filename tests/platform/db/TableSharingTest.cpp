// Readers and writers share a table's rows in memory: a writer changes its own copy, a commit
// hands the table as written to this process's readers, and a change by another process is read
// from the file again.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::appendRows;
using test::fileBytes;

/// The table as this process holds it, byte for byte.
std::string bytesHeld(Connection& connection, const std::string& name) {
  // readTable gives the shared table; the cast to DbfFile reaches its bytes().
  auto table = std::dynamic_pointer_cast<const DbfFile>(connection.readTable(name));
  return table->bytes();
}

class TableSharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writer.createTable("Log.dbf", test::sampleFields());
    // 151-byte rows: 1,500 of them fill more than one block of rows.
    appendRows(writer, "Log.dbf", 1500);
  }

  void commitText(Connection& connection, std::uint32_t record, const std::string& text) {
    Connection::StatementScope scope(connection);
    connection.writeTable("Log.dbf").setValue(record, 3, Value(text));
    scope.commit();
  }

  zav::test::TempDir dir;
  Connection writer{dir.path()};
  Connection reader{dir.path()};
};

TEST_F(TableSharingTest, AReaderSeesThisProcesssCommitAtOnceWithoutReadingTheFileAgain) {
  auto before = reader.readTable("Log.dbf");
  commitText(writer, 1200, "schimbat");
  // The commit hands the written table to the reader; the next readTable must give the same
  // object, not a new read.
  auto first = reader.readTable("Log.dbf");
  EXPECT_EQ(first->value(1200, 3), Value("schimbat"));
  EXPECT_EQ(reader.readTable("Log.dbf").get(), first.get()) << "the committed table is shared";
  EXPECT_EQ(before->value(1200, 3), Value("Rândul 1201 șțăîâ")) << "a table handed out earlier stays";
  EXPECT_EQ(bytesHeld(reader, "Log.dbf"), fileBytes(dir / "Log.dbf"));
}

TEST_F(TableSharingTest, AChangeByAnotherProcessWithinTheSameSecondIsSeen) {
  commitText(writer, 7, "al nostru");
  // The reader now holds the table this process committed.
  EXPECT_EQ(reader.readTable("Log.dbf")->value(7, 3), Value("al nostru"));
  test::inAnotherProcess([&] {
    Connection other(dir.path());
    commitText(other, 7, "al altuia");  // same length: the file keeps its size
  });
  // The other process's write comes right after and leaves the size as it was, yet must be read.
  EXPECT_EQ(reader.readTable("Log.dbf")->value(7, 3), Value("al altuia"));
  EXPECT_EQ(bytesHeld(reader, "Log.dbf"), fileBytes(dir / "Log.dbf"));
}

TEST_F(TableSharingTest, UpdatesInsertsAndDeletesInOneTransactionReachTheFileAndTheReaders) {
  auto before = reader.readTable("Log.dbf");
  writer.startTransaction();
  DbfTable& table = writer.writeTable("Log.dbf");
  // 1023 and 1024 are changed side by side, across a block edge as their texts say.
  table.setValue(1023, 3, Value("ultimul din bloc"));
  table.setValue(1024, 3, Value("primul din bloc"));
  table.markDeleted(3);
  // Thirty appends give records 1500 to 1529, column 0 set to 5000 + i; 1501 is then changed after
  // being appended.
  for (int i = 0; i < 30; ++i) table.setValue(table.appendRecord(), 0, Value(5000 + i));
  table.setValue(1501, 3, Value("rand nou schimbat"));
  try {
    Connection::StatementScope scope(writer);  // a failed statement: undone alone
    table.setValue(1024, 3, Value("nu ramane"));
    table.appendRecord();
    // A text too long for ORA makes setValue throw, so the scope ends uncommitted and its change
    // to 1024 and its append are undone, as the counts below show.
    table.setValue(1530, 2, Value("prea lung pentru ora"));
    scope.commit();
  } catch (const DbError&) {
  }
  // 1500 + 30 = 1530: the failed statement's row is gone.
  EXPECT_EQ(writer.readTable("Log.dbf")->recordCount(), 1530u);
  EXPECT_EQ(before->recordCount(), 1500u) << "the readers' table is not the writer's";
  writer.commit();

  auto after = reader.readTable("Log.dbf");
  ASSERT_EQ(after->recordCount(), 1530u);
  EXPECT_EQ(after->value(1023, 3), Value("ultimul din bloc"));
  EXPECT_EQ(after->value(1024, 3), Value("primul din bloc"));
  EXPECT_TRUE(after->isDeleted(3));
  // The thirtieth append: 5000 + 29.
  EXPECT_EQ(after->value(1529, 0), Value(5029));
  EXPECT_EQ(after->value(1501, 3), Value("rand nou schimbat"));
  EXPECT_FALSE(before->isDeleted(3));
  EXPECT_EQ(bytesHeld(reader, "Log.dbf"), fileBytes(dir / "Log.dbf"));
  // A fresh load of the written file gives back its bytes exactly.
  auto fromDisk = DbfFile::load(dir / "Log.dbf");
  EXPECT_EQ(fromDisk->bytes(), fileBytes(dir / "Log.dbf"));
}

TEST_F(TableSharingTest, RollbackAfterAppendsLeavesFileAndReadersAsBefore) {
  const std::string before = fileBytes(dir / "Log.dbf");
  auto held = reader.readTable("Log.dbf");
  writer.startTransaction();
  DbfTable& table = writer.writeTable("Log.dbf");
  table.setValue(0, 3, Value("schimbat"));
  // 600 appends take the table to 2100 rows, so record 1800 is one of them.
  for (int i = 0; i < 600; ++i) table.setValue(table.appendRecord(), 3, Value("adaugat"));
  table.markDeleted(1800);
  // Rollback must undo the appends and changes both on disk and in what the reader gets.
  writer.rollback();
  EXPECT_EQ(fileBytes(dir / "Log.dbf"), before);
  EXPECT_EQ(bytesHeld(reader, "Log.dbf"), before);
  EXPECT_EQ(held->value(0, 3), Value("Rândul 1 șțăîâ"));
}

TEST_F(TableSharingTest, AnUndoneStatementPutsBackTheRowsItAppendedAcrossBlocks) {
  writer.startTransaction();
  DbfTable& table = writer.writeTable("Log.dbf");
  table.setValue(10, 3, Value("pastrat"));
  // writeTable gives a DbfTable&; the cast reaches bytes(), and the ASSERT stops the test if it is
  // no DbfFile.
  auto* file = dynamic_cast<DbfFile*>(&table);
  ASSERT_NE(file, nullptr);
  // The bytes after the one change outside the statement: what undoing the statement must return
  // to.
  const std::string kept = file->bytes();
  try {
    Connection::StatementScope scope(writer);
    for (int i = 0; i < 700; ++i) table.setValue(table.appendRecord(), 3, Value("adaugat"));
    table.setValue(1499, 3, Value("schimbat"));
    table.markDeleted(1100);
    // Leaving the scope by an exception, without commit, undoes the 700 appends, the change and
    // the deletion.
    throw DbError("esuat");
  } catch (const DbError&) {
  }
  EXPECT_EQ(file->bytes(), kept);
  writer.commit();
  // All but the header's date and commit counter.
  auto unstamped = [](std::string bytes) {
    // replace(pos, n, n, '\0') overwrites in place, keeping the length.
    bytes.replace(1, 3, 3, '\0');
    bytes.replace(16, 8, 8, '\0');
    return bytes;
  };
  EXPECT_TRUE(unstamped(fileBytes(dir / "Log.dbf")) == unstamped(kept));
  // None of the 700 appended rows reached the file.
  EXPECT_EQ(reader.readTable("Log.dbf")->recordCount(), 1500u);
}

TEST(TableSharing, ReadingAFileShortenedToLessThanItsHeaderSaysIsRefused) {
  zav::test::TempDir dir;
  Connection connection(dir.path());
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 40);
  std::string bytes = fileBytes(dir / "Log.dbf");
  // Forty rows of 151 bytes lose 200 bytes, so the header counts more rows than the file holds.
  test::writeBytes(dir / "Cut.dbf", bytes.substr(0, bytes.size() - 200));
  EXPECT_THROW(DbfFile::load(dir / "Cut.dbf"), DbError);
}

}  // namespace
}  // namespace zav::db
