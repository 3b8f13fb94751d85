#include "DigitPattern.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>

#include "XlsUtils.h"

namespace zav::xls {

namespace {

// A non-negative value as decimal digits: value = 0.<digits> x 10^exponent, without leading or
// trailing zeros (zero has no digits). Arithmetic on formats is done on these digits, so that
// rounding and the scaling of "%" and "," are exact.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

void TrimTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

DecimalDigits ToDecimal(double value) {
  DecimalDigits d;
  if (!(value > 0) || !std::isfinite(value)) return d;
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t e = text.find('e');
  d.digits += text[0];
  d.digits += text.substr(2, e - 2);
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  TrimTrailingZeros(d);
  return d;
}

// Rounds half away from zero so that at most `decimals` digits follow the point.
void RoundToDecimals(DecimalDigits& d, int decimals) {
  const long keep = static_cast<long>(d.exponent) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d = {};
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  TrimTrailingZeros(d);
}

char DigitAt(const DecimalDigits& d, long index) {
  if (index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(index)];
}

std::string IntegerDigits(const DecimalDigits& d) {
  std::string text;
  for (long i = 0; i < d.exponent; ++i) text += DigitAt(d, i);
  return text;
}

std::string FractionDigits(const DecimalDigits& d, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += DigitAt(d, static_cast<long>(d.exponent) + i);
  return text;
}

// What each character of a pattern does when the number is shown.
enum class Role : uint8_t {
  Literal,       // shown as it is
  IntegerPlace,  // an integer digit place
  Point,         // the decimal point
  DecimalPlace,
  Exponent,  // "E" of "E+00": the whole exponent is shown there
  Silent,    // shows nothing itself: a "," or the rest of the exponent
};

// What a digit pattern asks for. The places are kept as written: "0" a digit always shown, "#"
// one shown only when significant, "?" one shown as a blank when not significant.
struct ParsedPattern {
  std::vector<Role> roles;  // one per character of the pattern
  std::u16string integerPlaces, decimalPlaces;
  bool integerOptional = false;  // a "#" or "?" among the integer places
  bool grouping = false;
  int scale = 0;  // commas after the last digit place: each divides by 1,000
  bool point = false;
  bool scientific = false, exponentPlus = false;
  char16_t exponentLetter = u'E';
  int exponentZeros = 0;
  int percents = 0;
};

ParsedPattern Parse(const XlsDigitPattern& pattern) {
  const std::u16string& chars = pattern.Chars();
  auto patternChar = [&](size_t at, auto... wanted) {
    return at < chars.size() && !pattern.IsLiteral(at) && ((chars[at] == wanted) || ...);
  };
  ParsedPattern p;
  p.roles.assign(chars.size(), Role::Literal);
  bool seenPlace = false;
  int pendingCommas = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (pattern.IsLiteral(i)) continue;
    const char16_t c = chars[i];
    if (patternChar(i, u'E', u'e') && patternChar(i + 1, u'+', u'-') && !p.scientific) {
      p.scientific = true;
      p.exponentLetter = c;
      p.roles[i] = Role::Exponent;
      p.exponentPlus = chars[++i] == u'+';
      p.roles[i] = Role::Silent;
      while (patternChar(i + 1, u'0', u'#', u'?')) {
        p.roles[++i] = Role::Silent;
        ++p.exponentZeros;
      }
      continue;
    }
    if (IsDigitPlace(c) && !p.scientific) {
      if (p.point) {
        p.decimalPlaces += c;
        p.roles[i] = Role::DecimalPlace;
      } else {
        if (pendingCommas > 0 && seenPlace) p.grouping = true;
        p.integerPlaces += c;
        p.roles[i] = Role::IntegerPlace;
        if (c != u'0') p.integerOptional = true;
      }
      pendingCommas = 0;  // commas among the decimals show nothing
      seenPlace = true;
    } else if (c == u',' && !p.scientific) {
      ++pendingCommas;
      p.roles[i] = Role::Silent;
    } else if (c == u'.' && !p.point && !p.scientific) {
      p.point = true;
      p.roles[i] = Role::Point;
      p.scale = seenPlace ? pendingCommas : 0;
      pendingCommas = 0;
    } else if (c == u'%') {
      ++p.percents;
    }
  }
  if (seenPlace) p.scale += pendingCommas;
  return p;
}

int DecimalCount(const ParsedPattern& p) { return static_cast<int>(p.decimalPlaces.size()); }

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string ExponentText(const ParsedPattern& p, int exponent) {
  std::u16string text(1, p.exponentLetter);
  if (exponent < 0) text += u'-';
  else if (p.exponentPlus) text += u'+';
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < p.exponentZeros)
    digits.insert(0, static_cast<size_t>(p.exponentZeros) - digits.size(), '0');
  return text + Ascii(digits);
}

// Moves the point so that the mantissa shows the pattern's integer places; returns the exponent.
int Normalise(const ParsedPattern& p, DecimalDigits& d) {
  if (d.digits.empty()) return 0;
  const int places = std::max(1, static_cast<int>(p.integerPlaces.size()));
  const int magnitude = d.exponent - 1;  // value = d1.d2... x 10^magnitude
  int exponent;
  if (p.integerOptional && places > 1) {
    exponent = (magnitude >= 0 ? magnitude / places : -((-magnitude + places - 1) / places)) * places;
  } else {
    exponent = magnitude - (places - 1);
  }
  d.exponent -= exponent;
  RoundToDecimals(d, DecimalCount(p));
  const int step = p.integerOptional && places > 1 ? places : 1;
  if (d.exponent > places) {  // rounding carried into a new digit
    exponent += step;
    d.exponent -= step;
    RoundToDecimals(d, DecimalCount(p));
  }
  return exponent;
}

// Trailing decimal zeros that are not significant: dropped under "#", blanks under "?".
std::string TrimDecimals(std::string digits, std::u16string_view places) {
  for (size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '0' || places[k] == u'0') break;
    if (places[k] == u'?') digits[k] = ' ';
    else digits.erase(k, 1);
  }
  return digits;
}

}  // namespace

std::string PadDigits(std::string digits, std::u16string_view places) {
  std::string pad;
  for (size_t k = digits.size(); k < places.size(); ++k) {
    const char16_t place = places[places.size() - 1 - k];
    if (place == u'0') pad.insert(pad.begin(), '0');
    else if (place == u'?') pad.insert(pad.begin(), ' ');
  }
  return pad + digits;
}

bool HasDigitPlaces(std::u16string_view pattern) {
  for (char16_t c : pattern)
    if (IsDigitPlace(c)) return true;
  return false;
}

XlsDigitPattern::XlsDigitPattern(std::u16string_view pattern) {
  for (char16_t c : pattern) {
    if (std::u16string_view(u"#0?,.%Ee+-").find(c) != std::u16string_view::npos) AddPattern(c);
    else AddLiteral(std::u16string_view(&c, 1));
  }
}

void XlsDigitPattern::AddPattern(char16_t c) {
  chars_ += c;
  literal_.push_back(false);
}

bool XlsDigitPattern::HasDigitPlaces() const {
  for (size_t i = 0; i < chars_.size(); ++i)
    if (!literal_[i] && IsDigitPlace(chars_[i])) return true;
  return false;
}

void XlsDigitPattern::AddLiteral(std::u16string_view text) {
  chars_ += text;
  literal_.insert(literal_.end(), text.size(), true);
}

namespace {

bool HasNonZeroDigit(const std::string& digits) {
  return digits.find_first_of("123456789") != std::string::npos;
}

// Writes the integer digits of a number among the places of a pattern: each place its own
// digit, counted from the right; the first place also the digits beyond the places. A
// thousands separator goes before every third digit from the right that follows another digit;
// one that falls among the blanks of "?" places is a blank too, so that the digits keep their
// column.
class IntegerWriter {
 public:
  IntegerWriter(const std::string& digits, size_t places, bool grouping)
      : digits_(digits), places_(places), grouping_(grouping) {}

  // The place at `index` from the left; without places, every digit.
  void Place(size_t index, std::u16string& out) const {
    const long rightmost = static_cast<long>(digits_.size()) - static_cast<long>(places_ - index);
    Write(index == 0 ? 0 : std::max(rightmost, 0L), rightmost + 1, out);
  }
  void All(std::u16string& out) const { Write(0, static_cast<long>(digits_.size()), out); }

 private:
  void Write(long from, long to, std::u16string& out) const {
    for (long i = std::max(from, 0L); i < to; ++i) {
      const long fromRight = static_cast<long>(digits_.size()) - 1 - i;
      if (grouping_ && i > 0 && fromRight % 3 == 2) out += digits_[static_cast<size_t>(i) - 1] == ' ' ? u' ' : u',';
      out += static_cast<char16_t>(digits_[static_cast<size_t>(i)]);
    }
  }

  const std::string& digits_;
  size_t places_;
  bool grouping_;
};

}  // namespace

XlsDigitsText FormatDigits(double value, const XlsDigitPattern& pattern) {
  const std::u16string& chars = pattern.Chars();
  if (!pattern.HasDigitPlaces()) return {chars, false};
  const ParsedPattern p = Parse(pattern);
  DecimalDigits d = ToDecimal(std::fabs(value));
  if (!d.digits.empty()) d.exponent += 2 * p.percents - 3 * p.scale;
  int exponent = 0;
  if (p.scientific) exponent = Normalise(p, d);
  else RoundToDecimals(d, DecimalCount(p));

  const std::string integer = PadDigits(IntegerDigits(d), p.integerPlaces);
  const std::string fraction = p.point ? TrimDecimals(FractionDigits(d, DecimalCount(p)), p.decimalPlaces) : "";
  const IntegerWriter integers(integer, p.integerPlaces.size(), p.grouping);
  XlsDigitsText shown{{}, HasNonZeroDigit(integer) || HasNonZeroDigit(fraction)};
  if (p.integerPlaces.empty()) integers.All(shown.text);
  size_t integerPlace = 0, decimalPlace = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    switch (p.roles[i]) {
      case Role::Literal: shown.text += chars[i]; break;
      case Role::IntegerPlace: integers.Place(integerPlace++, shown.text); break;
      case Role::Point:
        if (!fraction.empty()) shown.text += u'.';
        break;
      case Role::DecimalPlace:
        if (decimalPlace < fraction.size()) shown.text += static_cast<char16_t>(fraction[decimalPlace]);
        ++decimalPlace;
        break;
      case Role::Exponent: shown.text += ExponentText(p, exponent); break;
      case Role::Silent: break;
    }
  }
  return shown;
}

std::u16string FormatDigits(double value, std::u16string_view pattern) {
  return FormatDigits(value, XlsDigitPattern(pattern)).text;
}

std::u16string PlainNumberText(double value) {
  if (!std::isfinite(value)) return Utf8ToWide(std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"));
  const std::u16string sign = value < 0 ? u"-" : u"";
  const DecimalDigits d = ToDecimal(std::fabs(value));
  if (d.digits.empty()) return u"0";
  const int magnitude = d.exponent - 1;
  if (magnitude >= 15 || magnitude < -5) {
    std::u16string text = sign + static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) text += u'.' + Ascii(d.digits.substr(1));
    return text + u'E' + Ascii(std::to_string(magnitude));
  }
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer.push_back('0');
  const long decimals = static_cast<long>(d.digits.size()) - d.exponent;
  std::u16string text = sign + Ascii(integer);
  if (decimals > 0) text += u'.' + Ascii(FractionDigits(d, static_cast<int>(decimals)));
  return text;
}

}  // namespace zav::xls
