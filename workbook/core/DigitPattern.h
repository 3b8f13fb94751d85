#pragma once
// Numbers shown through the digit part of a number format ("#,##0.00", "0%", "0.00E+00"), with
// the program's fixed separators: "." before the decimals, "," between thousands.

#include <string>
#include <string_view>
#include <vector>

namespace zav::xls {

/// The digit pattern of a number format's section, with the literals among its digits told
/// apart from the pattern's own characters (# 0 ? , . % and an exponent E+ E- e+ e-). One pattern
/// spans the section: its digit places take the digits of one number, and each literal is shown
/// where it stands among them ("00\-00" shows 1234 as "12-34").
class XlsDigitPattern {
 public:
  XlsDigitPattern() = default;
  /// A pattern written as text: the characters above are the pattern's, any other is a literal.
  explicit XlsDigitPattern(std::u16string_view pattern);

  void AddPattern(char16_t c);
  void AddLiteral(std::u16string_view text);

  const std::u16string& Chars() const { return chars_; }
  bool IsLiteral(size_t at) const { return literal_[at]; }
  /// Whether a digit place ("0", "#" or "?") is among the pattern's own characters.
  bool HasDigitPlaces() const;

 private:
  std::u16string chars_;
  std::vector<bool> literal_;
};

/// What a pattern shows of a number, and whether a digit of it other than zero is shown.
struct XlsDigitsText {
  std::u16string text;
  bool nonZero = false;
};

/// The text of a non-negative value through a digit pattern. "0" is a digit always shown, "#"
/// one shown when significant, "?" one shown as a blank when not significant; integer digits
/// beyond the places are shown at the first place, and those of a pattern without integer places
/// before all of it. A "," between digit places groups thousands, and each "," after the last
/// digit place (before or after the decimals) divides by 1,000; each "%" multiplies by 100 and
/// stays in the text; "E+" or "E-" followed by zeros writes an exponent. The point is shown only
/// when decimals follow it; a second point is a literal. A pattern without digit places is shown
/// as it is written. Values are rounded half away from zero on their 15 significant digits.
XlsDigitsText FormatDigits(double value, const XlsDigitPattern& pattern);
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
