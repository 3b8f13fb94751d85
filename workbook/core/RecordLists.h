#pragma once
// Owning lists of records with a running total of their saved size, and the lists of records
// that carry a row and a column (one row's cells, a sheet's ROW records).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "BaseRecord.h"
#include "RowColRecords.h"

namespace zav::xls {

/// Inserts count empty slots at position of a vector of owning pointers (the slots after it
/// move up in place, with no vector of empty slots made for each insertion).
template <class T>
void InsertEmptySlots(std::vector<std::unique_ptr<T>>& slots, size_t position, size_t count) {
  const auto size = static_cast<std::ptrdiff_t>(slots.size());
  slots.resize(slots.size() + count);
  std::move_backward(slots.begin() + static_cast<std::ptrdiff_t>(position), slots.begin() + size, slots.end());
}

/// Columns Left..Right and rows Top..Bottom, inclusive, 0-based.
struct TXlsCellRange {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = kMaxColumn;
  int32_t Bottom = kMaxRow;

  static TXlsCellRange WholeSheet() { return {}; }
  bool HasRow(int row) const { return row >= Top && row <= Bottom; }
  bool HasColumn(int column) const { return column >= Left && column <= Right; }
};

/// Records in order, owned; the sum of their saved sizes is kept as records come and go.
/// A record resized while in the list reports the change through AdjustTotalSize.
class TBaseRecordList {
 public:
  TBaseRecordList() = default;
  TBaseRecordList(const TBaseRecordList&) = delete;
  TBaseRecordList& operator=(const TBaseRecordList&) = delete;
  virtual ~TBaseRecordList() = default;

  int Count() const { return static_cast<int>(records_.size()); }
  TBaseRecord* Get(int index) const { return records_.at(index).get(); }
  /// Appends a record (null keeps an empty slot) and returns its index.
  int Add(std::unique_ptr<TBaseRecord> record);
  /// Makes room for that many records in all, so that adding them allocates once.
  void Reserve(int count) { records_.reserve(static_cast<size_t>(count)); }
  void Insert(int index, std::unique_ptr<TBaseRecord> record);
  /// Replaces the record at index, freeing the old one.
  void Set(int index, std::unique_ptr<TBaseRecord> record);
  /// Removes the record at index and hands it to the caller.
  std::unique_ptr<TBaseRecord> Extract(int index);
  void Delete(int index) { Extract(index); }
  void Clear();

  virtual int64_t TotalSize() const { return totalSize_; }
  void AdjustTotalSize(int64_t delta) { totalSize_ += delta; }
  /// Applies a change that may resize the record at index, keeping the list's size right.
  template <class Change>
  void ChangeRecord(int index, Change change) {
    TBaseRecord* record = Get(index);
    const int64_t before = SizeOf(record);
    change(*record);
    totalSize_ += SizeOf(record) - before;
  }
  /// Writes every record in order; empty slots are skipped.
  virtual void SaveToStream(TXlsStream& stream) const;
  /// Appends a copy of every record of another list.
  void CopyFrom(const TBaseRecordList& other);

 protected:
  virtual void Changed() {}
  std::vector<std::unique_ptr<TBaseRecord>> records_;

 private:
  static int64_t SizeOf(const TBaseRecord* record) { return record ? record->TotalSize() : 0; }
  int64_t totalSize_ = 0;
};

/// Records with row and column; found by column through a search over the list, sorted by
/// column only when a search follows a change.
class TBaseRowColRecordList : public TBaseRecordList {
 public:
  TBaseRowColRecord* Item(int index) const { return static_cast<TBaseRowColRecord*>(Get(index)); }
  /// Appends a row/column record (any other record is refused as invalid).
  int AddRecord(std::unique_ptr<TBaseRecord> record);

  /// True when a record of that column exists; index is the first position whose column is
  /// not smaller.
  bool Find(int column, int& index);
  void Sort();
  /// Sorts the list unless it is sorted already.
  void EnsureSorted() {
    if (!sorted_) Sort();
  }
  /// Inserts a record at the place of its column; none raises a logical error.
  void AddSorted(std::unique_ptr<TBaseRowColRecord> record);
  /// Appends a record; a sorted list stays sorted, with no search, when the record's column is
  /// not below the last one's (copies of a sorted row are added so).
  void AddInOrder(std::unique_ptr<TBaseRowColRecord> record);
  /// Puts a record of the same column in the place of the one at index, which it hands back;
  /// the list stays in order.
  std::unique_ptr<TBaseRecord> Exchange(int index, std::unique_ptr<TBaseRowColRecord> record);

  virtual void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const;
  virtual int64_t TotalRangeSize(const TXlsCellRange& range) const;
  void ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos);
  void ArrangeCopy(int rowOffset, int colOffset);

 protected:
  void Changed() override { sorted_ = false; }

 private:
  bool sorted_ = true;
};

/// One row's cells. Saving joins runs of cells that can be written as one record.
class TCellRecordList : public TBaseRowColRecordList {
 public:
  TCellRecord* Cell(int index) const { return static_cast<TCellRecord*>(Get(index)); }

  int64_t TotalSize() const override { return TotalRangeSize(TXlsCellRange::WholeSheet()); }
  void SaveToStream(TXlsStream& stream) const override { SaveRangeToStream(stream, TXlsCellRange::WholeSheet()); }
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const override;
  int64_t TotalRangeSize(const TXlsCellRange& range) const override;

 private:
  int64_t WriteRange(TXlsStream* stream, const TXlsCellRange& range) const;
};

/// A sheet's ROW records indexed by row number; rows without a ROW record are empty slots.
class TRowRecordList : public TBaseRecordList {
 public:
  /// Puts the record in its row's slot; an occupied slot raises "Duplicated ROW record".
  void AddRow(std::unique_ptr<TRowRecord> row);
  /// The ROW record of a row; none raises "Missing ROW Record for row %d".
  TRowRecord* GetRow(int row) const;
  bool HasRow(int row) const;
  /// Adds a standard ROW record when the row has none.
  void AddRowIfMissing(int row);
  /// Deletes the rows first..first+count-1 and moves the later ones up.
  void DeleteRows(int first, int count, const TSheetInfo& sheetInfo);
  /// Moves the rows at or after position down by count, leaving rows without records there.
  void InsertRows(int position, int count, const TSheetInfo& sheetInfo);
  /// Inserts copies of rows firstRow..lastRow copies times at destRow.
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int copies, const TSheetInfo& sheetInfo);
  /// The highest outline level of the rows.
  int MaxOutlineLevel() const;
  /// Sum of the ROW records of rows Top..Bottom, each of which must exist.
  int64_t TotalRangeSize(const TXlsCellRange& range) const;

 private:
  TRowRecord* Slot(int row) const;
};

}  // namespace zav::xls
