/*
 * Turns typed cell text into a value by trying four readings in order. First a number (after
 * removing thousand separators that stand in their places), then TRUE or FALSE, then a date-time
 * in the regional settings, and finally the text itself. The first reading that succeeds wins, so
 * a text such as "1,234" never reaches the date reader.
 */
#include "XlsCellText.h"

#include <charconv>
#include <cmath>

#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr char16_t kDecimal = u'.', kThousands = u',';

// The text without its thousand separators when they stand where they belong: every 4th place
// from the right end of the integer part (a "-" there is accepted too); else unchanged.
std::u16string WithoutThousands(std::u16string_view text) {
  const size_t point = text.find(kDecimal);
  const bool separatorAfterPoint =
      point != std::u16string_view::npos && text.find(kThousands, point) != std::u16string_view::npos;
  // A separator after the decimal point, or one at the very start, keeps the text whole;
  // ReadNumber then refuses the ',' and the text stays text.
  if (separatorAfterPoint || (!text.empty() && text.front() == kThousands)) return std::u16string(text);
  const std::u16string_view integer = text.substr(0, point);
  if (integer.size() >= 4) {
    // Checks every 4th place from the right of the integer part. For "1,234" (5 characters), place
    // 4 is index 1, the ',', so the separators are removed. For "12,34", index 1 is '2', so the
    // text is kept.
    for (size_t place = 4; place <= integer.size(); place += 4) {
      const char16_t c = integer[integer.size() - place];
      if (c != kThousands && c != u'-') return std::u16string(text);
    }
  }
  std::u16string result;
  for (char16_t c : text)
    if (c != kThousands) result += c;
  return result;
}

bool ReadNumber(std::u16string_view text, double& value) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == u'+') text.remove_prefix(1);
  std::string ascii;
  for (char16_t c : text) {
    // Only digits, '.', '-', 'e' and 'E' pass after the leading blanks and one '+', so a trailing
    // blank or any other character means it is not a number.
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'e' || c == u'E')) return false;
    ascii += static_cast<char>(c);
  }
  if (ascii.empty()) return false;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The whole text must be consumed and the value finite. from_chars reports an out-of-range value
  // as an error, so an overflowing number stays text.
  return error == std::errc() && end == ascii.data() + ascii.size() && std::isfinite(value);
}

}  // namespace

TXlsTextValue ReadCellText(std::u16string_view text) {
  double number = 0;
  if (ReadNumber(WithoutThousands(text), number)) return {number, {}};
  const std::u16string upper = WideUpperCase98(text);
  // Compared in upper case, so "true" or "False" read as booleans too.
  if (upper == u"TRUE" || upper == u"FALSE") return {upper == u"TRUE", {}};
  if (const auto date = XlsTryStrToDateTime(text)) return {date->value, date->format};
  return {std::u16string(text), {}};
}

}  // namespace zav::xls
