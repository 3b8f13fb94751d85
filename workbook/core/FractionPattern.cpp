#include "FractionPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DigitPattern.h"

namespace zav::xls {

namespace {

// The most denominator places looked at: a denominator below 10,000,000.
constexpr int kMaxDenominatorPlaces = 7;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int CountOf(std::u16string_view text, char16_t c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

// A denominator written with a digit other than 0 ("8", "16", "100") is fixed.
double FixedDenominator(std::u16string_view pattern) {
  if (pattern.empty() || !std::all_of(pattern.begin(), pattern.end(), IsDigit)) return 0;
  if (std::none_of(pattern.begin(), pattern.end(), [](char16_t c) { return c >= u'1' && c <= u'9'; })) return 0;
  double value = 0;
  for (char16_t c : pattern) value = value * 10 + (c - u'0');
  return value;
}

// A numerator exactly halfway between two whole numbers goes to the smaller one.
double RoundHalfDown(double value) { return std::ceil(value - 0.5) + 0.0; }  // never -0

struct Fraction {
  double numerator = 0;
  double denominator = 1;
};

// The fraction closest to value among the denominators 1..largest, the smaller denominator
// among equally close ones: the last convergent of value's continued fraction that stays within
// the bound, or the best fraction between it and the convergent before it.
Fraction Closest(double value, double largest) {
  double p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double rest = value;
  for (int step = 0; step < 64; ++step) {
    const double a = std::floor(rest);
    const double q2 = q0 + a * q1;
    if (!(q2 <= largest)) break;
    const double p2 = p0 + a * p1;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    rest = 1 / (rest - a);  // infinite once value is reached exactly, and the next step ends
  }
  const double k = std::floor((largest - q0) / q1);
  const Fraction convergent{p1, q1}, between{p0 + k * p1, q0 + k * q1};
  const double convergentError = std::fabs(value - convergent.numerator / convergent.denominator);
  const double betweenError = std::fabs(value - between.numerator / between.denominator);
  if (betweenError < convergentError || (betweenError == convergentError && between.denominator < q1)) return between;
  return convergent;
}

std::string WholeDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A denominator's digits under its places: "0" places are filled with leading zeros, "?" places
// with blanks after the digits.
std::string DenominatorText(double denominator, std::u16string_view places) {
  std::string digits = WholeDigits(denominator);
  const size_t zeros = static_cast<size_t>(CountOf(places, u'0'));
  if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
  const size_t width = zeros + static_cast<size_t>(CountOf(places, u'?'));
  if (digits.size() < width) digits.append(width - digits.size(), ' ');
  return digits;
}

}  // namespace

XlsFractionText FormatFraction(double value, const XlsFractionPattern& pattern) {
  if (!std::isfinite(value)) value = 0;
  const bool hasWhole = !pattern.whole.empty();
  double whole = hasWhole ? std::floor(value) : 0;
  const double rest = value - whole;
  const double fixed = FixedDenominator(pattern.denominator);
  Fraction fraction;
  if (fixed > 0) {
    fraction = {RoundHalfDown(rest * fixed), fixed};
  } else {
    const int places = std::min(static_cast<int>(pattern.denominator.size()), kMaxDenominatorPlaces);
    fraction = Closest(rest, std::pow(10.0, places) - 1);
  }
  if (hasWhole && fraction.numerator >= fraction.denominator) {  // the fraction rounded up to 1
    whole += 1;
    fraction.numerator = 0;
  }

  XlsFractionText text;
  text.nonZero = whole != 0 || fraction.numerator != 0;
  const bool blankFraction = hasWhole && fraction.numerator == 0 && CountOf(pattern.numerator, u'0') == 0;
  if (hasWhole) {
    text.whole = FormatDigits(whole, pattern.whole);
    if (text.whole.empty() && blankFraction) text.whole = u"0";  // a value shown as nothing at all
  }
  if (blankFraction) {
    const int width = CountOf(pattern.numerator, u'?') + 1 + CountOf(pattern.denominator, u'?');
    text.fraction.assign(static_cast<size_t>(width), u' ');
  } else {
    const std::string denominator =
        fixed > 0 ? WholeDigits(fixed) : DenominatorText(fraction.denominator, pattern.denominator);
    text.fraction = Ascii(PadDigits(WholeDigits(fraction.numerator), pattern.numerator)) + u'/' + Ascii(denominator);
  }
  return text;
}

}  // namespace zav::xls
