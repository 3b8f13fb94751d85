// A table is read as far as queries need it (the columns they compare and sort, the rows they
// return), and after another process's commit only the pages that commit changed are read again:
// queries give exactly what a table read whole gives, and writes reach the file unchanged.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ChangeRecord.h"
#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TableCache.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::appendRows;
using test::inAnotherProcess;
using test::fileBytes;

/// Every row of a result as one line of texts.
std::string resultText(const ResultSet& result) {
  // Cells are joined with "|" and rows end in "\n", so two rows of IDLOG and ACTIUNE read
  // "1|a\n2|b\n"; comparing these texts checks values and row order at once.
  std::string text;
  for (std::size_t row = 0; row < result.rowCount(); ++row) {
    for (std::size_t column = 0; column < result.columns().size(); ++column) {
      text += (column ? "|" : "") + result.value(row, static_cast<int>(column)).asText();
    }
    text += "\n";
  }
  return text;
}

// Sets column 3 of one record in Log.dbf as a statement of its own; calling commit on the scope
// before it ends is what commits the text.
void commitText(Connection& connection, std::uint32_t record, const std::string& text) {
  Connection::StatementScope scope(connection);
  connection.writeTable("Log.dbf").setValue(record, 3, Value(text));
  scope.commit();
}

// 151-byte rows: 3,000 of them fill three blocks of rows.
class TableReadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever an earlier test in this process left cached before Log.dbf is made anew.
    forgetCachedTables();
    connection.createTable("Log.dbf", test::sampleFields());
    appendRows(connection, "Log.dbf", 3000);
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("Log.dbf");
    // Every seventh row gets ORA, empty when r % 3 is 0 and "10:00" otherwise (r 0 empty, 7
    // "10:00", 21 empty); every eleventh row from 5 is deleted (5, 16, 27, ...), so queries meet
    // blank values and deleted rows.
    for (std::uint32_t r = 0; r < 3000; r += 7) table.setValue(r, 2, Value(r % 3 ? "10:00" : ""));
    for (std::uint32_t r = 5; r < 3000; r += 11) table.markDeleted(r);
    scope.commit();
  }
  void TearDown() override {
    // The limit is set for the whole process, so putting it back to 0 here undoes the 1 some tests
    // set, even when their checks failed.
    DbfFile::setWholeRowsLimit(0);
    forgetCachedTables();
  }

  std::string run(const std::string& sql, const SqlParameters& parameters = {}) {
    return resultText(SqlExecutor(connection).select(parseSql(sql), parameters));
  }

  zav::test::TempDir dir;
  // Declared after dir, so the folder exists when the connection is built from its path.
  Connection connection{dir.path()};
};

TEST_F(TableReadingTest, QueriesOnATableReadInPartGiveWhatTheWholeTableGives) {
  const std::vector<std::string> statements = {
      "SELECT * FROM Log WHERE IDLOG=2500 OR IDLOG=17",
      "SELECT IDLOG, ACTIUNE FROM Log WHERE ORA='10:00' AND IDLOG>2900 ORDER BY ACTIUNE DESC",
      "SELECT * FROM Log WHERE ORA IS NULL AND NOT (IDLOG<2990) ORDER BY DATAL, IDLOG DESC",
      "SELECT MAX(ACTIUNE) AS M, COUNT(*) AS N FROM Log WHERE DATAL>'01.06.2024'",
      "SELECT MAX(IDLOG) AS M FROM Log",
      "SELECT IDLOG FROM Log ORDER BY ORA DESC, IDLOG",
  };
  // The first pass runs with the limit SetUp left and records the expected texts; the limit of 1
  // and an empty cache then make the second pass read the table in part.
  std::vector<std::string> whole;
  for (const auto& sql : statements) whole.push_back(run(sql));
  DbfFile::setWholeRowsLimit(1);
  forgetCachedTables();
  for (std::size_t i = 0; i < statements.size(); ++i) EXPECT_EQ(run(statements[i]), whole[i]) << statements[i];
  // Queries alone leave the table partial; readTable loads every row, which complete() then shows.
  EXPECT_FALSE(connection.viewTable("Log").table().complete()) << "the table was read whole";
  EXPECT_EQ(connection.readTable("Log")->recordCount(), 3000u);
  EXPECT_TRUE(connection.viewTable("Log").table().complete()) << "readTable reads every row";
}

TEST_F(TableReadingTest, AWriterOnATableReadInPartWritesExactlyWhatItChanged) {
  DbfFile::setWholeRowsLimit(1);
  forgetCachedTables();
  run("SELECT IDLOG FROM Log WHERE IDLOG=3");  // the readers hold only some columns
  // A second connection on the same folder writes while the fixture's connection holds the partial
  // table.
  Connection writer(dir.path());
  writer.startTransaction();
  SqlExecutor executor(writer);
  // IDLOG 2999 and 1 both match, hence 2; the delete and the insert each count 1.
  EXPECT_EQ(executor.execute(parseSql("UPDATE Log SET ACTIUNE='schimbat' WHERE IDLOG=2999 OR IDLOG=1"), {}), 2);
  EXPECT_EQ(executor.execute(parseSql("DELETE FROM Log WHERE IDLOG=1500"), {}), 1);
  EXPECT_EQ(executor.execute(parseSql("INSERT INTO Log (IDLOG, ACTIUNE) VALUES (9000, 'nou')"), {}), 1);
  // Inside its open transaction the writer reads its own changes: 2999 changed, 3000 as appendRows
  // wrote it, and the new 9000.
  EXPECT_EQ(resultText(executor.select(parseSql("SELECT ACTIUNE FROM Log WHERE IDLOG>=2999"), {})),
            "schimbat\nRândul 3000 șțăîâ\nnou\n");
  writer.commit();
  const std::string onDisk = fileBytes(dir / "Log.dbf");
  // A fresh whole load of the committed file must give back its bytes exactly.
  EXPECT_EQ(DbfFile::load(dir / "Log.dbf")->bytes(), onDisk);
  EXPECT_EQ(run("SELECT IDLOG, ACTIUNE FROM Log WHERE IDLOG=1 OR IDLOG=1500 OR IDLOG>=2999"),
            "1|schimbat\n2999|schimbat\n3000|Rândul 3000 șțăîâ\n9000|nou\n");
  EXPECT_EQ(std::dynamic_pointer_cast<const DbfFile>(connection.readTable("Log"))->bytes(), onDisk);
}

TEST_F(TableReadingTest, AfterAnotherProcesssCommitOnlyTheChangedRowsAreReadAgain) {
  auto before = std::dynamic_pointer_cast<const DbfFile>(connection.readTable("Log"));
  // The table was read whole; the address of record 5's data marks the block of rows it lives in.
  const char* firstBlock = before->recordData(5);
  // Record 2500 lies past the first block, since 3,000 rows make three blocks.
  inAnotherProcess([&] {
    Connection other(dir.path());
    commitText(other, 2500, "al altuia");
    appendRows(other, "Log.dbf", 30);
  });
  auto after = std::dynamic_pointer_cast<const DbfFile>(connection.readTable("Log"));
  // The same address means the first block was kept, not read again.
  EXPECT_EQ(after->recordData(5), firstBlock) << "an unchanged block was read again";
  EXPECT_EQ(after->value(2500, 3), Value("al altuia"));
  EXPECT_EQ(after->recordCount(), 3030u);
  EXPECT_EQ(after->bytes(), fileBytes(dir / "Log.dbf"));
  EXPECT_EQ(before->value(2500, 3), Value("Rândul 2501 șțăîâ")) << "a table already handed out does not change";
}

TEST_F(TableReadingTest, ColumnsReadInPartFollowAnotherProcesssCommits) {
  DbfFile::setWholeRowsLimit(1);
  forgetCachedTables();
  // With the limit at 1 only the needed columns are read; no row has ACTIUNE 'x' yet, so only
  // IDLOG 2 matches.
  EXPECT_EQ(run("SELECT IDLOG FROM Log WHERE ACTIUNE='x' OR IDLOG=2"), "2\n");
  inAnotherProcess([&] {
    Connection other(dir.path());
    commitText(other, 2701, "x");
    appendRows(other, "Log.dbf", 2);
  });
  // Record 2701 carries IDLOG 2702 and now matches; the trailing 2 is a row the other process
  // appended, so the partial columns took in both.
  EXPECT_EQ(run("SELECT IDLOG FROM Log WHERE ACTIUNE='x' OR IDLOG=2"), "2\n2702\n2\n");
  EXPECT_FALSE(connection.viewTable("Log").table().complete());
}

TEST_F(TableReadingTest, WhenTheRecordOfCommitsCannotTellTheTableIsReadAnew) {
  struct Case {
    const char* name;
    std::function<void(Connection&)> change;
    const char* sql;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"record removed", [&](Connection& other) {
         commitText(other, 3, "fara inregistrare");
         // The commit is made and its record then removed, so nothing tells which pages changed.
         std::filesystem::remove(changeRecordPathFor(dir / "Log.dbf"));
       }, "SELECT ACTIUNE FROM Log WHERE IDLOG=4", "fara inregistrare\n"},
      {"columns added", [&](Connection& other) {
         other.addColumn("Log.dbf", test::charField("NOU", 4));
         commitText(other, 6, "cu camp nou");
       }, "SELECT ACTIUNE, NOU FROM Log WHERE IDLOG=7", "cu camp nou|\n"},
      {"another program wrote", [&](Connection&) {
         std::string bytes = fileBytes(dir / "Log.dbf");
         // Nine bytes are overwritten by nine, so the file keeps its size and no commit is
         // recorded.
         bytes.replace(bytes.find("R\xE2ndul 9 "), 9, "Altcineva");
         test::writeBytes(dir / "Log.dbf", bytes);  // the counter stays: only the times tell
       }, "SELECT ACTIUNE FROM Log WHERE IDLOG=9", "Altcinevașțăîâ\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first brings the current file into the cache, so the next query must notice the
    // change.
    run("SELECT IDLOG FROM Log WHERE IDLOG=4");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the file's times move
    inAnotherProcess([&] {
      Connection other(dir.path());
      c.change(other);
    });
    EXPECT_EQ(run(c.sql), c.expected);
    EXPECT_EQ(std::dynamic_pointer_cast<const DbfFile>(connection.readTable("Log"))->bytes(), fileBytes(dir / "Log.dbf"));
  }
}

}  // namespace
}  // namespace zav::db

