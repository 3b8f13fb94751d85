// A damaged table file is refused with a message naming it; nothing is read past its end.

#include <gtest/gtest.h>

#include <functional>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

// Writes the low `width` bytes of `value` at `at`, least significant first: putLe(b, 4, 3, 4) puts
// 03 00 00 00 at offsets 4 to 7.
void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

/// A whole level 7 table of two rows.
std::string goodTable() {
  // Built through Connection so the bytes are those the library itself writes; they are read out
  // while the temporary folder still exists.
  zav::test::TempDir dir;
  Connection connection(dir.path());
  connection.createTable("T.dbf", test::sampleFields());
  test::appendRows(connection, "T.dbf", 2);
  return test::fileBytes(dir / "T.dbf");
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* why;  // part of the message
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DbfDamagedTest : public ::testing::TestWithParam<Damage> {};

// Each case damages a good table, saves it as Stricat.dbf and expects readTable to throw a DbError
// that names that file and holds the case's reason.
TEST_P(DbfDamagedTest, IsRefusedWithAClearMessage) {
  std::string bytes = goodTable();
  GetParam().apply(bytes);
  zav::test::TempDir dir;
  test::writeBytes(dir / "Stricat.dbf", bytes);
  Connection connection(dir.path());
  try {
    connection.readTable("Stricat.dbf");
    FAIL() << "a damaged table was read";
  } catch (const DbError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("\"Stricat.dbf\" este deteriorat"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().why), std::string::npos) << message;
  }
}

// Offsets: 4 holds the record count, 8 the header length, 10 the record length, and 68 + 48 * k +
// 33 the length byte of field k. The sample record is 1 + 10 + 8 + 12 + 120 = 151 bytes, so a
// record length of 152, or a length of 13 for the 12-byte third field, makes the lengths disagree.
const Damage kDamages[] = {
    {"EmptyFile", [](std::string& b) { b.clear(); }, "gol"},
    {"ShorterThanAnyHeader", [](std::string& b) { b.resize(20); }, "antetul"},
    {"HeaderCutShort", [](std::string& b) { b.resize(100); }, "antetul este mai scurt"},
    {"RecordCountPastTheEnd", [](std::string& b) { putLe(b, 4, 3, 4); }, "3 inregistrari"},
    {"HugeRecordCount", [](std::string& b) { putLe(b, 4, 0xFFFFFFFF, 4); }, "inregistrari"},
    {"RecordLengthDisagrees", [](std::string& b) { putLe(b, 10, 152, 2); }, "lungimile campurilor"},
    {"FieldLengthDisagrees", [](std::string& b) { b[68 + 48 * 2 + 33] = 13; }, "lungimile campurilor"},
    {"ZeroLengthField", [](std::string& b) { b[68 + 33] = 0; }, "lungimea 0"},
    {"UnknownVersion", [](std::string& b) { b[0] = 0x01; }, "formatul"},
    {"HeaderLengthTooSmall", [](std::string& b) { putLe(b, 8, 40, 2); }, "lungimea antetului"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfDamagedTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Every shorter prefix must either be refused or read in full, with each value of each row
// fetched; only the prefix lacking just the last byte, the end-of-file mark, may succeed.
TEST(DbfTruncatedTest, EveryPrefixIsReadWhollyOrRefused) {
  const std::string bytes = goodTable();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    try {
      auto table = DbfFile::fromBytes("T.dbf", bytes.substr(0, length));
      for (std::uint32_t r = 0; r < table->recordCount(); ++r) {
        for (int f = 0; f < static_cast<int>(table->fields().size()); ++f) table->value(r, f);
      }
      EXPECT_GE(length, bytes.size() - 1) << "only the end-of-file mark may be missing";
    } catch (const DbError&) {
    }
  }
}

// The table has 2 rows and 4 fields, so row 2, field 4 and row 99 all lie outside it.
TEST(DbfTruncatedTest, OutOfRangeRecordOrFieldIsAnError) {
  auto table = DbfFile::fromBytes("T.dbf", goodTable());
  EXPECT_THROW(table->value(2, 0), DbError);
  EXPECT_THROW(table->rawField(0, 4), DbError);
  EXPECT_THROW(table->isDeleted(99), DbError);
}

}  // namespace
}  // namespace zav::db
