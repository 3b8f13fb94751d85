// Values through a table file: what is written is what reads back, and what cannot be stored is
// refused before anything changes.

#include <gtest/gtest.h>

#include <optional>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::charField;
using test::dateField;
using test::numberField;

// Parsing accepts an unpadded day and month but wants a four-digit year and nothing after it. Day
// 0 is 1 January of year 1, and because 2024 is a leap year, 29 February lies between 28 February
// and 1 March. The loop checks about ten thousand years in steps of 997 days.
TEST(DateTest, TextAndDayNumbersRoundTrip) {
  EXPECT_EQ(Date::parse("1.2.2024"), (Date{2024, 2, 1}));
  EXPECT_EQ((Date{2024, 2, 29}).toString(), "29.02.2024");
  EXPECT_FALSE(Date::parse("29.02.2023").isValid());
  EXPECT_FALSE(Date::parse("01.13.2024").isValid());
  EXPECT_FALSE(Date::parse("01.01.24").isValid());
  EXPECT_FALSE(Date::parse("01.01.2024x").isValid());
  EXPECT_EQ((Date{1, 1, 1}).toDayNumber(), 0);
  EXPECT_EQ((Date{2024, 3, 1}).toDayNumber() - (Date{2024, 2, 28}).toDayNumber(), 2);
  for (long day = 0; day < 3'650'000; day += 997) {
    Date date = Date::fromDayNumber(day);
    ASSERT_TRUE(date.isValid()) << day;
    ASSERT_EQ(date.toDayNumber(), day);
  }
}

// Whole numbers print without decimals, a null value reads as empty text or 0, and text that is
// not a number cannot become one.
TEST(ValueTest, TextForms) {
  EXPECT_EQ(Value(15.0).asText(), "15");
  EXPECT_EQ(Value(-2.5).asText(), "-2.5");
  EXPECT_EQ(Value(Date{2024, 1, 5}).asText(), "05.01.2024");
  EXPECT_EQ(Value().asText(), "");
  EXPECT_EQ(Value().asNumber(), 0);
  EXPECT_THROW(Value("x").asNumber(), DbError);
}

struct RoundTrip {
  const char* name;
  int field;                      // 0 C(10), 1 N(10,0), 2 N(12,2), 3 D
  Value written;
  std::optional<Value> readBack;  // nullopt: refused
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class DbfValueRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Each case writes one value into one column of a fresh table and either reads it back after the
// commit or expects a DbError that names the column.
TEST_P(DbfValueRoundTrip, WritesAndReadsBackOrRefuses) {
  const RoundTrip& c = GetParam();
  zav::test::TempDir dir;
  Connection connection(dir.path());
  connection.createTable("T.dbf", {charField("TEXT", 10), numberField("NUMAR", 10), numberField("SUMA", 12, 2),
                                   dateField("DATA")});
  {
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("T.dbf");
    auto record = table.appendRecord();
    // A known value is stored first so that a refused write can be shown to leave the field as it
    // was; "1" fits the text column and both number columns.
    table.setValue(record, c.field, c.field == 3 ? Value(Date{2000, 1, 1}) : Value("1"));
    Value before = table.value(record, c.field);
    if (!c.readBack) {
      try {
        table.setValue(record, c.field, c.written);
        FAIL() << "accepted";
      } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(table.fields()[c.field].name), std::string::npos) << e.what();
      }
      EXPECT_EQ(table.value(record, c.field), before) << "a refused value changed the field";
    } else {
      table.setValue(record, c.field, c.written);
    }
    scope.commit();
  }
  // The table was created as "T.dbf", so this open also shows that names are matched regardless of
  // case.
  auto table = connection.readTable("t.DBF");
  if (c.readBack) {
    EXPECT_EQ(table->value(0, c.field), *c.readBack);
  }
}

const RoundTrip kRoundTrips[] = {
    {"NullText", 0, Value(), Value()},
    {"EmptyText", 0, Value(""), Value()},
    {"BlankText", 0, Value("    "), Value()},
    {"TrailingBlanksDropped", 0, Value("abc   "), Value("abc")},
    {"LeadingBlanksKept", 0, Value("  abc"), Value("  abc")},
    {"RomanianLetters", 0, Value("ȘȚșțĂÂÎăâî"), Value("ȘȚșțĂÂÎăâî")},
    {"CedillaReadAsCommaBelow", 0, Value("ş"), Value("ș")},
    {"WidthAtLimit", 0, Value("0123456789"), Value("0123456789")},
    {"WidthAtLimitWithBlanksAfter", 0, Value("0123456789   "), Value("0123456789")},
    {"WidthOnePast", 0, Value("0123456789A"), std::nullopt},
    {"CharacterOutsideCodePage", 0, Value("日本"), std::nullopt},
    {"NumberIntoText", 0, Value(42), Value("42")},
    {"NullNumber", 1, Value(), Value()},
    {"Negative", 1, Value(-123), Value(-123)},
    {"WidestPositive", 1, Value(9999999999.0), Value(9999999999.0)},
    {"WidestNegative", 1, Value(-999999999), Value(-999999999)},
    {"TooWide", 1, Value(10000000000.0), std::nullopt},
    {"TooWideNegative", 1, Value(-1000000000), std::nullopt},
    {"NumberAsText", 1, Value(" 17 "), Value(17)},
    {"NotANumber", 1, Value("12a"), std::nullopt},
    {"DateIntoNumber", 1, Value(Date{2020, 1, 1}), std::nullopt},
    {"Decimals", 2, Value(-1234.5), Value(-1234.5)},
    {"LargeDecimal", 2, Value(123456789.25), Value(123456789.25)},
    {"DecimalTooWide", 2, Value(1234567890.0), std::nullopt},
    {"NullDate", 3, Value(), Value()},
    {"Date", 3, Value(Date{2024, 2, 29}), Value(Date{2024, 2, 29})},
    {"DateAsText", 3, Value("31.12.1999"), Value(Date{1999, 12, 31})},
    {"EmptyTextDate", 3, Value(""), Value()},
    {"InvalidDate", 3, Value("31.02.2024"), std::nullopt},
    {"DefaultDate", 3, Value(Date{}), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, DbfValueRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored bytes: text is left-aligned and padded with blanks, numbers are right-aligned, and dates
// are year, month and day digits; a row with nothing set keeps blanks and reads back as null.
TEST(DbfValueTest, StoredBytesAreRightAlignedDigitsAndPaddedText) {
  zav::test::TempDir dir;
  Connection connection(dir.path());
  connection.createTable("T", {charField("TEXT", 5), numberField("NUMAR", 6), dateField("DATA")});
  {
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("T");
    auto r = table.appendRecord();
    table.setValue(r, 0, Value("ab"));
    table.setValue(r, 1, Value(-42));
    table.setValue(r, 2, Value(Date{2024, 3, 9}));
    table.appendRecord();
    scope.commit();
  }
  auto table = connection.readTable("T");
  EXPECT_EQ(table->rawField(0, 0), "ab   ");
  EXPECT_EQ(table->rawField(0, 1), "   -42");
  EXPECT_EQ(table->rawField(0, 2), "20240309");
  EXPECT_EQ(table->rawField(1, 1), "      ");
  EXPECT_TRUE(table->value(1, 2).isNull());
  std::string bytes = test::fileBytes(table->path());
  // The file ends with the 0x1A end-of-file mark, and byte 4 holds the count of 2 rows.
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 2);  // record count
}

}  // namespace
}  // namespace zav::db
