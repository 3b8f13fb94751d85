#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "DatePattern.h"
#include "DigitPattern.h"
#include "FormatSections.h"
#include "FormulaDecoder.h"
#include "FractionPattern.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view prefix) {
  if (at > text.size() || text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[at + i]) != Upper(prefix[i])) return false;
  return true;
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (StartsWithNoCase(text, i, part)) return true;
  return false;
}

bool IsDateChar(char16_t c) {
  return std::u16string_view(u"./:ACDHMNPQSTWY").find(Upper(c)) != std::u16string_view::npos;
}
bool IsNumberChar(char16_t c) { return std::u16string_view(u"#%+,-.0?Ee").find(c) != std::u16string_view::npos; }
bool IsLiteralChar(char16_t c) {
  return std::u16string_view(u" !$&'()<=>^{}~\u00B4").find(c) != std::u16string_view::npos;
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "AM/PM" becomes "AMPM", so that its "/" is not taken for a date separator.
std::u16string JoinAmPm(std::u16string_view format) {
  std::u16string result;
  for (size_t i = 0; i < format.size(); ++i) {
    if (StartsWithNoCase(format, i, u"AM/PM")) {
      result += format.substr(i, 2);
      result += format.substr(i + 3, 2);
      i += 4;
    } else {
      result += format[i];
    }
  }
  return result;
}

// The letter of an elapsed-time tag ("[h]", "[mm]", "[ss]" without their brackets), or 0.
char16_t ElapsedUnit(std::u16string_view inside) {
  if (inside.empty()) return 0;
  for (char16_t u : inside)
    if (Upper(u) != Upper(inside[0])) return 0;
  const char16_t letter = Upper(inside[0]);
  return letter == u'H' || letter == u'M' || letter == u'S' ? letter : 0;
}

// The first date letter after `from`, outside quotes and escapes, is "s".
bool SecondsFollow(std::u16string_view section, size_t from) {
  for (size_t i = from; i < section.size(); ++i) {
    const char16_t c = Upper(section[i]);
    if (c == u'"') {
      const size_t close = section.find(u'"', i + 1);
      if (close == std::u16string_view::npos) return false;
      i = close;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      return StartsWithNoCase(section, i, u"[S");
    } else if (c >= u'A' && c <= u'Z') {
      return c == u'S';
    }
  }
  return false;
}

// The decimals of the seconds: the "0"s right after the point of "s." ("mm:ss.0").
int SecondDecimalsAt(std::u16string_view section, size_t point) {
  if (point == 0 || Upper(section[point - 1]) != u'S') return 0;
  int decimals = 0;
  while (point + 1 + decimals < section.size() && section[point + 1 + decimals] == u'0') ++decimals;
  return decimals;
}

constexpr size_t kNone = std::u16string_view::npos;

// What a date that cannot be shown shows: one before 1900 in a date-time value, or a serial too
// large for a date.
std::u16string DateNotShown() { return std::u16string(19, u'#'); }

// Where the parts of a fraction ("# ??/??") lie in a section.
struct FractionPlaces {
  size_t wholeStart = kNone, wholeEnd = kNone;
  size_t numeratorStart = 0, slash = 0, denominatorEnd = 0;
};

// The places of a fraction whose "/" is at `slash`, when digit places come before it and places
// or a fixed denominator after it. A run of places before them, separated by blanks, is the
// whole part.
std::optional<FractionPlaces> FractionAt(std::u16string_view section, size_t from, size_t slash) {
  if (slash == from || slash + 1 >= section.size() || !IsDigitPlace(section[slash - 1])) return std::nullopt;
  if (!IsDigitPlace(section[slash + 1]) && !IsDigit(section[slash + 1])) return std::nullopt;
  FractionPlaces f;
  f.slash = slash;
  f.numeratorStart = slash;
  while (f.numeratorStart > from && IsDigitPlace(section[f.numeratorStart - 1])) --f.numeratorStart;
  f.denominatorEnd = slash + 1;
  while (f.denominatorEnd < section.size() && (IsDigitPlace(section[f.denominatorEnd]) || IsDigit(section[f.denominatorEnd])))
    ++f.denominatorEnd;
  size_t blank = f.numeratorStart;
  while (blank > from && section[blank - 1] == u' ') --blank;
  const auto isWholePlace = [](char16_t c) { return IsDigitPlace(c) || c == u','; };
  if (blank < f.numeratorStart && blank > from && isWholePlace(section[blank - 1])) {
    f.wholeEnd = blank;
    f.wholeStart = blank;
    while (f.wholeStart > from && isWholePlace(section[f.wholeStart - 1])) --f.wholeStart;
  }
  return f;
}

// What a section holds, found before it is shown.
struct SectionLayout {
  bool dateParts = false;  // letters of a date or of a time of day
  bool elapsed = false;    // "[h]", "[mm]" or "[ss]"
  int secondDecimals = 0;  // "ss.0" shows one
  std::optional<FractionPlaces> fraction;
  bool textPlaceholder = false;  // "@": a section for texts, which shows a number as plain text

  // Digits and literals only: one digit pattern spans the section.
  bool DigitsOnly() const { return !dateParts && !elapsed && !fraction; }
};

SectionLayout ScanSection(std::u16string_view section, size_t from) {
  SectionLayout layout;
  std::optional<FractionPlaces> fraction;
  for (size_t i = from; i < section.size(); ++i) {
    const char16_t c = section[i];
    if (c == u'"') {
      const size_t close = section.find(u'"', i + 1);
      i = close == kNone ? section.size() : close;
    } else if (c == u'\\' || c == u'*' || c == u'_') {
      ++i;
    } else if (c == u'[') {
      const size_t close = section.find(u']', i);
      if (close == kNone) break;
      layout.elapsed = layout.elapsed || ElapsedUnit(section.substr(i + 1, close - i - 1)) != 0;
      i = close;
    } else if (StartsWithNoCase(section, i, u"General")) {
      i += 6;
    } else if (c == u'@') {
      layout.textPlaceholder = true;
    } else if (std::u16string_view(u"DHMNSY").find(Upper(c)) != kNone) {
      layout.dateParts = true;
    } else if (c == u'.' && layout.secondDecimals == 0) {
      layout.secondDecimals = SecondDecimalsAt(section, i);
    } else if (c == u'/' && !fraction) {
      fraction = FractionAt(section, from, i);
    }
  }
  if (layout.elapsed) layout.dateParts = false;
  if (!layout.dateParts && !layout.elapsed) {
    layout.secondDecimals = 0;
    layout.fraction = fraction;
  }
  return layout;
}

// Renders one section: a number (shown without its sign; the section decides the sign), or a
// text for the text section.
class SectionRenderer {
 public:
  SectionRenderer(std::u16string_view section, int& color, bool& hasDate, bool& hasTime)
      : section_(section), hasDate_(hasDate), hasTime_(hasTime) {
    const XlsSectionTags tags = ReadSectionTags(section);
    if (tags.color) color = *tags.color;
    start_ = tags.end;
  }

  // A date or a time of day shows the serial itself, counted back from 30 December 1899 when it
  // is negative; elapsed time, fractions and digits show the number without its sign, which
  // goes in front when the section shows it.
  std::u16string Number(double value, bool showSign) {
    layout_ = ScanSection(section_, start_);
    if (layout_.textPlaceholder) return PlainNumberText(showSign ? value : std::fabs(value));
    if ((layout_.dateParts || layout_.elapsed) && !(std::fabs(value) < kLargestDateSerial)) return DateNotShown();
    number_ = std::fabs(value);
    if (layout_.dateParts) {
      if (showSign) number_ = value;
      showSign = false;
    }
    // Elapsed time without decimals of the second shows the nearest whole second.
    if (layout_.elapsed && layout_.secondDecimals == 0) number_ = std::round(number_ * 86400.0) / 86400.0;
    if (layout_.fraction) {
      const FractionPlaces& f = *layout_.fraction;
      XlsFractionPattern pattern{{}, Between(f.numeratorStart, f.slash), Between(f.slash + 1, f.denominatorEnd)};
      if (f.wholeStart != kNone) pattern.whole = Between(f.wholeStart, f.wholeEnd);
      fraction_ = FormatFraction(number_, pattern);
      shownNonZero_ = fraction_.nonZero;
    }
    const std::u16string text = Render(nullptr);
    if (!showSign || !(value < 0) || !shownNonZero_) return text;
    return u"-" + text;
  }

  std::u16string Text(std::u16string_view text) { return Render(&text); }

 private:
  std::u16string_view Between(size_t from, size_t to) const { return section_.substr(from, to - from); }

  // A number through a section of digits and literals goes through one digit pattern: the
  // literals are gathered into it where they stand among the digit places.
  std::u16string Render(const std::u16string_view* text) {
    std::u16string out;
    XlsDigitPattern digits;
    digits_ = !text && layout_.DigitsOnly() ? &digits : nullptr;
    size_t i = start_;
    twelveHour_ = ContainsNoCase(section_, u"AMPM") || ContainsNoCase(section_, u"A/P");
    while (i < section_.size()) {
      const size_t next = Step(i, text, out);
      if (next == i) break;  // no rule for this character: the rest is not shown
      i = next;
    }
    if (!digits_) return out;
    digits.AddLiteral(out);
    digits_ = nullptr;
    XlsDigitsText shown = FormatDigits(number_, digits);
    shownNonZero_ = shownNonZero_ || shown.nonZero;
    return std::move(shown.text);
  }

  // Shows what starts at position i; returns the position after it (i when nothing applies).
  size_t Step(size_t i, const std::u16string_view* text, std::u16string& out) {
    const char16_t c = section_[i];
    if (!text && layout_.fraction) {
      if (const size_t end = FractionPart(i, out); end != i) return end;
    }
    if (StartsWithNoCase(section_, i, u"[$")) return LocaleTag(i, out);
    if (c == u'[' && !text) return ElapsedTag(i, out);
    if (IsLiteralChar(c)) {
      out += c;
      return i + 1;
    }
    if ((c == u'\\' || c == u'*') && i + 1 < section_.size()) {
      out += section_[i + 1];
      return i + 2;
    }
    if (c == u'_' && i + 1 < section_.size()) {
      out += u' ';
      return i + 2;
    }
    if (c == u'"') {
      const size_t close = section_.find(u'"', i + 1);
      const size_t end = close == kNone ? section_.size() : close;
      out += section_.substr(i + 1, end - i - 1);
      return std::min(end + 1, section_.size());
    }
    // "General", and "@" in a number's section, show the plain number.
    const bool general = StartsWithNoCase(section_, i, u"General");
    if (general || (c == u'@' && !text)) {
      if (text) {
        out += *text;
      } else {
        out += PlainNumberText(number_);
        shownNonZero_ = shownNonZero_ || number_ != 0;
      }
      return i + (general ? 7 : 1);
    }
    if (text) {
      if (c == u'@') {
        out += *text;
        return i + 1;
      }
      if (IsDateChar(c) || IsNumberChar(c)) {
        out += c;
        return i + 1;
      }
      return i;
    }
    if (digits_) {
      if (const size_t end = DigitPatternPart(i, out); end != i) return end;
    }
    if (IsDateChar(c)) return DateRun(i, out);
    if (IsNumberChar(c)) return NumberRun(i, out);
    return i;
  }

  // In a section of digits and literals: a character of the digit pattern goes to it after the
  // literals shown before it; a sign, "/" and ":" are literals.
  size_t DigitPatternPart(size_t i, std::u16string& out) {
    const char16_t c = section_[i];
    const bool exponent = (c == u'E' || c == u'e') && i + 1 < section_.size() &&
                          (section_[i + 1] == u'+' || section_[i + 1] == u'-');
    if (std::u16string_view(u"#0?.,%").find(c) != kNone || exponent) {
      digits_->AddLiteral(out);
      out.clear();
      digits_->AddPattern(c);
      if (!exponent) return i + 1;
      digits_->AddPattern(section_[i + 1]);
      return i + 2;
    }
    if (std::u16string_view(u"+-/:").find(c) != kNone) {
      out += c;
      return i + 1;
    }
    return i;
  }

  // The whole part and the fraction itself, each shown where its places start.
  size_t FractionPart(size_t i, std::u16string& out) {
    const FractionPlaces& f = *layout_.fraction;
    if (i == f.wholeStart) {
      out += fraction_.whole;
      return f.wholeEnd;
    }
    if (i == f.numeratorStart) {
      out += fraction_.fraction;
      return f.denominatorEnd;
    }
    return i;
  }

  size_t LocaleTag(size_t i, std::u16string& out) {
    const size_t close = section_.find(u']', i);
    if (close == kNone) return i;
    const size_t dash = section_.find(u'-', i);
    const size_t end = dash < close ? dash : close;
    out += section_.substr(i + 2, end - i - 2);
    return close + 1;
  }

  // "[h]", "[mm]", "[ss]": hours, minutes or seconds that have passed in all.
  size_t ElapsedTag(size_t i, std::u16string& out) {
    const size_t close = section_.find(u']', i);
    if (close == kNone) return i;
    const std::u16string_view unit = section_.substr(i + 1, close - i - 1);
    const char16_t letter = ElapsedUnit(unit);
    if (letter == 0) return i;
    out += FormatElapsed(number_, letter, static_cast<int>(unit.size()), layout_.secondDecimals);
    hasTime_ = true;
    afterHour_ = letter == u'H';
    shownNonZero_ = shownNonZero_ || number_ != 0;
    return close + 1;
  }

  // A run of date letters; a point after the seconds is followed by their decimals.
  size_t DateRun(size_t i, std::u16string& out) {
    size_t end = i;
    while (end < section_.size() && IsDateChar(section_[end])) ++end;
    const int decimals = section_[end - 1] == u'.' ? SecondDecimalsAt(section_, end - 1) : 0;
    if (decimals > 0) --end;
    XlsDateFlags flags;
    out += FormatDateRun(number_, section_.substr(i, end - i), afterHour_, SecondsFollow(section_, end), twelveHour_,
                         layout_.secondDecimals, flags);
    hasDate_ = hasDate_ || flags.hasDate;
    hasTime_ = hasTime_ || flags.hasTime;
    if (decimals == 0) return end;
    out += u'.' + SecondDecimalsText(number_, decimals);
    return end + 1 + static_cast<size_t>(decimals);
  }

  size_t NumberRun(size_t i, std::u16string& out) {
    size_t end = i;
    while (end < section_.size() && IsNumberChar(section_[end])) ++end;
    const std::u16string_view run = section_.substr(i, end - i);
    const std::u16string shown = FormatDigits(number_, run);
    if (HasDigitPlaces(run))
      for (char16_t c : shown)
        if (c >= u'1' && c <= u'9') shownNonZero_ = true;
    out += shown;
    return end;
  }

  std::u16string_view section_;
  XlsDigitPattern* digits_ = nullptr;  // gathering the digit pattern of a section of digits
  bool& hasDate_;
  bool& hasTime_;
  size_t start_ = 0;
  SectionLayout layout_;
  XlsFractionText fraction_;
  double number_ = 0;
  bool twelveHour_ = false;
  bool afterHour_ = false;
  bool shownNonZero_ = false;
};

// A number goes to the section its sign or the conditions choose; numbers that no condition
// takes are shown as plain text.
std::u16string RenderNumber(double value, const std::vector<std::u16string_view>& sections, int& color, bool& hasDate,
                            bool& hasTime) {
  const XlsSectionChoice choice = ChooseSection(value, sections);
  if (!choice.section) return PlainNumberText(value);
  return SectionRenderer(sections[*choice.section], color, hasDate, hasTime).Number(value, choice.showSign);
}

}  // namespace

std::u16string XlsValueText(const XlsVariant& value) {
  if (const auto* number = std::get_if<double>(&value)) return PlainNumberText(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? u"TRUE" : u"FALSE";
  if (const auto* text = std::get_if<std::u16string>(&value)) return *text;
  if (const auto* date = std::get_if<XlsDateTime>(&value)) return DateTimeToText(date->serial);
  if (const auto* error = std::get_if<XlsError>(&value)) return ErrorCodeText(error->code);
  return {};
}

std::u16string XlsFormatValueToWide(const XlsVariant& value, std::u16string_view format, int& color, bool& hasDate,
                                    bool& hasTime) {
  const auto* date = std::get_if<XlsDateTime>(&value);
  if (date && !(std::fabs(date->serial) < kLargestDateSerial)) return DateNotShown();
  if (format.empty()) return XlsValueText(value);
  const std::u16string joined = JoinAmPm(format);
  const std::vector<std::u16string_view> sections = SplitSections(joined);

  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? u"TRUE" : u"FALSE";
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    if (sections.size() >= 4) return SectionRenderer(sections[3], color, hasDate, hasTime).Text(*text);
    if (joined.find(u'@') != std::u16string::npos) return SectionRenderer(joined, color, hasDate, hasTime).Text(*text);
    return *text;
  }
  if (date) {
    const std::u16string upper = WideUpperCase98(joined);
    if (upper.find(u"[$-F800]") != std::u16string::npos) {
      hasDate = true;
      return LongDateText(date->serial);
    }
    if (upper.find(u"[$-F400]") != std::u16string::npos) {
      hasTime = true;
      return LongTimeText(date->serial);
    }
    if (date->serial < 0) return DateNotShown();
    return RenderNumber(date->serial, sections, color, hasDate, hasTime);
  }
  if (const auto* number = std::get_if<double>(&value)) return RenderNumber(*number, sections, color, hasDate, hasTime);
  return XlsValueText(value);
}

std::u16string XlsFormatValueToWide(const XlsVariant& value, std::u16string_view format) {
  int color = 0;
  bool hasDate = false, hasTime = false;
  return XlsFormatValueToWide(value, format, color, hasDate, hasTime);
}

}  // namespace zav::xls
