// Another dBase program writes a table in place, taking none of our locks, while a writer of ours
// holds it: on a page our commit writes and on one it does not, on a table held whole and on one
// read in part (over the column threshold), before a pack or an ALTER; rows it appends and fields
// it changes meanwhile refuse our commit. Where file times come in whole seconds (or in steps of
// two), the other processes of ours see such a change too. The processes with coarse times are
// this test binary started again in a role (see TestChild) with the file-system shim.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TableCache.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::fileBytes;
using test::kForeignText;
using test::rawText;
using test::sleepIntoTheNextSecond;
using test::writeAsAnotherProgram;
using zav::test::environment;
using zav::test::TestChild;

// Rows of the log table (151 bytes, 27 to a page; the header fills the first 261 bytes): row 50
// lies on page 1, rows 100 and 102 on page 3, row 200 on page 7. Our transactions change rows 50
// and 100, so a commit writes pages 0, 1 and 3, and not page 7.
constexpr int kSmallRows = 300;
// Over the column threshold when DbfFile::setWholeRowsLimit(1): a query keeps the columns it
// reads, not the rows; three blocks of rows.
constexpr int kLargeRows = 3000;

long run(Connection& connection, const std::string& sql) {
  return SqlExecutor(connection).execute(parseSql(sql), {});
}

/// The first column of every row of the result, as texts.
std::vector<std::string> column(Connection& connection, const std::string& sql) {
  ResultSet result = SqlExecutor(connection).select(parseSql(sql), {});
  std::vector<std::string> values;
  for (std::size_t row = 0; row < result.rowCount(); ++row) values.push_back(result.value(row, 0).asText());
  return values;
}

std::string textOfRow(Connection& connection, int row) {
  auto values = column(connection, "SELECT ACTIUNE FROM \"Log.dbf\" WHERE IDLOG=" + std::to_string(row));
  return values.size() == 1 ? values[0] : "(" + std::to_string(values.size()) + " rows)";
}

void createLog(const fs::path& folder, int rows) {
  Connection connection(folder);
  connection.createTable("Log.dbf", test::sampleFields());
  test::appendRows(connection, "Log.dbf", rows);
}

/// Another program appends a row to `Log.dbf`: the row over the end-of-file mark, the mark after
/// it, the header's row count moved on.
void appendAsAnotherProgram(const fs::path& folder) {
  const fs::path file = folder / "Log.dbf";
  const std::string bytes = fileBytes(file);
  const std::uint32_t count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8 |
                              static_cast<unsigned char>(bytes[6]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[7])) << 24;
  std::string row(151, ' ');
  row.replace(1, 10, "      9999");
  row.replace(31, 12, "rand strain ");
  test::writeInPlace(file, bytes.size() - 1, row + '\x1A');
  const std::uint32_t more = count + 1;
  test::writeInPlace(file, 4, std::string{static_cast<char>(more), static_cast<char>(more >> 8),
                                          static_cast<char>(more >> 16), static_cast<char>(more >> 24)});
}

class ForeignWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { forgetCachedTables(); }
  void TearDown() override {
    DbfFile::setWholeRowsLimit(0);
    forgetCachedTables();
  }

  /// The table as this process holds it (every row read in) against the file.
  void expectHeldAsInFile() {
    Connection connection(dir.path());
    auto held = std::dynamic_pointer_cast<const DbfFile>(connection.readTable("Log.dbf"));
    EXPECT_TRUE(held->bytes() == fileBytes(dir / "Log.dbf")) << "the table held is not the file";
  }

  zav::test::TempDir dir;
};

// --- another program's in-place change during our transaction, taken in ---

struct InPlaceCase {
  const char* name;
  bool large;       // over the column threshold
  int ourRow;       // changed after the other program's change, with `firstRow` before it
  int foreignRow;   // on our row's page, which our commit writes, or on a page it does not write
  bool lockTable;   // the table kept locked by the operation, as the registry's writers do
  int firstRow = 50;  // its block of rows is in memory from then on
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class InPlaceChangeDuringOurTransaction : public ForeignWriteTest,
                                          public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceChangeDuringOurTransaction, OurProcessReadsTheOtherProgramsValueRightAfterOurCommit) {
  const InPlaceCase& c = GetParam();
  if (c.large) DbfFile::setWholeRowsLimit(1);
  createLog(dir.path(), c.large ? kLargeRows : kSmallRows);
  forgetCachedTables();  // read as a program just started reads it: a large one in part
  Connection reader(dir.path());
  ASSERT_TRUE(column(reader, "SELECT IDLOG FROM \"Log.dbf\" WHERE ACTIUNE='x'").empty());  // builds columns
  Connection writer(dir.path());
  if (c.lockTable) writer.lockTable("Log.dbf");
  writer.startTransaction();
  run(writer, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 1' WHERE IDLOG=" + std::to_string(c.firstRow));
  std::this_thread::sleep_for(20ms);  // file times move with the clock's ticks
  writeAsAnotherProgram(dir.path(), c.foreignRow);
  run(writer, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 2' WHERE IDLOG=" + std::to_string(c.ourRow));
  writer.commit();

  const std::string file = fileBytes(dir / "Log.dbf");
  EXPECT_EQ(rawText(file, c.foreignRow), kForeignText) << "our commit wrote over the other program's change";
  EXPECT_EQ(rawText(file, c.ourRow), "al nostru 2");
  // From the rows and from the columns alike.
  EXPECT_EQ(textOfRow(reader, c.foreignRow), kForeignText);
  EXPECT_EQ(column(reader, std::string("SELECT IDLOG FROM \"Log.dbf\" WHERE ACTIUNE='") + kForeignText + "'"),
            std::vector<std::string>{std::to_string(c.foreignRow)});
  EXPECT_EQ(textOfRow(reader, c.firstRow), "al nostru 1");
  if (c.lockTable) {
    EXPECT_EQ(textOfRow(writer, c.foreignRow), kForeignText) << "the writer's own table";
  }
  expectHeldAsInFile();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, InPlaceChangeDuringOurTransaction,
    // Rows 2500 and 2502 lie on page 92, in the third block of rows, which a large table has not
    // read before; rows 2550 and 2555 on page 94, in the same block, which our change of row 2500
    // brought into memory before the other program's change.
    ::testing::Values(InPlaceCase{"SmallPageWritten", false, 100, 102, false},
                      InPlaceCase{"SmallPageNotWritten", false, 100, 200, false},
                      InPlaceCase{"SmallPageNotWrittenTableLocked", false, 100, 200, true},
                      InPlaceCase{"LargePageWritten", true, 2500, 2502, false},
                      InPlaceCase{"LargePageWrittenTableLocked", true, 2500, 2502, true},
                      InPlaceCase{"LargePageNotWritten", true, 100, 2500, false},
                      InPlaceCase{"LargePageNotWrittenTableLocked", true, 100, 2500, true},
                      InPlaceCase{"LargePageWrittenRowsHeldBefore", true, 2555, 2550, false, 2500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForeignWriteTest, PackAndAlterKeepAnotherProgramsChangeMadeDuringTheirTransaction) {
  for (bool large : {false, true}) {
    for (bool pack : {true, false}) {
      SCOPED_TRACE(std::string(large ? "large " : "small ") + (pack ? "pack" : "ALTER"));
      DbfFile::setWholeRowsLimit(large ? 1 : 0);
      forgetCachedTables();
      fs::remove(dir / "Log.dbf");
      createLog(dir.path(), large ? kLargeRows : kSmallRows);
      forgetCachedTables();
      Connection writer(dir.path());
      column(writer, "SELECT IDLOG FROM \"Log.dbf\" WHERE ACTIUNE='x'");
      writer.startTransaction();
      run(writer, "DELETE FROM \"Log.dbf\" WHERE IDLOG=3");
      std::this_thread::sleep_for(20ms);
      const int foreignRow = large ? 2500 : 200;  // in a block of rows not read yet, when large
      writeAsAnotherProgram(dir.path(), foreignRow);
      if (pack) {
        writer.pack("Log.dbf");
      } else {
        writer.addColumn("Log.dbf", test::charField("NOU", 4));
      }
      writer.commit();
      EXPECT_EQ(rawText(fileBytes(dir / "Log.dbf"), pack ? foreignRow - 1 : foreignRow), kForeignText);
      EXPECT_EQ(textOfRow(writer, foreignRow), kForeignText);
      expectHeldAsInFile();
    }
  }
}

// --- changes another program makes that our commit cannot take in: refused, rolled back ---

struct RefusedCase {
  const char* name;
  void (*ours)(Connection&);        // before the other program's change
  void (*theirs)(const fs::path&);
  std::string message;
  bool retried;  // the same change, made again, then commits
};

void changeRow100(Connection& connection) { run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=100"); }

void appendOurRow(Connection& connection) {
  run(connection, "INSERT INTO \"Log.dbf\" (IDLOG, ACTIUNE) VALUES (8888, 'al nostru')");
}

void changeRow102(const fs::path& folder) { writeAsAnotherProgram(folder, 102); }

/// Another program renames the field ACTIUNE (its descriptor on the first page).
void renameAField(const fs::path& folder) { test::writeInPlace(folder / "Log.dbf", 68 + 3 * 48, "ACTIUNX"); }

/// Another program changes the high byte of the header's length (byte 9, 261 = 0x105 here) or of
/// the row length (byte 11, 151 = 0x97): the low bytes stay.
void lengthenTheHeader(const fs::path& folder) { test::writeInPlace(folder / "Log.dbf", 9, std::string(1, '\x03')); }
void lengthenTheRows(const fs::path& folder) { test::writeInPlace(folder / "Log.dbf", 11, std::string(1, '\x01')); }

TEST_F(ForeignWriteTest, ACommitThatCannotTakeInAnotherProgramsChangeIsRefusedAndRolledBack) {
  const std::string tableChanged =
      "Alt program a schimbat in timpul acestei operatii randuri ale tabelului \"Log.dbf\" pe care operatia le "
      "scrie. Reincercati.";
  const std::string rowsAdded = "Alt program a adaugat randuri in tabelul \"Log.dbf\" in timpul acestei operatii. Reincercati.";
  const std::string fieldsChanged = "Structura tabelului \"Log.dbf\" a fost schimbata de alt program. Reincercati.";
  const std::vector<RefusedCase> cases = {
      {"a row of a page we changed, after we changed it", changeRow100, changeRow102, tableChanged, true},
      {"rows appended", changeRow100, appendAsAnotherProgram, rowsAdded, true},
      {"rows appended after ours", appendOurRow, appendAsAnotherProgram, rowsAdded, true},
      {"a field renamed", changeRow100, renameAField, fieldsChanged, false},
      {"a field renamed after our append", appendOurRow, renameAField, fieldsChanged, false},
      {"the header length's high byte", changeRow100, lengthenTheHeader, fieldsChanged, false},
      {"the row length's high byte", changeRow100, lengthenTheRows, fieldsChanged, false},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    forgetCachedTables();
    fs::remove(dir / "Log.dbf");
    createLog(dir.path(), kSmallRows);
    Connection writer(dir.path());
    writer.startTransaction();
    c.ours(writer);
    std::this_thread::sleep_for(20ms);
    c.theirs(dir.path());
    const std::string theirs = fileBytes(dir / "Log.dbf");
    try {
      writer.commit();
      ADD_FAILURE() << "the commit went on";
    } catch (const DbError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_FALSE(writer.inTransaction()) << "a refused commit leaves its transaction open";
    EXPECT_THROW(writer.commit(), DbError);
    EXPECT_TRUE(fileBytes(dir / "Log.dbf") == theirs) << "the refused commit wrote into the table";
    if (!c.retried) continue;
    writer.startTransaction();
    c.ours(writer);
    writer.commit();
    // Ours and theirs, both.
    Connection reader(dir.path());
    EXPECT_EQ(textOfRow(reader, c.ours == changeRow100 ? 100 : 8888), "al nostru");
    if (c.theirs == appendAsAnotherProgram) {
      EXPECT_EQ(textOfRow(reader, 9999), "rand strain");
    } else {
      EXPECT_EQ(textOfRow(reader, 102), kForeignText);
    }
    expectHeldAsInFile();
  }
}

TEST_F(ForeignWriteTest, AFieldChangedOnAPageOurCommitDoesNotWriteRefusesTheCommit) {
  // The act table's 139 field descriptors fill the first page and most of the second; its rows
  // are over 4,000 bytes, so our change of the fourth row writes neither.
  {
    Connection connection(dir.path());
    connection.createTable("Acte.dbf", test::acteFields());
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("Acte.dbf");
    for (int i = 1; i <= 5; ++i) table.setValue(table.appendRecord(), 0, Value(i));
    scope.commit();
  }
  Connection writer(dir.path());
  writer.startTransaction();
  run(writer, "UPDATE \"Acte.dbf\" SET DENACT='al nostru' WHERE IDACT=4");
  std::this_thread::sleep_for(20ms);
  const std::size_t descriptor = 68 + 99 * 48;  // the hundredth field's, on the second page
  ASSERT_GE(descriptor, DbfFile::kPageSize);
  test::writeInPlace(dir / "Acte.dbf", descriptor, "CAMPNOU");
  try {
    writer.commit();
    ADD_FAILURE() << "the commit went on";
  } catch (const DbError& e) {
    EXPECT_EQ(std::string(e.what()), "Structura tabelului \"Acte.dbf\" a fost schimbata de alt program. Reincercati.");
  }
  EXPECT_FALSE(writer.inTransaction());
  EXPECT_EQ(fileBytes(dir / "Acte.dbf").substr(descriptor, 7), "CAMPNOU");
}

TEST_F(ForeignWriteTest, AComparisonThatFailedIsMadeAgainByTheNextChangeOfThatPage) {
  createLog(dir.path(), kSmallRows);
  Connection writer(dir.path());
  writer.startTransaction();
  changeRow100(writer);
  std::this_thread::sleep_for(20ms);
  appendAsAnotherProgram(dir.path());
  const std::string theirs = fileBytes(dir / "Log.dbf");
  // Rows 5 and 6 lie on the first page, with the row count: each change of it compares it.
  for (const char* row : {"5", "6"}) {
    EXPECT_THROW(run(writer, std::string("UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=") + row), DbError)
        << "row " << row;
  }
  EXPECT_THROW(writer.commit(), DbError);
  EXPECT_TRUE(fileBytes(dir / "Log.dbf") == theirs) << "our commit wrote the old row count over the appended row";
}

// --- where file times come in whole seconds: seen by the other processes of ours as well ---

/// The shim's child: `role` with file times in steps of `step` seconds.
std::unique_ptr<TestChild> startRole(const char* role, const fs::path& folder, int step) {
  return std::make_unique<TestChild>(zav::test::currentTestName(),
                                     std::map<std::string, std::string>{{"ZAV4_TEST_ROLE", role},
                                                                        {"ZAV4_TEST_FOLDER", folder.string()},
                                                                        {"ZAV4_SHIM_COARSE_TIMES", std::to_string(step)}},
                                     ZAV4_FS_SHIM);
}

/// Throws, saying what it read, unless `reader` reads the other program's text in `row`.
void requireForeignText(Connection& reader, int row, const char* when) {
  const std::string seen = textOfRow(reader, row);
  if (seen == kForeignText) return;
  std::printf("%s the reader still read \"%s\"\n", when, seen.c_str());
  throw std::runtime_error("stale");
}

bool sameSecond(std::chrono::system_clock::time_point a, std::chrono::system_clock::time_point b) {
  using std::chrono::floor;
  return floor<std::chrono::seconds>(a) == floor<std::chrono::seconds>(b);
}

/// Commits a row, lets another program change another row of the same page in place within the
/// same second, then commits a third row of that page.
bool sameSecondCommitsRole(const fs::path& folder) {
  sleepIntoTheNextSecond();  // early in a second, so that all three changes fall within it
  const auto start = std::chrono::system_clock::now();
  Connection connection(folder);
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 1' WHERE IDLOG=2");
  writeAsAnotherProgram(folder, 5);
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 2' WHERE IDLOG=9");
  if (sameSecond(start, std::chrono::system_clock::now())) return true;
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='x' WHERE IDLOG=2 OR IDLOG=5 OR IDLOG=9");
  return false;
}

/// A reader of ours holds the table; within the same second another program changes a row on a
/// page far away and a row on row 100's page, and a writer of ours in another process changes
/// row 100. Right after that commit the reader reads the far row.
bool otherProcessSeesItRole(const fs::path& folder) {
  sleepIntoTheNextSecond();
  const auto start = std::chrono::system_clock::now();
  writeAsAnotherProgram(folder, 200, "inainte");  // as before an attempt that did not fit its second
  Connection reader(folder);
  textOfRow(reader, 200);
  const int status = test::childStatus([&] {
    Connection writer(folder);
    writer.startTransaction();
    run(writer, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 1' WHERE IDLOG=50");
    writeAsAnotherProgram(folder, 200);
    writeAsAnotherProgram(folder, 102);
    run(writer, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru 2' WHERE IDLOG=100");
    writer.commit();
    if (textOfRow(writer, 200) != kForeignText) throw std::runtime_error("the writer's process missed it");
  });
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the writer failed");
  const std::string seen = textOfRow(reader, 200);
  if (!sameSecond(start, std::chrono::system_clock::now())) return false;
  if (seen != kForeignText) {
    std::printf("right after the other process's commit the reader read \"%s\"\n", seen.c_str());
    throw std::runtime_error("stale");
  }
  return true;
}

/// Another program changes a row just before and just after a reader of ours reads the table,
/// within one second of file times; once that second is over the reader reads the later change.
bool readWithinTheSecondRole(const fs::path& folder) {
  sleepIntoTheNextSecond();
  const auto start = std::chrono::system_clock::now();
  Connection reader(folder);
  writeAsAnotherProgram(folder, 200, "inainte");
  textOfRow(reader, 200);
  writeAsAnotherProgram(folder, 200);
  textOfRow(reader, 200);  // within the second: may still be the table as read
  if (!sameSecond(start, std::chrono::system_clock::now())) return false;
  std::this_thread::sleep_for(2200ms);
  requireForeignText(reader, 200, "once the second was over");
  return true;
}

/// With file times in steps of two seconds: our commit early in a step, a read in its second
/// half, another program's change after that read within the same step; once the step is over
/// the reader reads the change.
bool twoSecondStepsRole(const fs::path& folder) {
  sleepIntoTheNextSecond(2s);
  const auto start = std::chrono::system_clock::now();
  writeAsAnotherProgram(folder, 200, "inainte");
  Connection connection(folder);
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=2");
  std::this_thread::sleep_until(start + 1300ms);
  textOfRow(connection, 200);
  writeAsAnotherProgram(folder, 200);
  if (std::chrono::system_clock::now() > start + 1900ms) return false;
  std::this_thread::sleep_until(start + 2500ms);
  requireForeignText(connection, 200, "once the two seconds were over");
  return true;
}

/// Commits a row, lets another program change a row on a page far from it within the same
/// second, then reads once that second is over: the change must show.
bool laterReaderRole(const fs::path& folder) {
  sleepIntoTheNextSecond();
  writeAsAnotherProgram(folder, 250, "inainte");
  Connection connection(folder);
  run(connection, "UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=2");
  connection.readTable("Log.dbf");
  writeAsAnotherProgram(folder, 250);
  connection.readTable("Log.dbf");  // within the second: may still be the table as committed
  std::this_thread::sleep_for(2500ms);
  requireForeignText(connection, 250, "once the second was over");
  return true;
}

/// Runs the role named in the environment, again when it did not fit in its second; true in a
/// child that ran one.
bool runRoleFromEnvironment() {
  const std::string role = environment("ZAV4_TEST_ROLE");
  if (role.empty()) return false;
  ::alarm(60);  // a child that hangs fails
  const fs::path folder = environment("ZAV4_TEST_FOLDER");
  bool (*work)(const fs::path&) = role == "same-second-commits"    ? sameSecondCommitsRole
                                  : role == "other-process-sees-it" ? otherProcessSeesItRole
                                  : role == "read-within-the-second" ? readWithinTheSecondRole
                                  : role == "later-reader"           ? laterReaderRole
                                                                     : twoSecondStepsRole;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (work(folder)) return true;
    forgetCachedTables();
  }
  throw std::runtime_error("never within one second");
}

class CoarseTimes : public ForeignWriteTest {
 protected:
  /// Runs `role` in a child with file times in steps of `step` seconds, on the log table.
  void expectRoleSucceeds(const char* role, int step) {
    createLog(dir.path(), kSmallRows);
    auto child = startRole(role, dir.path(), step);
    EXPECT_TRUE(child->succeeded()) << child->output();
  }
};

TEST_F(CoarseTimes, AnotherProgramsChangeInTheSameSecondIsNotOverwrittenByOurNextCommit) {
  if (runRoleFromEnvironment()) return;
  expectRoleSucceeds("same-second-commits", 1);
  const std::string file = fileBytes(dir / "Log.dbf");
  EXPECT_EQ(rawText(file, 2), "al nostru 1");
  EXPECT_EQ(rawText(file, 5), kForeignText) << "our commit wrote back bytes it did not read";
  EXPECT_EQ(rawText(file, 9), "al nostru 2");
  Connection reader(dir.path());
  EXPECT_EQ(textOfRow(reader, 5), kForeignText);
}

TEST_F(CoarseTimes, AnotherProcessOfOursSeesTheChangeOurCommitTookInRightAfterIt) {
  if (runRoleFromEnvironment()) return;
  expectRoleSucceeds("other-process-sees-it", 1);
}

TEST_F(CoarseTimes, AReaderSeesAnotherProgramsChangeOnceTheSecondOfOurCommitIsOver) {
  if (runRoleFromEnvironment()) return;
  expectRoleSucceeds("later-reader", 1);
}

TEST_F(CoarseTimes, AReaderSeesAChangeMadeInTheSecondItReadTheTableOnceThatSecondIsOver) {
  if (runRoleFromEnvironment()) return;
  expectRoleSucceeds("read-within-the-second", 1);
}

TEST_F(CoarseTimes, WithTimesInStepsOfTwoSecondsAReaderSeesAChangeOnceTheStepIsOver) {
  if (runRoleFromEnvironment()) return;
  expectRoleSucceeds("two-second-steps", 2);
}

}  // namespace
}  // namespace zav::db
