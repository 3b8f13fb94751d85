#include "FormatSections.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "PaletteRecord.h"

namespace zav::xls {

namespace {

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

struct NamedColor {
  std::u16string_view name;
  int color;
};
constexpr NamedColor kColors[] = {{u"Black", 0x000000},   {u"Cyan", 0xFFFF00},    {u"Blue", 0xFF0000},
                                  {u"Green", 0x008000},   {u"Magenta", 0xFF00FF}, {u"Red", 0x0000FF},
                                  {u"White", 0xFFFFFF},   {u"Yellow", 0x00FFFF}};

// A colour by name, or by its number in the standard palette: "Color1" to "Color56".
std::optional<int> ColorNamed(std::u16string_view name) {
  for (const NamedColor& named : kColors)
    if (EqualNoCase(name, named.name)) return named.color;
  constexpr std::u16string_view kNumbered = u"Color";
  if (name.size() <= kNumbered.size() || name.size() > kNumbered.size() + 2 ||
      !EqualNoCase(name.substr(0, kNumbered.size()), kNumbered))
    return std::nullopt;
  int number = 0;
  for (char16_t c : name.substr(kNumbered.size())) {
    if (c < u'0' || c > u'9') return std::nullopt;
    number = number * 10 + (c - u'0');
  }
  if (number < 1 || number > kPaletteSize) return std::nullopt;
  return static_cast<int>(TPaletteRecord::DefaultColor(number - 1));
}

// "<", "<=", "<>", ">", ">=", "=" followed by a number.
std::optional<XlsSectionCondition> ConditionOf(std::u16string_view text) {
  using Op = XlsSectionCondition::Op;
  struct Operator {
    std::u16string_view text;
    Op op;
  };
  constexpr Operator kOperators[] = {{u"<=", Op::LessEqual}, {u"<>", Op::NotEqual}, {u">=", Op::GreaterEqual},
                                     {u"<", Op::Less},       {u">", Op::Greater},   {u"=", Op::Equal}};
  for (const Operator& o : kOperators) {
    if (text.substr(0, std::min(text.size(), o.text.size())) != o.text) continue;
    std::string number;
    for (char16_t c : text.substr(o.text.size())) {
      if (c > 0x7F) return std::nullopt;
      number += static_cast<char>(c);
    }
    XlsSectionCondition condition{o.op, 0};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), condition.limit);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return condition;
  }
  return std::nullopt;
}

// A condition of 0 that takes the negative numbers: the section written for them, so their minus
// is the section's to show.
bool TakesNegatives(const XlsSectionCondition& c) {
  return c.limit == 0 && (c.op == XlsSectionCondition::Op::Less || c.op == XlsSectionCondition::Op::LessEqual);
}

}  // namespace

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

bool XlsSectionCondition::Holds(double value) const {
  switch (op) {
    case Op::Less: return value < limit;
    case Op::LessEqual: return value <= limit;
    case Op::Greater: return value > limit;
    case Op::GreaterEqual: return value >= limit;
    case Op::Equal: return value == limit;
    case Op::NotEqual: return value != limit;
  }
  return false;
}

XlsSectionTags ReadSectionTags(std::u16string_view section) {
  XlsSectionTags tags;
  while (tags.end < section.size() && section[tags.end] == u'[') {
    const size_t close = section.find(u']', tags.end);
    if (close == std::u16string_view::npos) break;
    const std::u16string_view inside = section.substr(tags.end + 1, close - tags.end - 1);
    if (const auto color = ColorNamed(inside); color && !tags.color) {
      tags.color = color;
    } else if (const auto condition = ConditionOf(inside); condition && !tags.condition) {
      tags.condition = condition;
    } else {
      break;
    }
    tags.end = close + 1;
  }
  return tags;
}

// Without a condition on the first section the sign decides: the second section shows negative
// numbers and the third zero, each without the number's minus. With one, the first section takes
// the numbers that meet it; the second takes those that meet its own condition, or, without one,
// all the rest (only the negative ones when a third section follows); the third takes what is
// left. Only the first section shows the number's minus, unless it is the one written for the
// negative numbers ("[<0]" before a second and last section).
XlsSectionChoice ChooseSection(double value, const std::vector<std::u16string_view>& sections) {
  const size_t numeric = std::min<size_t>(sections.size(), 3);
  const auto first = ReadSectionTags(sections[0]).condition;
  if (!first) {
    if (value < 0 && numeric >= 2) return {1, false};
    if (value == 0 && numeric >= 3) return {2, true};
    return {0, true};
  }
  if (first->Holds(value)) return {0, !(numeric < 3 && TakesNegatives(*first))};
  if (numeric == 1) return {std::nullopt, true};
  auto second = ReadSectionTags(sections[1]).condition;
  if (!second && numeric >= 3) second = XlsSectionCondition{XlsSectionCondition::Op::Less, 0};
  if (!second || second->Holds(value)) return {1, false};
  if (numeric >= 3) return {2, false};
  return {std::nullopt, true};
}

}  // namespace zav::xls
