// Text typed into a cell: numbers with or without thousand separators, booleans, dates and
// times in the program's settings, and text that only looks like one of them.

#include <gtest/gtest.h>

#include "XlsCellText.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

TEST(XlsCellText, ReadsNumbersBooleansDatesAndText) {
  struct Case {
    const char16_t* text;
    XlsVariant value;
    const char16_t* dateFormat;
  };
  const Case cases[] = {
      {u"1,234.5", 1234.5, u""},
      {u"-1,234,567", -1234567.0, u""},
      {u"1234", 1234.0, u""},
      {u"+5", 5.0, u""},
      {u"1.5E3", 1500.0, u""},
      {u"12,34", std::u16string(u"12,34"), u""},
      {u"1,23,456", std::u16string(u"1,23,456"), u""},
      {u"1.234,5", std::u16string(u"1.234,5"), u""},
      {u",123", std::u16string(u",123"), u""},
      {u"true", true, u""},
      {u"FALSE", false, u""},
      {u"15.03.2026", 46096.0, u"dd.MM.yyyy"},
      {u"12:30", 0.5208333333333334, u"hh:mm:ss"},
      {u"31.02.2026", std::u16string(u"31.02.2026"), u""},
      {u"Str. Lunga 5", std::u16string(u"Str. Lunga 5"), u""},
      {u"", std::u16string(), u""},
      {u"inf", std::u16string(u"inf"), u""},
  };
  for (const Case& c : cases) {
    const TXlsTextValue read = ReadCellText(c.text);
    EXPECT_EQ(read.value, c.value) << WideToUtf8(c.text);
    EXPECT_EQ(read.dateFormat, c.dateFormat) << WideToUtf8(c.text);
  }
}

}  // namespace
}  // namespace zav::xls
