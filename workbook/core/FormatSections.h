#pragma once
// The sections of a number format and the choice of the section that shows a number: by its
// sign ("positive;negative;zero;text"), or by the conditions that open the sections
// ("[>=1000]#,##0;0").

#include <optional>
#include <string_view>
#include <vector>

namespace zav::xls {

/// The sections of a format: the parts between ";" outside quotes, escapes and brackets.
std::vector<std::u16string_view> SplitSections(std::u16string_view format);

/// A condition that opens a section, such as "[>=1000]" or "[<0]".
struct XlsSectionCondition {
  enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
  Op op = Op::Equal;
  double limit = 0;
  bool Holds(double value) const;
};

/// The tags that open a section, a colour and a condition in either order; `end` is where the
/// rest of the section starts.
struct XlsSectionTags {
  size_t end = 0;
  std::optional<int> color;  // 0x00BBGGRR
  std::optional<XlsSectionCondition> condition;
};
XlsSectionTags ReadSectionTags(std::u16string_view section);

/// The section that shows a number, and whether the number's minus goes in front of what the
/// section shows. No section at all (`section` empty) when the conditions leave the number out:
/// it is then shown as plain text.
struct XlsSectionChoice {
  std::optional<size_t> section;
  bool showSign = true;
};
XlsSectionChoice ChooseSection(double value, const std::vector<std::u16string_view>& sections);

}  // namespace zav::xls
