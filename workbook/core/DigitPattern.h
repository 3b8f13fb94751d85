#pragma once
// Numbers shown through the digit part of a number format ("#,##0.00", "0%", "0.00E+00"), with
// the program's fixed separators: "." before the decimals, "," between thousands.

#include <string>
#include <string_view>

namespace zav::xls {

/// The text of a non-negative value through a digit pattern made of # 0 ? , . % + - E e.
/// "0" is a digit always shown, "#" one shown when significant, "?" one shown as a blank when
/// not significant; a "," between digit places groups thousands, and each "," after the last
/// digit place (before or after the decimals) divides by 1,000; each "%" multiplies by 100 and
/// stays in the text; "E+" or "E-" followed by zeros writes an exponent. Other characters of
/// the pattern are copied in their places; the point only when decimals follow it. A pattern
/// without digit places is copied as it is. Values are rounded half away from zero on their 15
/// significant digits.
std::u16string FormatDigits(double value, std::u16string_view pattern);

/// Whether a character is a digit place: "0", "#" or "?".
constexpr bool IsDigitPlace(char16_t c) { return c == u'0' || c == u'#' || c == u'?'; }

/// Whether the pattern holds a digit place.
bool HasDigitPlaces(std::u16string_view pattern);

/// The digits of a whole number widened to its places ("00?", counted from the right): a "0"
/// place not filled shows "0", a "?" place a blank, a "#" place nothing.
std::string PadDigits(std::string digits, std::u16string_view places);

/// A number as plain text: up to 15 significant digits, "." as decimal separator, an exponent
/// ("1E20", "1.5E-7") beyond 15 integer digits or below 0.00001.
std::u16string PlainNumberText(double value);

}  // namespace zav::xls
