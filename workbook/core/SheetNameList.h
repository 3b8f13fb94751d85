#pragma once
// The names of a workbook's sheets: cleaned to the naming rules, kept unique without regard to
// case ("Plan" and "PLAN" are the same sheet name).

#include <string>
#include <vector>

namespace zav::xls {

class TSheetNameList {
 public:
  /// At most 31 characters; / \ ? [ ] * become "_" and ":" becomes ".".
  static std::u16string CleanName(std::u16string_view name);

  /// Adds a name; one already present raises "Sheet name already exists: %s".
  void Add(std::u16string_view name);
  /// Adds the name, or the name followed by the first free number; returns the name used.
  std::u16string AddUnique(std::u16string_view name);
  /// Removes a name; an absent one raises "Sheet name already exists: %s".
  void Delete(std::u16string_view name);
  void Rename(std::u16string_view oldName, std::u16string_view newName);
  bool Find(std::u16string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::u16string Name;
    int Next = 0;
    std::u16string FullName() const;
  };
  static bool Less(std::u16string_view a, std::u16string_view b);
  int IndexOf(std::u16string_view name, bool& found) const;
  void Insert(Entry entry);

  std::vector<Entry> entries_;  // sorted by full name
};

}  // namespace zav::xls
