/*
 * Keeps each list's running size in step as records are added, inserted, replaced and removed.
 * Row/column lists search by column and sort only when a change has cleared the sorted flag. A
 * cell list joins runs of cells when it sizes or writes them. The ROW list uses the slot index as
 * the row number, so its moves renumber the records and shift the slots together.
 */
#include "RecordLists.h"

#include <algorithm>

#include "XlsMessages.h"

namespace zav::xls {

int TBaseRecordList::Add(std::unique_ptr<TBaseRecord> record) {
  // A null record adds nothing to the size.
  totalSize_ += SizeOf(record.get());
  records_.push_back(std::move(record));
  Changed();
  return Count() - 1;
}

void TBaseRecordList::Insert(int index, std::unique_ptr<TBaseRecord> record) {
  totalSize_ += SizeOf(record.get());
  records_.insert(records_.begin() + index, std::move(record));
  Changed();
}

void TBaseRecordList::Set(int index, std::unique_ptr<TBaseRecord> record) {
  auto& slot = records_.at(index);
  totalSize_ += SizeOf(record.get()) - SizeOf(slot.get());
  slot = std::move(record);
  Changed();
}

std::unique_ptr<TBaseRecord> TBaseRecordList::Extract(int index) {
  auto record = std::move(records_.at(index));
  // Removal keeps the order, so Changed is not called.
  records_.erase(records_.begin() + index);
  totalSize_ -= SizeOf(record.get());
  return record;
}

void TBaseRecordList::Clear() {
  records_.clear();
  totalSize_ = 0;
}

void TBaseRecordList::SaveToStream(TXlsStream& stream) const {
  for (const auto& record : records_)
    if (record) record->SaveToStream(stream);
}

void TBaseRecordList::CopyFrom(const TBaseRecordList& other) {
  for (const auto& record : other.records_) Add(TBaseRecord::CopyTo(record.get()));
}

int TBaseRowColRecordList::AddRecord(std::unique_ptr<TBaseRecord> record) {
  // A null record fails the cast too and gets the logical error; a record of another kind is first
  // handed to its RaiseInvalid.
  if (!dynamic_cast<TBaseRowColRecord*>(record.get())) {
    if (record) record->RaiseInvalid();
    RaiseXls(XlsMessage::LogicalError);
  }
  return Add(std::move(record));
}

void TBaseRowColRecordList::Sort() {
  std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
    return static_cast<TBaseRowColRecord*>(a.get())->Column() < static_cast<TBaseRowColRecord*>(b.get())->Column();
  });
  sorted_ = true;
}

void TBaseRowColRecordList::AddSorted(std::unique_ptr<TBaseRowColRecord> record) {
  if (!record) RaiseXls(XlsMessage::LogicalError);
  int index = 0;
  // index is the first place whose column is not smaller, so the record goes before those of its
  // column; Insert then clears the sorted flag, which is set again below.
  Find(record->Column(), index);
  Insert(index, std::move(record));
  sorted_ = true;
}

void TBaseRowColRecordList::AddInOrder(std::unique_ptr<TBaseRowColRecord> record) {
  if (!record) RaiseXls(XlsMessage::LogicalError);
  // This is worked out before Add clears the flag: after a last column of 3, a record of column 5
  // keeps the list sorted, while one of column 2 leaves it unsorted until Find sorts it.
  const bool inOrder = sorted_ && (Count() == 0 || Item(Count() - 1)->Column() <= record->Column());
  Add(std::move(record));
  sorted_ = inOrder;
}

std::unique_ptr<TBaseRecord> TBaseRowColRecordList::Exchange(int index, std::unique_ptr<TBaseRowColRecord> record) {
  auto& slot = records_.at(static_cast<size_t>(index));
  // Requiring the same column keeps the order, so the slot is swapped without calling Changed.
  if (!record || !slot || Item(index)->Column() != record->Column()) RaiseXls(XlsMessage::LogicalError);
  AdjustTotalSize(record->TotalSize() - slot->TotalSize());
  std::unique_ptr<TBaseRecord> old = std::move(slot);
  slot = std::move(record);
  return old;
}

bool TBaseRowColRecordList::Find(int column, int& index) {
  if (!sorted_) Sort();
  // With columns 1, 4, 4, 7: searching for 4 gives index 1 and true, 5 gives index 3 and false,
  // and 9 gives index 4 and false.
  const auto it = std::lower_bound(records_.begin(), records_.end(), column, [](const auto& record, int value) {
    return static_cast<TBaseRowColRecord*>(record.get())->Column() < value;
  });
  index = static_cast<int>(it - records_.begin());
  return it != records_.end() && static_cast<TBaseRowColRecord*>(it->get())->Column() == column;
}

void TBaseRowColRecordList::SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const {
  for (int i = 0; i < Count(); ++i) {
    const auto* record = Item(i);
    if (record && range.HasRow(record->Row()) && range.HasColumn(record->Column())) record->SaveToStream(stream);
  }
}

int64_t TBaseRowColRecordList::TotalRangeSize(const TXlsCellRange& range) const {
  int64_t size = 0;
  for (int i = 0; i < Count(); ++i) {
    const auto* record = Item(i);
    if (record && range.HasRow(record->Row()) && range.HasColumn(record->Column())) size += record->TotalSize();
  }
  return size;
}

void TBaseRowColRecordList::ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount,
                                          int colPos) {
  for (int i = 0; i < Count(); ++i) {
    auto* record = Item(i);
    // Moving may resize a record, so the difference is added to the total.
    const int64_t before = record->TotalSize();
    record->ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
    AdjustTotalSize(record->TotalSize() - before);
  }
}

void TBaseRowColRecordList::ArrangeCopy(int rowOffset, int colOffset) {
  for (int i = 0; i < Count(); ++i) Item(i)->ArrangeCopy(rowOffset, colOffset);
}

void TCellRecordList::SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const {
  WriteRange(&stream, range);
}

int64_t TCellRecordList::TotalRangeSize(const TXlsCellRange& range) const { return WriteRange(nullptr, range); }

// One path for writing and for sizing: a run of cells that can join is written as one record
// whose size is the sum of its parts.
int64_t TCellRecordList::WriteRange(TXlsStream* stream, const TXlsCellRange& range) const {
  if (Count() == 0 || !range.HasRow(Cell(0)->Row())) return 0;
  int64_t size = 0;
  int i = 0;
  while (i < Count()) {
    const TCellRecord* cell = Cell(i);
    if (!range.HasColumn(cell->Column())) {
      ++i;
      continue;
    }
    int last = i;
    // A run grows while the next cell is in range and the current one can join it up to the
    // range's right edge.
    while (last + 1 < Count() && range.HasColumn(Cell(last + 1)->Column()) &&
           Cell(last)->CanJoinNext(Cell(last + 1), range.Right))
      ++last;
    if (last == i) {
      if (stream) cell->SaveToStream(*stream);
      size += cell->TotalSize();
      ++i;
      continue;
    }
    // SaveFirstMul gets the run's total less its 4 header bytes: a run of 30 bytes is written with
    // a size of 26.
    int64_t joined = cell->SizeFirstMul() + Cell(last)->SizeLastMul();
    for (int k = i + 1; k < last; ++k) joined += Cell(k)->SizeMidMul();
    if (stream) {
      cell->SaveFirstMul(*stream, static_cast<int>(joined - 4));
      for (int k = i + 1; k < last; ++k) Cell(k)->SaveMidMul(*stream);
      Cell(last)->SaveLastMul(*stream);
    }
    size += joined;
    i = last + 1;
  }
  return size;
}

TRowRecord* TRowRecordList::Slot(int row) const {
  return row >= 0 && row < Count() ? static_cast<TRowRecord*>(Get(row)) : nullptr;
}

void TRowRecordList::AddRow(std::unique_ptr<TRowRecord> row) {
  const int number = row->Row();
  while (Count() < number) Add(nullptr);
  if (Count() == number) {
    Add(std::move(row));
  } else if (!Slot(number)) {
    Set(number, std::move(row));
  } else {
    RaiseXls(XlsMessage::DuplicatedRowRecord);
  }
}

TRowRecord* TRowRecordList::GetRow(int row) const {
  TRowRecord* record = Slot(row);
  if (!record) RaiseXls(XlsMessage::MissingRowRecord, {static_cast<long long>(row)});
  return record;
}

bool TRowRecordList::HasRow(int row) const { return Slot(row) != nullptr; }

void TRowRecordList::AddRowIfMissing(int row) {
  if (!HasRow(row)) AddRow(TRowRecord::CreateStandard(row));
}

void TRowRecordList::DeleteRows(int first, int count, const TSheetInfo& sheetInfo) {
  // Deleting from the last row down keeps each pending index on its row.
  const int end = std::min(first + count, Count());
  for (int row = end - 1; row >= first; --row) Delete(row);
  // With first 3 and count 2, the record of row 5, now in slot 3, is renumbered to row 3.
  for (int row = first; row < Count(); ++row)
    if (TRowRecord* record = Slot(row)) record->ArrangeInsert(first, -count, sheetInfo, 0, 0);
}

void TRowRecordList::InsertRows(int position, int count, const TSheetInfo& sheetInfo) {
  if (position >= Count() || count <= 0) return;
  for (int row = position; row < Count(); ++row)
    if (TRowRecord* record = Slot(row)) record->ArrangeInsert(position, count, sheetInfo, 0, 0);
  // The records were renumbered first, so opening the slots puts each at its new number: with
  // position 2 and count 3, slot 2 moves to slot 5.
  InsertEmptySlots(records_, static_cast<size_t>(position), static_cast<size_t>(count));
}

void TRowRecordList::InsertAndCopyRows(int firstRow, int lastRow, int destRow, int copies, const TSheetInfo& sheetInfo) {
  const int blockSize = lastRow - firstRow + 1;
  // Later records take their final numbers now; their slots move as the copies are inserted one by
  // one.
  for (int row = destRow; row < Count(); ++row)
    if (TRowRecord* record = Slot(row)) record->ArrangeInsert(destRow, blockSize * copies, sheetInfo, 0, 0);
  while (Count() < destRow) Add(nullptr);
  int destination = destRow;
  for (int copy = 0; copy < copies; ++copy) {
    for (int source = firstRow; source <= lastRow; ++source) {
      // Rows at or after the destination have already been pushed down by the insertions.
      const int shifted = source >= destRow ? source + (destination - destRow) : source;
      std::unique_ptr<TBaseRecord> copyRecord;
      if (const TRowRecord* original = Slot(shifted)) {
        copyRecord = original->DoCopyTo();
        static_cast<TRowRecord*>(copyRecord.get())->ArrangeCopy(destination - original->Row(), 0);
      }
      Insert(destination, std::move(copyRecord));
      ++destination;
    }
  }
}

int TRowRecordList::MaxOutlineLevel() const {
  int level = 0;
  for (int row = 0; row < Count(); ++row)
    if (const TRowRecord* record = Slot(row)) level = std::max(level, record->OutlineLevel());
  return level;
}

int64_t TRowRecordList::TotalRangeSize(const TXlsCellRange& range) const {
  int64_t size = 0;
  // An empty slot inside the range raises the missing-row error.
  for (int row = range.Top; row <= range.Bottom && row < Count(); ++row) size += GetRow(row)->TotalSize();
  return size;
}

}  // namespace zav::xls
