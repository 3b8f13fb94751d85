// Comparisons with the constant on either side, and sorts and maxima over negative numbers that
// are larger in size than the positive ones. The expected rows are written out by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqlTestSupport.h"

namespace zav::db {
namespace {

using test::SqlFolder;
using Texts = std::vector<std::string>;

// Fixture whose SetUp fills Sume.dbf with eight rows; gtest builds a fresh fixture, and so a fresh
// SqlFolder, for each test.
class SqlNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    db.exec("CREATE TABLE \"Sume.dbf\" (ID DECIMAL(4,0), N DECIMAL(10,0), NUME CHAR(10))");
    // File order differs from value order; the negatives are the largest in size.
    const std::vector<std::pair<int, const char*>> rows = {
        {1, "3"}, {2, "-1200"}, {3, "5"}, {4, "0"}, {5, "-7"}, {6, "42"}, {7, "5"}, {8, "-45"}};
    // Each row's NUME is 'r' followed by its id, so with single-digit ids the texts sort as the
    // ids do: 'r2' > NUME holds only for r1, and NUME >= 'r7' only for r7 and r8.
    for (const auto& [id, n] : rows) {
      db.exec("INSERT INTO \"Sume.dbf\" (ID, N, NUME) VALUES (" + std::to_string(id) + ", " + n + ", 'r" +
              std::to_string(id) + "')");
    }
  }

  // There is no ORDER BY, so the IDs come back in file order, which is why every expected list
  // below is written in ascending ID order.
  Texts ids(const std::string& where) { return db.column("SELECT ID FROM \"Sume.dbf\" WHERE " + where); }

  SqlFolder db;
};

struct Comparison {
  const char* where;
  Texts expected;  // IDs in file order
};

TEST_F(SqlNumbers, AConstantOnEitherSideOfAComparisonMeansTheSame) {
  // Each condition is paired with its mirror, and both must give the same rows; for example N < -7
  // and, turned round, -45 >= N both give rows 2 (-1200) and 8 (-45).
  const std::vector<Comparison> cases = {
      {"N = 5", {"3", "7"}},
      {"5 = N", {"3", "7"}},
      {"N <> 5", {"1", "2", "4", "5", "6", "8"}},
      {"5 <> N", {"1", "2", "4", "5", "6", "8"}},
      {"N < 5", {"1", "2", "4", "5", "8"}},
      {"5 < N", {"6"}},
      {"N > 5", {"6"}},
      {"5 > N", {"1", "2", "4", "5", "8"}},
      {"N <= 5", {"1", "2", "3", "4", "5", "7", "8"}},
      {"5 <= N", {"3", "6", "7"}},
      {"N >= 5", {"3", "6", "7"}},
      {"5 >= N", {"1", "2", "3", "4", "5", "7", "8"}},
      {"N < -7", {"2", "8"}},
      {"-7 < N", {"1", "3", "4", "6", "7"}},
      {"-45 >= N", {"2", "8"}},
      {"-45 <= N", {"1", "3", "4", "5", "6", "7", "8"}},
      {"NUME >= 'r7'", {"7", "8"}},
      {"'r7' >= NUME", {"1", "2", "3", "4", "5", "6", "7"}},
      {"'r2' > NUME", {"1"}},
  };
  // Streaming the condition into the failure message names the case that failed, while the
  // remaining cases still run.
  for (const Comparison& c : cases) EXPECT_EQ(ids(c.where), c.expected) << c.where;
}

// A comparison by size would put -1200 above -45; here MAX over N < -7 must give -45, and the tie
// at 5 under ORDER BY N DESC, ID DESC comes out as 7 then 3.
TEST_F(SqlNumbers, NegativeNumbersSortAndMaximiseByValueNotBySize) {
  struct Sort {
    const char* sql;
    Texts expected;
  };
  const std::vector<Sort> cases = {
      {"SELECT N FROM \"Sume.dbf\" ORDER BY N", {"-1200", "-45", "-7", "0", "3", "5", "5", "42"}},
      {"SELECT N FROM \"Sume.dbf\" ORDER BY N DESC", {"42", "5", "5", "3", "0", "-7", "-45", "-1200"}},
      {"SELECT ID FROM \"Sume.dbf\" WHERE N < 0 ORDER BY N ASC", {"2", "8", "5"}},
      {"SELECT ID FROM \"Sume.dbf\" ORDER BY N DESC, ID DESC", {"6", "7", "3", "1", "4", "5", "8", "2"}},
      {"SELECT MAX(N) AS M FROM \"Sume.dbf\"", {"42"}},
      {"SELECT MAX(N) AS M FROM \"Sume.dbf\" WHERE N < 0", {"-7"}},
      {"SELECT MAX(N) AS M FROM \"Sume.dbf\" WHERE N < -7", {"-45"}},
  };
  for (const Sort& c : cases) EXPECT_EQ(db.column(c.sql), c.expected) << c.sql;
}

}  // namespace
}  // namespace zav::db
