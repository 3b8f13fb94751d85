// The engine's shared helpers and its message table.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// 27 = 1*26+1 gives AA, 52 = 1*26+26 gives AZ, 256 = 9*26+22 gives IV; there is no letter for
// zero.
TEST(EncodeColumn, WritesBase26LettersWithoutZero) {
  const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}};
  for (const auto& [column, letters] : cases) EXPECT_EQ(EncodeColumn(column), letters) << column;
}

TEST(Messages, AreFormattedFromTheTable) {
  // These two messages print their integer argument in hex.
  EXPECT_EQ(FormatMessage(XlsMessage::InvalidRecord, {0x209LL}), "Record with ID 0x209 is invalid");
  EXPECT_EQ(FormatMessage(XlsMessage::TokenNotSupported, {0x5LL}),
            "Error reading formula, Token Id: 0x 5 is not supported");
  EXPECT_EQ(FormatMessage(XlsMessage::InvalidSheetNumber, {7LL, 1LL, 3LL}),
            "Sheet number \"7\" invalid. Must be between 1 and 3");
  EXPECT_EQ(FormatMessage(XlsMessage::FileNotFound, {std::string("Raport.xls")}), "Can't find the file \"Raport.xls\"");
  EXPECT_EQ(FormatMessage(XlsMessage::NoAdapterLinked), "There is no Adapter linked to the report");
  try {
    // Throws an EExcelException that carries both the message id and the formatted text.
    RaiseXls(XlsMessage::MissingRowRecord, {12LL});
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_EQ(e.id(), XlsMessage::MissingRowRecord);
    EXPECT_STREQ(e.what(), "Missing ROW Record for row 12");
  }
}

TEST(CountersWithLimits, RefuseResultsOutsideTheirRange) {
  // Little-endian 0xFFFE is 65534; adding 1 reaches the maximum 65535 and is allowed.
  uint8_t data[2] = {0xFE, 0xFF};
  IncMaxWord(data, 0, 1, 65535);
  EXPECT_EQ(GetWord(data, 0), 65535);
  try {
    // 65536 exceeds the maximum, so this call throws.
    IncMaxWord(data, 0, 1, 65535);
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  }
  // Byte 0 is now 0xFF; 255 - 256 = -1 is below the range.
  EXPECT_THROW(IncMaxByte(data, 0, -256, 255), EExcelException);
  int value = 300;
  // 300 - 1 = 299 is still above 255, so the call throws.
  EXPECT_THROW(IncMaxValue(value, -1, 255), EExcelException);  // already outside
  // 65535 + 10 is clamped to the upper bound 100 instead of throwing.
  IncWordClamped(data, 0, 10, 0, 100);
  EXPECT_EQ(GetWord(data, 0), 100);
}

TEST(StringSizes, AreMeasuredInsideTheirBuffer) {
  // count 2, rich + 16-bit, 1 run: 2 + 1 + 2 + 4 + 4.
  const std::vector<uint8_t> rich = {2, 0, 0x09, 1, 0, 'a', 0, 'b', 0, 0, 0, 0, 0};
  // Flags 0x09 mark 16-bit characters (0x01) and rich text (0x08).
  EXPECT_EQ(GetStrLen(2, rich.data(), rich.size(), 0), 13u);
  size_t position = 0;
  // The position moves past the whole string, including the run data.
  EXPECT_EQ(ReadStrFromBuffer(2, rich.data(), rich.size(), position), u"ab");
  EXPECT_EQ(position, 13u);
  const std::vector<uint8_t> cut = {9, 0, 'a'};
  position = 0;
  // The length says 9 characters but only one byte follows the flags.
  EXPECT_THROW(ReadStrFromBuffer(1, cut.data(), cut.size(), position), EExcelException);
  // A one-byte buffer ends before the flags byte.
  EXPECT_THROW(GetStrLen(1, cut.data(), 1, 0), EExcelException);
  EXPECT_THROW(GetStrLen(3, cut.data(), cut.size(), 0), EExcelException);
}

TEST(Texts, ConvertBetweenWidths) {
  // Only characters above U+00FF count as wide.
  EXPECT_TRUE(IsWide(u"a\u0219"));
  EXPECT_FALSE(IsWide(u"a\u00e2"));
  // Characters above U+00FF become '?', and Latin-1 ones keep their byte.
  EXPECT_EQ(NarrowWithQuestionMark(u"a\u0219\u00e2"), "a?\xe2");
  EXPECT_EQ(StringToWideStringNoCodePage("\xe2x"), u"\u00e2x");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("Sc\u0103ri\u0219oara \U0001F600")), "Sc\u0103ri\u0219oara \U0001F600");
  EXPECT_EQ(WideUpperCase98(u"\u0219ir \u00e2 abc"), u"\u0218IR \u00c2 ABC");
  // The dotless i becomes the plain capital I; the dotted capital stays as it is.
  EXPECT_EQ(WideUpperCase98(u"\u0131i\u0130 \u0103\u0163\u021b"), u"II\u0130 \u0102\u0162\u021a");
  // The match ignores case outside quotes; the quoted "sum" is left as it is.
  EXPECT_EQ(ReplaceOutsideQuotes(u"=sum(A1)&\"sum\"", u"SUM", u"SUMA"), u"=SUMA(A1)&\"sum\"");
  // The search starts at index 2 and finds the later b at index 3; -1 means not found.
  EXPECT_EQ(PosFrom(u"b", u"abcb", 2), 3);
  EXPECT_EQ(PosFrom(u"x", u"abcb", 0), -1);
}

TEST(DateTexts, AreReadInTheProgramsRegionalSettings) {
  const auto date = XlsTryStrToDateTime(u"15.03.2024");
  ASSERT_TRUE(date);
  // Serial day numbers: 1 is 31.12.1899, so 36526 is 01.01.2000 and 45366 is 15.03.2024.
  EXPECT_EQ(date->value, 45366);
  EXPECT_TRUE(date->hasDate);
  EXPECT_FALSE(date->hasTime);
  EXPECT_EQ(date->format, u"dd.MM.yyyy");
  const auto both = XlsTryStrToDateTime(u"01.01.2000 12:30");
  ASSERT_TRUE(both);
  // Half a day plus half an hour is 12:30.
  EXPECT_DOUBLE_EQ(both->value, 36526.5 + 0.5 / 24);
  EXPECT_EQ(both->format, u"dd.MM.yyyy hh:mm:ss");
  EXPECT_TRUE(XlsTryStrToDateTime(u"08:15")->hasTime);
  EXPECT_EQ(DateTimeToText(45366), u"15.03.2024");
  // The fraction .75 prints as 18:00:00.
  EXPECT_EQ(DateTimeToText(36526.75), u"01.01.2000 18:00:00");
  EXPECT_EQ(DateTimeToText(1), u"31.12.1899");
  // An impossible day, extra parts, letters, a lone number, an empty text and hour 25 are all
  // rejected.
  for (const char16_t* text : {u"31.02.2024", u"1.2.3.4", u"abc", u"12", u"", u"25:00"})
    EXPECT_FALSE(XlsTryStrToDateTime(text)) << WideToUtf8(text);
}

}  // namespace
}  // namespace zav::xls
