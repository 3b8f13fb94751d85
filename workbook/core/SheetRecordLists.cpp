/*
 * Edits records of the workbook's sheet, name and shared-formula lists. Edits that can change a
 * record's size go through ChangeRecord so the list tracks it.
 */
#include "SheetRecordLists.h"

#include <algorithm>

namespace zav::xls {

void TBoundSheetRecordList::RenameSheet(int index, std::u16string_view name) {
  // SetSheetName rebuilds the record's data, so its size can change.
  ChangeRecord(index, [name](TBaseRecord& record) { static_cast<TBoundSheetRecord&>(record).SetSheetName(name); });
}

void TNameRecordList::SetNameCoordinate(int index, int which, int value) {
  ChangeRecord(index, [which, value](TBaseRecord& record) {
    auto& name = static_cast<TNameRecord&>(record);
    switch (which) {
      case 0: name.SetFirstRow(value); break;
      case 1: name.SetLastRow(value); break;
      case 2: name.SetFirstColumn(value); break;
      // Any which other than 0..2 sets the last column.
      default: name.SetLastColumn(value); break;
    }
  });
}

void TNameRecordList::ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos) {
  for (int i = 0; i < Count(); ++i) Name(i)->ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
}

std::vector<int> TNameRecordList::DeleteSheets(int first, int count) {
  // Slot 0 stays unused, and slot i+1 holds name i's new 1-based index. Four names with the second
  // local to a deleted sheet give [0, 1, 0, 2, 3].
  std::vector<int> map(static_cast<size_t>(Count()) + 1, 0);
  int kept = 0;
  for (int i = 0; i < Count(); ++i) {
    const int sheet = Name(i)->SheetIndex();
    if (!(sheet >= first && sheet < first + count)) map[static_cast<size_t>(i) + 1] = ++kept;
  }
  // Deleting from the back keeps the remaining indices valid.
  for (int i = Count() - 1; i >= 0; --i)
    if (map[static_cast<size_t>(i) + 1] == 0) Delete(i);
  for (int i = 0; i < Count(); ++i) Name(i)->ArrangeSheets(first + count, -count);
  return map;
}

bool TShrFmlaRecordList::Find(uint32_t key, int& index) {
  if (!sorted_) {
    // Sorts only after Changed has cleared sorted_; the stable sort keeps equal keys in their list
    // order.
    std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return static_cast<TShrFmlaRecord*>(a.get())->Key() < static_cast<TShrFmlaRecord*>(b.get())->Key();
    });
    sorted_ = true;
  }
  const auto it = std::lower_bound(records_.begin(), records_.end(), key, [](const auto& record, uint32_t value) {
    return static_cast<TShrFmlaRecord*>(record.get())->Key() < value;
  });
  index = static_cast<int>(it - records_.begin());
  return it != records_.end() && static_cast<TShrFmlaRecord*>(it->get())->Key() == key;
}

}  // namespace zav::xls
