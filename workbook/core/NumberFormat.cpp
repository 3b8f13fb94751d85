#include "NumberFormat.h"

#include <cmath>
#include <vector>

#include "DatePattern.h"
#include "DigitPattern.h"
#include "FormulaDecoder.h"
#include "XlsMessages.h"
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
bool IsNumberChar(char16_t c) { return std::u16string_view(u"#%+,-.0Ee").find(c) != std::u16string_view::npos; }
bool IsLiteralChar(char16_t c) {
  return std::u16string_view(u" !$&'()<=>^{}~\u00B4").find(c) != std::u16string_view::npos;
}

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

// The sections of a format: ";" outside quotes, escapes and brackets.
std::vector<std::u16string_view> SplitSections(std::u16string_view format) {
  std::vector<std::u16string_view> sections;
  size_t start = 0;
  bool quoted = false, bracket = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (quoted) {
      quoted = c != u'"';
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u'\\' || c == u'*' || c == u'_') {
      ++i;
    } else if (c == u'[') {
      bracket = true;
    } else if (c == u']') {
      bracket = false;
    } else if (c == u';' && !bracket) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(std::min(start, format.size())));
  return sections;
}

struct NamedColor {
  std::u16string_view name;
  int color;
};
constexpr NamedColor kColors[] = {{u"Black", 0x000000},   {u"Cyan", 0xFFFF00}, {u"Blue", 0xFF0000},
                                  {u"Green", 0x008000},   {u"Magenta", 0xFF00FF}, {u"Red", 0x0000FF},
                                  {u"White", 0xFFFFFF},   {u"Yellow", 0x00FFFF}};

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

// Renders one section: a number (shown without its sign; the section decides the sign), or a
// text for the text section.
class SectionRenderer {
 public:
  SectionRenderer(std::u16string_view section, int& color, bool& hasDate, bool& hasTime)
      : section_(section), color_(color), hasDate_(hasDate), hasTime_(hasTime) {}

  std::u16string Number(double value, bool showSign) {
    number_ = std::fabs(value);
    const std::u16string text = Render(nullptr);
    if (!showSign || !(value < 0) || !shownNonZero_) return text;
    return u"-" + text;
  }

  std::u16string Text(std::u16string_view text) { return Render(&text); }

 private:
  std::u16string Render(const std::u16string_view* text) {
    std::u16string out;
    size_t i = ReadColor();
    twelveHour_ = ContainsNoCase(section_, u"AMPM") || ContainsNoCase(section_, u"A/P");
    while (i < section_.size()) {
      const size_t next = Step(i, text, out);
      if (next == i) break;  // no rule for this character: the rest is not shown
      i = next;
    }
    return out;
  }

  size_t ReadColor() {
    if (section_.empty() || section_[0] != u'[') return 0;
    const size_t close = section_.find(u']');
    if (close == std::u16string_view::npos) return 0;
    const std::u16string_view name = section_.substr(1, close - 1);
    for (const NamedColor& named : kColors) {
      if (name.size() == named.name.size() && StartsWithNoCase(name, 0, named.name)) {
        color_ = named.color;
        return close + 1;
      }
    }
    return 0;
  }

  // Shows what starts at position i; returns the position after it (i when nothing applies).
  size_t Step(size_t i, const std::u16string_view* text, std::u16string& out) {
    const char16_t c = section_[i];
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
      const size_t end = close == std::u16string_view::npos ? section_.size() : close;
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
    if (IsDateChar(c)) return DateRun(i, out);
    if (IsNumberChar(c)) return NumberRun(i, out);
    return i;
  }

  size_t LocaleTag(size_t i, std::u16string& out) {
    const size_t close = section_.find(u']', i);
    if (close == std::u16string_view::npos) return i;
    const size_t dash = section_.find(u'-', i);
    const size_t end = dash < close ? dash : close;
    out += section_.substr(i + 2, end - i - 2);
    return close + 1;
  }

  // "[h]", "[mm]", "[ss]": hours, minutes or seconds that have passed in all.
  size_t ElapsedTag(size_t i, std::u16string& out) {
    const size_t close = section_.find(u']', i);
    if (close == std::u16string_view::npos || close == i + 1) return i;
    const std::u16string_view unit = section_.substr(i + 1, close - i - 1);
    for (char16_t u : unit)
      if (Upper(u) != Upper(unit[0])) return i;
    const char16_t letter = Upper(unit[0]);
    if (letter != u'H' && letter != u'M' && letter != u'S') return i;
    out += FormatElapsed(number_, letter, static_cast<int>(unit.size()));
    hasTime_ = true;
    afterHour_ = letter == u'H';
    return close + 1;
  }

  size_t DateRun(size_t i, std::u16string& out) {
    size_t end = i;
    while (end < section_.size() && IsDateChar(section_[end])) ++end;
    XlsDateFlags flags;
    out += FormatDateRun(number_, section_.substr(i, end - i), afterHour_, SecondsFollow(section_, end), twelveHour_,
                         flags);
    hasDate_ = hasDate_ || flags.hasDate;
    hasTime_ = hasTime_ || flags.hasTime;
    return end;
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
  int& color_;
  bool& hasDate_;
  bool& hasTime_;
  double number_ = 0;
  bool twelveHour_ = false;
  bool afterHour_ = false;
  bool shownNonZero_ = false;
};

std::u16string RenderNumber(double value, const std::vector<std::u16string_view>& sections, int& color, bool& hasDate,
                            bool& hasTime) {
  size_t index = 0;
  bool showSign = true;
  if (value < 0 && sections.size() >= 2) {
    index = 1;
    showSign = false;
  } else if (value == 0 && sections.size() >= 3) {
    index = 2;
  }
  if (index >= sections.size()) RaiseXls(XlsMessage::LogicalError);  // a section the rules need
  return SectionRenderer(sections[index], color, hasDate, hasTime).Number(value, showSign);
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
  if (format.empty()) return XlsValueText(value);
  const std::u16string joined = JoinAmPm(format);
  const std::vector<std::u16string_view> sections = SplitSections(joined);

  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? u"TRUE" : u"FALSE";
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    if (sections.size() >= 4) return SectionRenderer(sections[3], color, hasDate, hasTime).Text(*text);
    if (joined.find(u'@') != std::u16string::npos) return SectionRenderer(joined, color, hasDate, hasTime).Text(*text);
    return *text;
  }
  if (const auto* date = std::get_if<XlsDateTime>(&value)) {
    const std::u16string upper = WideUpperCase98(joined);
    if (upper.find(u"[$-F800]") != std::u16string::npos) {
      hasDate = true;
      return LongDateText(date->serial);
    }
    if (upper.find(u"[$-F400]") != std::u16string::npos) {
      hasTime = true;
      return LongTimeText(date->serial);
    }
    if (date->serial < 0) return std::u16string(19, u'#');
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
