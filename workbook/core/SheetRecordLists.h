#pragma once
// The workbook's lists of sheet entries, defined names and shared formulas.

#include <cstdint>
#include <string>
#include <vector>

#include "FormulaRecords.h"
#include "RecordLists.h"
#include "SmallRecords.h"

namespace zav::xls {

/// BOUNDSHEET records, one per sheet in order.
class TBoundSheetRecordList : public TBaseRecordList {
 public:
  TBoundSheetRecord* Sheet(int index) const { return static_cast<TBoundSheetRecord*>(Get(index)); }
  std::u16string SheetName(int index) const { return Sheet(index)->GetSheetName(); }
  /// Renames a sheet; the list's size follows the record's new size.
  void RenameSheet(int index, std::u16string_view name);
  int Visibility(int index) const { return Sheet(index)->Visibility(); }
  void SetVisibility(int index, int visibility) { Sheet(index)->SetVisibility(visibility); }
};

/// NAME records.
class TNameRecordList : public TBaseRecordList {
 public:
  TNameRecord* Name(int index) const { return static_cast<TNameRecord*>(Get(index)); }
  /// Sets a coordinate of a name that is one 3-D reference or area (which = 0 first row, 1 last
  /// row, 2 first column, 3 last column); widening a reference into an area grows the list.
  void SetNameCoordinate(int index, int which, int value);
  /// Moves the references of every name for inserted or deleted rows and columns.
  void ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos);
  /// Deletes the names local to sheets first..first+count-1 and moves later local names down.
  /// Returns, for each old 1-based name index, the new one (0 for a deleted name).
  std::vector<int> DeleteSheets(int first, int count);
};

/// SHRFMLA records of a sheet, found by the key of their first cell over a list sorted on demand.
class TShrFmlaRecordList : public TBaseRecordList {
 public:
  TShrFmlaRecord* Formula(int index) const { return static_cast<TShrFmlaRecord*>(Get(index)); }
  /// True when a shared formula has the key; index is where it is or would go.
  bool Find(uint32_t key, int& index);

 protected:
  void Changed() override { sorted_ = false; }

 private:
  bool sorted_ = true;
};

}  // namespace zav::xls
