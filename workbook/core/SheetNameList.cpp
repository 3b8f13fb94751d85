/*
 * Keeps sheet names in a vector sorted by a case-blind order and searched with lower_bound. An
 * entry stores a base name plus an optional number. Its full name, the base followed by the
 * number, is what gets sorted and compared, so AddUnique's numbered names sort in place.
 */
#include "SheetNameList.h"

#include <algorithm>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// Truncates to 31 code units before replacing, so "a/b:c" becomes "a_b.c".
std::u16string TSheetNameList::CleanName(std::u16string_view name) {
  std::u16string result(name.substr(0, 31));
  for (auto& c : result) {
    if (c == u'/' || c == u'\\' || c == u'?' || c == u'[' || c == u']' || c == u'*') c = u'_';
    else if (c == u':') c = u'.';
  }
  return result;
}

std::u16string TSheetNameList::Entry::FullName() const {
  // Next 0 means the bare name; ("Sheet", 2) gives "Sheet2".
  return Next == 0 ? Name : Name + Utf8ToWide(std::to_string(Next));
}

// Names are told apart without regard to case: by length, then by their upper-cased units.
bool TSheetNameList::Less(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return WideUpperCase98(a) < WideUpperCase98(b);
}

int TSheetNameList::IndexOf(std::u16string_view name, bool& found) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::u16string_view value) { return Less(e.FullName(), value); });
  // Found when neither name sorts before the other; the returned index is also the insertion
  // point.
  found = it != entries_.end() && !Less(name, it->FullName());
  return static_cast<int>(it - entries_.begin());
}

void TSheetNameList::Insert(Entry entry) {
  bool found;
  const int index = IndexOf(entry.FullName(), found);
  entries_.insert(entries_.begin() + index, std::move(entry));
}

bool TSheetNameList::Find(std::u16string_view name) const {
  bool found;
  IndexOf(name, found);
  return found;
}

void TSheetNameList::Add(std::u16string_view name) {
  if (Find(name)) RaiseXls(XlsMessage::SheetNameExists, {WideToUtf8(name)});
  Insert({std::u16string(name), 0});
}

std::u16string TSheetNameList::AddUnique(std::u16string_view name) {
  bool found;
  const int index = IndexOf(name, found);
  if (!found) {
    Insert({std::u16string(name), 0});
    return std::u16string(name);
  }
  // Counts up from one past the matching entry's Next until a free full name appears. With "Plan"
  // and "Plan1" present, this returns "Plan2".
  int number = entries_[index].Next + 1;
  while (Find(std::u16string(name) + Utf8ToWide(std::to_string(number)))) ++number;
  Insert({std::u16string(name), number});
  return std::u16string(name) + Utf8ToWide(std::to_string(number));
}

void TSheetNameList::Delete(std::u16string_view name) {
  bool found;
  const int index = IndexOf(name, found);
  if (!found) RaiseXls(XlsMessage::SheetNameExists, {WideToUtf8(name)});
  entries_.erase(entries_.begin() + index);
}

void TSheetNameList::Rename(std::u16string_view oldName, std::u16string_view newName) {
  if (oldName == newName) return;
  if (!Less(oldName, newName) && !Less(newName, oldName)) {  // only the case changes
    // Find would match the old name itself, so the existence check is skipped here.
    Delete(oldName);
    Add(newName);
    return;
  }
  // Checked before Delete so a rejected rename leaves the list unchanged.
  if (Find(newName)) RaiseXls(XlsMessage::SheetNameExists, {WideToUtf8(newName)});
  Delete(oldName);
  Add(newName);
}

}  // namespace zav::xls
