// Scans read numbers and dates from their stored bytes, through columns the table keeps; what
// they find must not depend on how the bytes were written, nor lag behind the writes.

#include <gtest/gtest.h>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "SqlTestSupport.h"
#include "SqlValues.h"

namespace {

using namespace zav::db;
using zav::db::test::params;
using zav::db::test::SqlFolder;
using Texts = std::vector<std::string>;

// T: ID DECIMAL(4,0), N DECIMAL(6,0), D DATE. Rows are 19 bytes after a 213-byte header; N
// starts 5 bytes into a row, D 11 bytes.
constexpr std::size_t kHeader = 68 + 3 * 48 + 1, kRow = 19, kN = 5, kD = 11;

struct StoredRow {
  const char* n;  // 6 bytes as stored
  const char* d;  // 8 bytes as stored
};

// The same numbers written the ways other programs write them, and dates that are not dates.
const StoredRow kRows[] = {
    {"     5", "20240301"},  // 1
    {"000005", "20240230"},  // 2: no 30 February: NULL
    {"5     ", "        "},  // 3
    {"    +5", "20231231"},  // 4
    {"   5.0", "00000000"},  // 5
    {"      ", "20240301"},  // 6: NULL number
    {"    -3", "20240229"},  // 7
    {"  1e1 ", "19991231"},  // 8: ten
    {"   12 ", "2024 301"},  // 9
    {"     5", "20240301"},  // 10: same bytes as the row before last but one
};

class SqlScanTest : public ::testing::Test {
 protected:
  SqlFolder db;

  void SetUp() override {
    db.exec("CREATE TABLE T (ID DECIMAL(4,0), N DECIMAL(6,0), D DATE)");
    int id = 1;
    for ([[maybe_unused]] const StoredRow& row : kRows) {
      db.exec("INSERT INTO T (ID) VALUES (:ID)", params({{"ID", id++}}));
    }
    const auto path = db.connection().resolveTable("T");
    std::string bytes = test::fileBytes(path);
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
      bytes.replace(kHeader + r * kRow + kN, 6, kRows[r].n);
      bytes.replace(kHeader + r * kRow + kD, 8, kRows[r].d);
    }
    test::writeBytes(path, bytes);
  }

  Texts ids(const std::string& rest, const SqlParameters& parameters = {}) {
    return db.column("SELECT ID FROM T " + rest, 0, parameters);
  }
};

TEST_F(SqlScanTest, NumbersCompareByValueHoweverTheyAreWritten) {
  const Texts fives{"1", "2", "3", "4", "5", "10"};
  EXPECT_EQ(ids("WHERE N = 5"), fives);
  EXPECT_EQ(ids("WHERE N = :N", params({{"N", 5}})), fives);
  EXPECT_EQ(ids("WHERE N = :N AND ID > 1", params({{"N", "5"}})), (Texts{"2", "3", "4", "5", "10"}));
  EXPECT_EQ(ids("WHERE N <> 5"), (Texts{"7", "8", "9"})) << "NULL is neither equal nor different";
  EXPECT_EQ(ids("WHERE N > 5"), (Texts{"8", "9"}));
  EXPECT_EQ(ids("WHERE N <= -3"), (Texts{"7"}));
  EXPECT_EQ(ids("WHERE N IS NULL"), (Texts{"6"}));
  EXPECT_EQ(ids("ORDER BY N"), (Texts{"6", "7", "1", "2", "3", "4", "5", "10", "8", "9"}));
  EXPECT_EQ(ids("ORDER BY N DESC"), (Texts{"9", "8", "1", "2", "3", "4", "5", "10", "7", "6"}));
  EXPECT_EQ(db.column("SELECT MAX(N) AS M FROM T"), (Texts{"12"}));
}

TEST_F(SqlScanTest, DatesThatAreNotDatesReadAsNull) {
  EXPECT_EQ(ids("WHERE D = :D", params({{"D", Date{2024, 3, 1}}})), (Texts{"1", "6", "10"}));
  EXPECT_EQ(ids("WHERE D < :D", params({{"D", "01.03.2024"}})), (Texts{"4", "7", "8"}));
  EXPECT_EQ(ids("WHERE D IS NULL"), (Texts{"2", "3", "5", "9"}));
  EXPECT_EQ(ids("ORDER BY D DESC"), (Texts{"1", "6", "10", "7", "4", "8", "2", "3", "5", "9"}));
}

TEST_F(SqlScanTest, ScansFollowTheWritesOfTheTransactionAndLeaveTheReadersTableAlone) {
  Connection reader(db.path());
  auto before = reader.readTable("T");
  EXPECT_EQ(ids("WHERE N = 5 ORDER BY ID").size(), 6u);  // the columns are built here
  db.connection().startTransaction();
  EXPECT_EQ(ids("WHERE N = 5").size(), 6u);
  EXPECT_EQ(db.exec("UPDATE T SET N = 7 WHERE ID = 1"), 1);
  EXPECT_EQ(ids("WHERE N = 7"), (Texts{"1"}));
  EXPECT_EQ(db.exec("DELETE FROM T WHERE ID = 2"), 1);
  EXPECT_EQ(db.exec("INSERT INTO T (ID, N, D) VALUES (11, 5, '02.03.2024')"), 1);
  EXPECT_EQ(ids("WHERE N = 5"), (Texts{"3", "4", "5", "10", "11"}));
  EXPECT_EQ(ids("WHERE D = '02.03.2024'"), (Texts{"11"}));
  EXPECT_THROW(db.exec("INSERT INTO T (ID, N) VALUES (12, 1234567)"), DbError);  // undone alone
  EXPECT_THROW(db.exec("UPDATE T SET N = 1234567 WHERE ID = 3"), DbError);
  EXPECT_EQ(ids("WHERE N = 5"), (Texts{"3", "4", "5", "10", "11"}));
  EXPECT_EQ(ids("WHERE ID > 10"), (Texts{"11"}));
  db.connection().commit();

  EXPECT_EQ(db.column("SELECT ID FROM T WHERE N = 5", 0), (Texts{"3", "4", "5", "10", "11"}));
  Connection later(db.path());
  EXPECT_EQ(SqlExecutor(later).select(parseSql("SELECT ID FROM T WHERE N = 7"), {}).rowCount(), 1u);
  // The table read before the transaction is unchanged.
  EXPECT_EQ(before->recordCount(), 10u);
  EXPECT_EQ(before->value(0, 1), Value(5));
  EXPECT_FALSE(before->isDeleted(1));
}

// The quick reading of stored numbers agrees with the full one on every 5-byte field made of
// blanks, digits, signs, points, exponents and zero bytes.
TEST(SqlScan, QuickNumberReadingAgreesWithTheFullOne) {
  const std::string alphabet = std::string(" 05-+.e") + '\0';
  std::string raw(5, ' ');
  for (int code = 0; code < 8 * 8 * 8 * 8 * 8; ++code) {
    for (int i = 0, rest = code; i < 5; ++i, rest /= 8) raw[i] = alphabet[rest % 8];
    bool ok = true;
    std::optional<double> full = parseStoredNumber(raw, ok);
    std::int64_t whole = 0;
    switch (readWholeNumber(raw, whole)) {
      case StoredNumber::Blank:
        ASSERT_TRUE(ok && !full) << '[' << raw << ']';
        break;
      case StoredNumber::Whole:
        ASSERT_TRUE(ok && full && *full == static_cast<double>(whole)) << '[' << raw << ']';
        break;
      case StoredNumber::Other:
        break;  // read in full by the callers
    }
  }
  std::int64_t whole = 0;
  EXPECT_EQ(readWholeNumber("  -50", whole), StoredNumber::Whole);
  EXPECT_EQ(whole, -50);
  EXPECT_EQ(readWholeNumber("5 ", whole), StoredNumber::Whole);
  EXPECT_EQ(whole, 5);
  EXPECT_EQ(readWholeNumber("   ", whole), StoredNumber::Blank);
  EXPECT_EQ(readWholeNumber("1234567890123456", whole), StoredNumber::Other) << "past exact doubles";
}

TEST(SqlScan, ManyRowsWithRunsOfEqualValuesAreAllFound) {
  SqlFolder db;
  db.exec("CREATE TABLE R (IDREG DECIMAL(10,0), LINIA DECIMAL(6,0), CONTINUT CHAR(20))");
  db.connection().startTransaction();
  DbfTable& table = db.connection().writeTable("R");
  for (int id = 1; id <= 400; ++id) {
    for (int line = 1; line <= 1 + id % 5; ++line) {
      auto r = table.appendRecord();
      table.setValue(r, 0, Value(id));
      table.setValue(r, 1, Value(1 + id % 5 - line + 1));  // lines stored last first
    }
  }
  db.connection().commit();
  for (int id : {1, 2, 199, 400}) {
    Texts expected;
    for (int line = 1; line <= 1 + id % 5; ++line) expected.push_back(std::to_string(line));
    EXPECT_EQ(db.column("SELECT LINIA FROM R WHERE IDREG=:IDREG ORDER BY LINIA", 0,
                        params({{"IDREG", id}})),
              expected)
        << id;
  }
}

}  // namespace
