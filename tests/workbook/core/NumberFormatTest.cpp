// What a cell shows through its number format: the sections, colours, literals, digit and date
// patterns, and the same cells as LibreOffice renders them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FormatRecords.h"
#include "NumberFormat.h"
#include "OfficeTools.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

std::string Shown(const XlsVariant& value, std::u16string_view format) {
  return WideToUtf8(XlsFormatValueToWide(value, format));
}

constexpr double kDate = 46096.0;  // 15.03.2026, a Sunday

TEST(NumberFormat, SectionsFollowTheSignAndTheColourOfTheSectionUsed) {
  int color = -1;
  bool hasDate = false, hasTime = false;
  const std::u16string format = u"#,##0.00;[Red]-#,##0.00";
  EXPECT_EQ(XlsFormatValueToWide(1234.5, format, color, hasDate, hasTime), u"1,234.50");
  EXPECT_EQ(color, -1);
  // The minus comes from the section, not from the value.
  EXPECT_EQ(XlsFormatValueToWide(-1234.5, u"#,##0.00;[Red](#,##0.00)", color, hasDate, hasTime), u"(1,234.50)");
  EXPECT_EQ(color, 0x0000FF);
  EXPECT_EQ(XlsFormatValueToWide(-1234.5, format, color, hasDate, hasTime), u"-1,234.50");
  EXPECT_FALSE(hasDate || hasTime);
  EXPECT_EQ(Shown(0.0, u"0;-0;\"zero\""), "zero");
  EXPECT_EQ(Shown(0.0, u"0;-0"), "0");
  EXPECT_EQ(Shown(-5.0, u"0"), "-5");
  EXPECT_EQ(Shown(-0.001, u"0.00"), "0.00");  // a value that rounds to zero has no sign
  EXPECT_EQ(Shown(7.0, u"[Blue]0"), "7");
  // Colours by their number in the standard palette: 1 is black, 3 red, 10 green, 56 dark grey.
  const std::pair<const char16_t*, int> numbered[] = {
      {u"[Color1]0", 0x000000}, {u"[color10]0", 0x008000}, {u"[COLOR56]0", 0x333333}, {u"[Color3]0", 0x0000FF}};
  for (const auto& [tagged, expected] : numbered) {
    color = -1;
    EXPECT_EQ(XlsFormatValueToWide(7.0, tagged, color, hasDate, hasTime), u"7");
    EXPECT_EQ(color, expected) << WideToUtf8(tagged);
  }
  EXPECT_EQ(Shown(7.0, u"[Color57]0"), "");  // no such colour: no rule shows "["
  EXPECT_EQ(Shown(7.0, u"[Purple]0"), "");  // not a colour: no rule shows "["
}

TEST(NumberFormat, TextValuesUseTheTextSectionOrTheTextPlaceholder) {
  EXPECT_EQ(Shown(u"abc", u"0.00"), "abc");
  EXPECT_EQ(Shown(u"abc", u"@ \"units\""), "abc units");
  EXPECT_EQ(Shown(u"abc", u"0;-0;0;\"<\"@\">\""), "<abc>");
  EXPECT_EQ(Shown(true, u"0.00"), "TRUE");
  EXPECT_EQ(Shown(XlsError{0x07}, u"0.00"), "#DIV/0!");
  EXPECT_EQ(Shown(42.0, u"@"), "42");
}

TEST(NumberFormat, LiteralsEscapesAndLocaleTags) {
  EXPECT_EQ(Shown(5.0, u"\\#0"), "#5");
  EXPECT_EQ(Shown(5.0, u"0_)"), "5 ");
  EXPECT_EQ(Shown(5.0, u"*-0"), "-5");
  EXPECT_EQ(Shown(5.0, u"[$€-407] 0.00"), "€ 5.00");
  EXPECT_EQ(Shown(5.0, u"0.00\" lei\""), "5.00 lei");
  EXPECT_EQ(Shown(1234567.0, u"#,##0,\" mii\""), "1,235 mii");
}

TEST(NumberFormat, DatesAndTimes) {
  int color = 0;
  bool hasDate = false, hasTime = false;
  // A date-time value before 1900 cannot be shown.
  EXPECT_EQ(XlsFormatValueToWide(XlsDateTime{-1}, u"dd.mm.yyyy", color, hasDate, hasTime), std::u16string(19, u'#'));
  EXPECT_EQ(XlsFormatValueToWide(kDate + 0.5 + 5.0 / 1440, u"h:mm", color, hasDate, hasTime), u"12:05");
  EXPECT_TRUE(hasTime);
  EXPECT_FALSE(hasDate);
  EXPECT_EQ(XlsFormatValueToWide(kDate, u"mm/dd", color, hasDate, hasTime), u"03.15");
  EXPECT_TRUE(hasDate);
  EXPECT_EQ(Shown(kDate + 0.25, u"dd.mm.yyyy hh:mm"), "15.03.2026 06:00");
  EXPECT_EQ(Shown(kDate + 0.75, u"h:mm AM/PM"), "6:00 PM");
  EXPECT_EQ(Shown(kDate + 0.75, u"h:mm am/pm"), "6:00 pm");
  EXPECT_EQ(Shown(0.0104, u"mm:ss"), "14:58");
  EXPECT_EQ(Shown(1.5, u"[h]:mm:ss"), "36:00:00");
  EXPECT_EQ(Shown(kDate, u"dddd d mmmm yyyy"), "duminică 15 martie 2026");
  EXPECT_EQ(Shown(kDate + 2, u"ddd, d mmm yy"), "Ma, 17 mar 26");
  EXPECT_EQ(Shown(XlsDateTime{kDate}, u"[$-F800]dddd, mmmm dd, yyyy"), "15 martie 2026");
  EXPECT_EQ(Shown(XlsDateTime{kDate + 0.5}, u"[$-F400]h:mm:ss AM/PM"), "12:00:00");
  EXPECT_EQ(Shown(XlsDateTime{kDate}, u""), "15.03.2026");
}

// An exponent written "E-" shows its sign only when the exponent is negative, wherever literals
// stand around the digits.
TEST(NumberFormat, AnExponentWrittenEMinusAmongLiterals) {
  struct Case {
    double value;
    std::u16string format;
    const char* shown;
  };
  const Case cases[] = {
      {1234.5, u"0.00E-00", "1.23E03"},
      {0.00012, u"0.00E-00", "1.20E-04"},
      {-0.00012, u"0.00E-00", "-1.20E-04"},
      {1234.5, u"\"x=\"0.00E-00", "x=1.23E03"},
      {0.00012, u"\"x=\"0.00E-00", "x=1.20E-04"},
      {1234.5, u"0.00E-00\" m\"", "1.23E03 m"},
      {0.00012, u"0.00E-00\" m\"", "1.20E-04 m"},
      {1234.5, u"(0.00E-00)", "(1.23E03)"},
      {0.00012, u"(0.00E-00)", "(1.20E-04)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.value, c.format), c.shown) << WideToUtf8(c.format) << " " << c.value;
}

TEST(NumberFormat, PlainText) {
  EXPECT_EQ(Shown(1234.5, u""), "1234.5");
  EXPECT_EQ(Shown(0.1 + 0.2, u"General"), "0.3");
  EXPECT_EQ(Shown(1e20, u""), "1E20");
  EXPECT_EQ(Shown(-1.5e-7, u""), "-1.5E-7");
  EXPECT_EQ(Shown(XlsVariant{}, u"0.00"), "");
}

// Cells written by python3-xlwt with a value and a format, shown by LibreOffice and by the
// engine. Names of months and days are asked for in Romanian ([$-418]) on both sides.
struct RenderCase {
  XlsVariant value;
  std::u16string format;
};

const std::vector<RenderCase>& RenderCases() {
  static const std::vector<RenderCase> cases = {
      {1234.5, u"0"},
      {2.5, u"0"},
      {-2.5, u"0"},
      {1.005, u"0.00"},
      {0.125, u"0.00"},
      {1234.5, u"#,##0"},
      {1234567.891, u"#,##0.00"},
      {-1234567.891, u"#,##0.00"},
      {0.5, u"#.##"},
      {1.0, u"#.##"},
      {1.25, u"0.0#"},
      {0.07, u"0%"},
      {0.12345, u"0.00%"},
      {12345.678, u"0.00E+00"},
      {0.00012345, u"0.00E+00"},
      {12345.0, u"##0.0E+0"},
      {1234.5, u"0.00E-00"},
      {0.00012, u"\"x=\"0.00E-00"},
      {1234.5, u"0.00E-00\" m\""},
      {0.00012, u"(0.00E-00)"},
      {1234.5, u"#,##0 _$;-#,##0 _$"},
      {-1234.5, u"#,##0 _$;[Red]-#,##0 _$"},
      {1234.5, u"#,##0.00 _$;-#,##0.00 _$"},
      {-1234.5, u"#,##0.00 _$;[Red]-#,##0.00 _$"},
      {-1234.5, u"#,##0.00;[Red]-#,##0.00"},
      {0.0, u"0;-0;\"zero\""},
      {-1234.0, u"$#,##0"},
      {1234567.0, u"#,##0,"},
      {12.5, u"0.00\" lei\""},
      {12.5, u"\\#0.0"},
      {1e20, u"0"},
      {123456789012.0, u"#,##0"},
      {kDate, u"dd.mm.yyyy"},
      {kDate + 0.6, u"dd.mm.yyyy hh:mm:ss"},
      {kDate + 0.6, u"d.m.yy h:mm"},
      {kDate + 0.6, u"hh:mm"},
      {kDate + 0.6, u"h:mm AM/PM"},
      {kDate + 0.6, u"h:mm:ss AM/PM"},
      {0.0104, u"mm:ss"},
      {1.5, u"[h]:mm:ss"},
      {kDate, u"[$-418]dddd, d mmmm yyyy"},
      {kDate + 2, u"[$-418]ddd d mmm yy"},
      {kDate + 300, u"[$-418]mmmm yyyy"},
      {u"abc", u"@"},
      {u"abc", u"@\" units\""},
      {1234.5, u"General"},
      {0.1, u"General"},
  };
  return cases;
}

std::string PythonValue(const XlsVariant& value) {
  if (const auto* number = std::get_if<double>(&value)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", *number);
    return text;
  }
  return "'" + WideToUtf8(std::get<std::u16string>(value)) + "'";
}

std::string PythonString(const std::u16string& text) {
  std::string quoted = "'";
  for (char c : WideToUtf8(text)) {
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// LibreOffice keeps the older cedilla letters in its Romanian names, where the program writes
// the comma-below letters; and it widens the blank of "_x" to the width of x, where the program
// writes one blank. Runs of blanks are compared as one.
std::string Comparable(std::string text) {
  const std::pair<std::string, std::string> letters[] = {{"ţ", "ț"}, {"ş", "ș"}, {"Ţ", "Ț"}, {"Ş", "Ș"}};
  for (const auto& [cedilla, comma] : letters)
    for (size_t at; (at = text.find(cedilla)) != std::string::npos;) text.replace(at, cedilla.size(), comma);
  for (size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(NumberFormat, ShowsWhatLibreOfficeShows) {
  zav::test::TempDir dir;
  std::string script = "import sys, xlwt\nwb = xlwt.Workbook()\nws = wb.add_sheet('S')\n";
  int row = 0;
  for (const RenderCase& c : RenderCases()) {
    script += "ws.write(" + std::to_string(row++) + ", 0, " + PythonValue(c.value) +
              ", xlwt.easyxf(num_format_str=" + PythonString(c.format) + "))\n";
  }
  script += "wb.save(sys.argv[1])\n";
  const auto xls = dir / "formats.xls";
  const auto written = test::RunPythonScript(dir.path(), script, {xls.string()});
  ASSERT_EQ(written.status, 0) << written.output;
  const auto converted = test::RunLibreOffice(
      "--convert-to " + test::quoted("csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,true") + " --outdir " +
      test::quoted(dir.str()) + " " + test::quoted(xls.string()));
  const std::vector<std::string> lines = test::ReadLines(dir / "formats.csv");
  ASSERT_EQ(lines.size(), RenderCases().size()) << converted.output;
  for (size_t i = 0; i < lines.size(); ++i) {
    const RenderCase& c = RenderCases()[i];
    EXPECT_EQ(Comparable(Shown(c.value, c.format)), Comparable(lines[i])) << "format " << WideToUtf8(c.format);
  }
}


// A table of formats and values as LibreOffice showed them, kept in
// tests/fixtures/workbook/number_formats_shown.txt with the script that made it: fractions,
// question marks, thousands scaling, conditions, sections by sign, times with tenths and
// negative numbers under date and time formats.
struct ShownCase {
  std::string format;
  XlsVariant value;
  std::string shown;
};

std::vector<ShownCase> ShownTable() {
  std::ifstream in(std::string(ZAV4_FIXTURES) + "/workbook/number_formats_shown.txt", std::ios::binary);
  std::vector<ShownCase> table;
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string value = line.substr(first + 1, second - first - 1);
    ShownCase c{line.substr(0, first), {}, line.substr(second + 1)};
    if (value.rfind("n:", 0) == 0) c.value = std::strtod(value.c_str() + 2, nullptr);
    else c.value = Utf8ToWide(value.substr(2));
    table.push_back(std::move(c));
  }
  return table;
}

// The formats of the table that are built-in ones: the file holds only their number, and
// LibreOffice showed the built-in format of that number.
int BuiltInNumberOf(const std::string& format) {
  const std::pair<int, const char*> builtIn[] = {{1, "0"},         {2, "0.00"},      {3, "#,##0"},   {4, "#,##0.00"},
                                                 {9, "0%"},        {10, "0.00%"},    {11, "0.00E+00"}, {12, "# ?/?"},
                                                 {13, "# ?\?/??"},  {45, "mm:ss"},    {46, "[h]:mm:ss"}, {47, "mm:ss.0"},
                                                 {48, "##0.0E+0"}, {49, "@"}};
  for (const auto& [number, text] : builtIn)
    if (format == text) return number;
  return -1;
}

TEST(NumberFormat, ShowsWhatLibreOfficeShowedForATableOfFormatsAndValues) {
  const std::vector<ShownCase> table = ShownTable();
  ASSERT_GT(table.size(), 1000u);
  for (const ShownCase& c : table) {
    const std::string value = std::holds_alternative<double>(c.value) ? PythonValue(c.value)
                                                                     : WideToUtf8(std::get<std::u16string>(c.value));
    EXPECT_EQ("[" + Shown(c.value, Utf8ToWide(c.format)) + "]", "[" + c.shown + "]")
        << "format " << c.format << ", value " << value;
    if (const int number = BuiltInNumberOf(c.format); number >= 0) {
      EXPECT_EQ("[" + Shown(c.value, BuiltInFormat(number)) + "]", "[" + c.shown + "]")
          << "built-in format " << number << ", value " << value;
    }
  }
}

}  // namespace
}  // namespace zav::xls
