#pragma once
// Numbers shown as fractions through the fraction part of a number format ("# ?/?", "# ??/??",
// "?/8", "0 00/00"): the closest fraction whose denominator has at most as many digits as the
// pattern's places, or the pattern's own denominator.

#include <string>
#include <string_view>

namespace zav::xls {

/// The patterns of a fraction: the whole part (empty when the format has none, so that the
/// whole value goes into the numerator), the numerator places and the denominator (places, or
/// the digits of a fixed denominator).
struct XlsFractionPattern {
  std::u16string_view whole;
  std::u16string_view numerator;
  std::u16string_view denominator;
};

/// What a fraction pattern shows for a non-negative value: the whole part's text and the
/// fraction's text ("1/2", or blanks in its place when the fraction is 0 after a whole part).
struct XlsFractionText {
  std::u16string whole;
  std::u16string fraction;
  bool nonZero = false;  // a digit other than 0 is shown
};

XlsFractionText FormatFraction(double value, const XlsFractionPattern& pattern);

}  // namespace zav::xls
