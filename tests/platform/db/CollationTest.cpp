// ORDER BY sorts texts in Romanian alphabetical order without regard to case, the bytes breaking
// ties; comparisons in WHERE stay exact.

#include "Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Cp1250.h"
#include "SqlTestSupport.h"

namespace zav::db {
namespace {

// In the order ORDER BY gives.
const std::vector<std::string> kOrdered = {
    "1 mai", "A", "a", "ab", "Abel", "Ábel", "Acasă", "Ăsta", "ăsta", "Ăstea", "âine", "Ân", "b", "Ion", "Ionescu",
    "Îndrăzneț", "înger", "Pop", "POP MARIA", "Popescu", "s", "Szabo", "Șa", "ștefan", "Ștefănescu", "t", "Tudor",
    "Țară", "u", "Zed", "zgomot",
};

// Tables keep text in code page 1250, so each case converts first and compares the bytes the
// engine actually holds.
std::string stored(const std::string& utf8) { return cp1250::fromUtf8(utf8); }

TEST(CollationTest, RomanianAlphabeticalOrderWithoutRegardToCase) {
  // Checks each neighbouring pair both ways and by collation key, so the keys' byte order must
  // agree with compareCollated.
  for (std::size_t i = 0; i + 1 < kOrdered.size(); ++i) {
    const std::string a = stored(kOrdered[i]), b = stored(kOrdered[i + 1]);
    EXPECT_LT(compareCollated(a, b), 0) << kOrdered[i] << " before " << kOrdered[i + 1];
    EXPECT_GT(compareCollated(b, a), 0) << kOrdered[i + 1] << " after " << kOrdered[i];
    std::string keyA, keyB;
    appendCollationKey(a, keyA);
    appendCollationKey(b, keyB);
    EXPECT_LT(keyA, keyB) << kOrdered[i] << " before " << kOrdered[i + 1] << " by key";
  }
  EXPECT_EQ(compareCollated(stored("Știință"), stored("Știință")), 0) << "only identical texts are equal";
}

TEST(CollationTest, OrderBySortsAlphabeticallyWhileWhereComparesExactly) {
  test::SqlFolder db;
  db.exec("CREATE TABLE Dosare (IDDOS DECIMAL(10,0), NUMESOL CHAR(40), CNPSOL CHAR(13))");
  std::vector<std::string> shuffled = kOrdered;
  shuffled.push_back("");  // NULL, first
  // A fixed seed keeps the insertion order the same on every run.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (std::size_t i = 0; i < shuffled.size(); ++i) {
    // Row i gets C "2" when i is a multiple of 3, else "1"; the two-key check below relies on
    // this.
    db.exec("INSERT INTO Dosare (IDDOS, NUMESOL, CNPSOL) VALUES (:ID, :N, :C)",
            test::params({{"ID", Value(static_cast<int>(i))}, {"N", Value(shuffled[i])}, {"C", Value(i % 3 ? "1" : "2")}}));
  }
  std::vector<std::string> ascending = {""};
  ascending.insert(ascending.end(), kOrdered.begin(), kOrdered.end());
  EXPECT_EQ(db.column("SELECT NUMESOL FROM Dosare ORDER BY NUMESOL"), ascending);
  std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  EXPECT_EQ(db.column("SELECT NUMESOL FROM Dosare ORDER BY NUMESOL DESC"), descending);
  // MAX follows the collated order, so it gives the last entry of kOrdered, not the highest text
  // in bytes.
  EXPECT_EQ(db.column("SELECT MAX(NUMESOL) AS M FROM Dosare"), std::vector<std::string>{"zgomot"});
  // Byte order in WHERE: every lower-case and accented name is above "Z".
  auto above = db.column("SELECT NUMESOL FROM Dosare WHERE NUMESOL>'Z' ORDER BY NUMESOL");
  // By bytes, "Zed" is above "Z" because it is longer, while "Tudor" is below it. Listed in
  // collated order, the first name that passes is "a".
  EXPECT_EQ(above.front(), "a");
  EXPECT_EQ(std::count(above.begin(), above.end(), "Zed"), 1);
  EXPECT_EQ(std::count(above.begin(), above.end(), "Tudor"), 0);
  // Two keys, the second descending: the dossier dialog's order.
  auto rows = db.column("SELECT IDDOS FROM Dosare ORDER BY CNPSOL, IDDOS DESC");
  ASSERT_EQ(rows.size(), shuffled.size());
  std::vector<std::string> expected;
  // Rebuilds the expected ids: those with C "1" first, then those with C "2", each group from the
  // highest id down.
  for (const char* cnp : {"1", "2"}) {
    for (int i = static_cast<int>(shuffled.size()) - 1; i >= 0; --i) {
      if ((i % 3 ? "1" : "2") == std::string(cnp)) expected.push_back(std::to_string(i));
    }
  }
  EXPECT_EQ(rows, expected);
}

// Many rows sharing few values are sorted by the values' ranks: the same order, equal values in
// file order, whatever the direction, alone or before another key.
TEST(CollationTest, ManyRowsSharingFewValuesSortTheSame) {
  test::SqlFolder db;
  db.exec("CREATE TABLE Dosare (IDDOS DECIMAL(10,0), NUMESOL CHAR(40))");
  std::vector<std::string> names;
  {
    // The rows go straight into the table through writeTable inside one committed statement,
    // instead of 3000 INSERTs.
    Connection::StatementScope scope(db.connection());
    DbfTable& table = db.connection().writeTable("Dosare");
    for (int i = 0; i < 3000; ++i) {
      // Every seventh row is empty. Each other row takes kOrdered at (i*13) mod 31, so row 1 gets
      // index 13, "Ion". Since 13 and 31 share no factor, all 31 names occur.
      names.push_back(i % 7 == 0 ? "" : kOrdered[(i * 13) % kOrdered.size()]);
      auto r = table.appendRecord();
      table.setValue(r, 0, Value(i));
      table.setValue(r, 1, Value(names.back()));
    }
    scope.commit();
  }
  std::vector<int> ids(names.size());
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) ids[i] = i;
  // stable_sort starting from ascending ids keeps equal names in file order for either name
  // direction. Only idsDescending reverses ties, acting as the second key IDDOS DESC.
  auto expected = [&](bool descending, bool idsDescending) {
    std::vector<int> order = ids;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      int byName = compareCollated(stored(names[a]), stored(names[b]));
      if (byName != 0) return descending ? byName > 0 : byName < 0;
      return idsDescending && a > b;
    });
    std::vector<std::string> text;
    for (int id : order) text.push_back(std::to_string(id));
    return text;
  };
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare ORDER BY NUMESOL"), expected(false, false));
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare ORDER BY NUMESOL DESC"), expected(true, false));
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare ORDER BY NUMESOL, IDDOS DESC"), expected(false, true));
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare ORDER BY NUMESOL DESC, IDDOS DESC"), expected(true, true));
}

}  // namespace
}  // namespace zav::db
