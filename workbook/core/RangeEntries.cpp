/*
 * Each TRangeEntry holds the cell ranges read from one record, and a subclass adds a header, a
 * rule for which moved ranges survive, and records that follow it. TMergedCells keeps only ranges
 * of more than one cell; TCondFmt carries its CF records and moves their formulas along with its
 * ranges. TRangeList owns the entries, passes sheet edits and saving to each, and answers
 * merged-cell queries by scanning only its TMergedCells entries, in order. TRangeEntry::Write both
 * saves and, given a null stream, only measures the bytes.
 */
#include "RangeEntries.h"

#include <algorithm>

#include "CellSpan.h"
#include "FormulaArrange.h"
#include "RecordLoader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr size_t kMaxRecordData = 8221;
// This is the id that each record following a CONDFMT must carry.
constexpr uint16_t kCF = 0x01B1;

// Writes 8 bytes in record order: first row, last row, first column, last column.
void WriteRange(uint8_t* at, const TRangeValue& range) {
  SetWord(at, 0, range.FirstRow);
  SetWord(at, 2, range.LastRow);
  SetWord(at, 4, range.FirstCol);
  SetWord(at, 6, range.LastCol);
}

// The formulas of a CF record stand at its end: the first of cce1 bytes, then one of cce2. Their
// relative references are offsets from the top-left cell of the format's ranges.
void ArrangeConditionFormulas(TBaseRecord& condition, const TSheetInfo& sheetInfo, const TArrangeChange& change,
                              const TRangeValue& oldBase, const TRangeValue& newBase) {
  // The fixed part is 6 bytes, with cce1 at offset 2 and cce2 at offset 4; both formulas must fit
  // after it.
  condition.RequireSize(6);
  const size_t first = condition.GetWordAt(2), second = condition.GetWordAt(4);
  if (first + second + 6 > condition.DataSize()) condition.RaiseInvalid();
  // Tokens are changed in a copy, which SetData stores only after both formulas are done, so a
  // throw leaves the record unchanged.
  std::vector<uint8_t> data(condition.Data());
  // For example, with 30 bytes of data, cce1 10 and cce2 4, the first formula is bytes 16..25 and
  // the second is bytes 26..29.
  const size_t start = data.size() - first - second;
  for (const auto& [at, size] : {std::pair{start, first}, std::pair{start + first, second}})
    ArrangeTokensAgainstBase(std::span<uint8_t>(data.data() + at, size), sheetInfo, change, oldBase.FirstRow,
                             oldBase.FirstCol, newBase.FirstRow, newBase.FirstCol);
  condition.SetData(std::move(data));
}

// The smallest range holding every range of the list (which is not empty).
TRangeValue Bounds(const std::vector<TRangeValue>& ranges) {
  // Starts from the first range; for example, ranges (rows 2..4, col 1) and (rows 0..3, cols 5..6)
  // give rows 0..4 and cols 1..6.
  TRangeValue bound = ranges.front();
  for (const auto& value : ranges) {
    bound.FirstRow = std::min(bound.FirstRow, value.FirstRow);
    bound.LastRow = std::max(bound.LastRow, value.LastRow);
    bound.FirstCol = std::min(bound.FirstCol, value.FirstCol);
    bound.LastCol = std::max(bound.LastCol, value.LastCol);
  }
  return bound;
}

}  // namespace

void TRangeEntry::ReadRanges(const TBaseRecord& record, size_t offset, int count) {
  // Appends to ranges_ rather than replacing it; all count ranges of 8 bytes must fit from offset
  // on.
  record.RequireSize(offset + 8 * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const size_t at = offset + 8 * static_cast<size_t>(i);
    ranges_.push_back({record.GetWordAt(at), record.GetWordAt(at + 2), record.GetWordAt(at + 4), record.GetWordAt(at + 6)});
  }
}

// Records of at most (8,221 - header) / 8 ranges: the header, the count, the ranges, then the
// entry's followers.
int64_t TRangeEntry::Write(TXlsStream* stream, const TXlsCellRange& range) const {
  std::vector<TRangeValue> selected;
  for (const auto& value : ranges_)
    if (value.Inside(range)) selected.push_back(value);
  if (selected.empty()) return 0;
  // For example, a 12-byte header allows (8221 - 12) / 8 = 1026 ranges per record.
  const size_t perRecord = (kMaxRecordData - HeaderSize()) / 8;
  int64_t size = 0;
  for (size_t start = 0; start < selected.size(); start += perRecord) {
    const std::vector<TRangeValue> chunk(selected.begin() + static_cast<std::ptrdiff_t>(start),
                                         selected.begin() + static_cast<std::ptrdiff_t>(std::min(start + perRecord, selected.size())));
    const size_t dataSize = HeaderSize() + 2 + 8 * chunk.size();
    if (stream) {
      // Layout: the 4-byte record header, the subclass header, the count word at 4 + HeaderSize,
      // then the ranges. The buffer starts zeroed.
      std::vector<uint8_t> bytes(4 + dataSize, 0);
      SetWord(bytes.data(), 0, RecordId());
      SetWord(bytes.data(), 2, static_cast<uint16_t>(dataSize));
      WriteHeader(bytes.data() + 4, chunk);
      SetWord(bytes.data(), 4 + HeaderSize(), static_cast<uint16_t>(chunk.size()));
      for (size_t i = 0; i < chunk.size(); ++i) WriteRange(bytes.data() + 6 + HeaderSize() + 8 * i, chunk[i]);
      WriteChecked(*stream, bytes.data(), bytes.size());
    }
    // Followers are written after every chunk, so an entry split into several records repeats them
    // after each one.
    size += static_cast<int64_t>(4 + dataSize) + WriteFollowers(stream);
  }
  return size;
}

void TRangeEntry::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {
  std::vector<TRangeValue> moved;
  for (TRangeValue value : ranges_) {
    int firstRow = value.FirstRow, lastRow = value.LastRow, firstCol = value.FirstCol, lastCol = value.LastCol;
    bool kept = true;
    // A range is dropped when MoveCellSpan reports false on either axis; the column move is
    // skipped once the row move has already dropped it.
    if (rowCount != 0) kept = MoveCellSpan(firstRow, lastRow, rowPos, rowCount, kMaxRow);
    if (kept && colCount != 0) kept = MoveCellSpan(firstCol, lastCol, colPos, colCount, kMaxColumn);
    value = {static_cast<uint16_t>(firstRow), static_cast<uint16_t>(lastRow), static_cast<uint16_t>(firstCol),
             static_cast<uint16_t>(lastCol)};
    // The subclass then judges the moved range, for example a merged range squeezed down to one
    // cell.
    if (kept && KeepsRange(value)) moved.push_back(value);
  }
  ranges_ = std::move(moved);
}

void TRangeEntry::InsertAndCopyRowsOrCols(int firstRow, int lastRow, int destRow, int rowCount, int firstCol,
                                          int lastCol, int destCol, int colCount) {
  std::vector<TRangeValue> copies;
  for (const TRangeValue& value : ranges_) {
    // Ranges wholly inside the source rows get rowCount copies, one source-block height apart. For
    // example, rows 2..4 copied to destRow 10 twice give offsets 8 and 11, so rows 3..4 are copied
    // to 11..12 and 14..15.
    if (value.FirstRow >= firstRow && value.LastRow <= lastRow) {
      for (int copy = 0; copy < rowCount; ++copy) {
        const int offset = destRow + copy * (lastRow - firstRow + 1) - firstRow;
        copies.push_back({static_cast<uint16_t>(value.FirstRow + offset), static_cast<uint16_t>(value.LastRow + offset),
                          value.FirstCol, value.LastCol});
      }
    }
    // Column copies follow the same rule on their own, so a range inside both the source rows and
    // the source columns is copied along both axes.
    if (value.FirstCol >= firstCol && value.LastCol <= lastCol) {
      for (int copy = 0; copy < colCount; ++copy) {
        const int offset = destCol + copy * (lastCol - firstCol + 1) - firstCol;
        copies.push_back({value.FirstRow, value.LastRow, static_cast<uint16_t>(value.FirstCol + offset),
                          static_cast<uint16_t>(value.LastCol + offset)});
      }
    }
  }
  // Copies are appended only after the scan, so they are not copied again.
  ranges_.insert(ranges_.end(), copies.begin(), copies.end());
}

// Moves every range by the offsets; no range is dropped or checked.
void TRangeEntry::ArrangeCopy(int rowOffset, int colOffset) {
  for (TRangeValue& value : ranges_) {
    value.FirstRow = static_cast<uint16_t>(value.FirstRow + rowOffset);
    value.LastRow = static_cast<uint16_t>(value.LastRow + rowOffset);
    value.FirstCol = static_cast<uint16_t>(value.FirstCol + colOffset);
    value.LastCol = static_cast<uint16_t>(value.LastCol + colOffset);
  }
}

// MERGEDCELLS data is a count word, then the ranges from offset 2.
void TMergedCells::LoadFromStream(TXlsStream&, const TBaseRecord& first) { ReadRanges(first, 2, first.GetWordAt(0)); }

bool TMergedCells::KeepsRange(const TRangeValue& range) const {
  // A merged range must cover more than one cell.
  return range.FirstRow != range.LastRow || range.FirstCol != range.LastCol;
}

TCondFmt::TCondFmt(const TCondFmt& other) : TRangeEntry(other), options_(other.options_) {
  // Each CF record is copied, so the two objects share none.
  for (const auto& condition : other.conditions_) conditions_.push_back(TBaseRecord::CopyTo(condition.get()));
}

void TCondFmt::LoadFromStream(TXlsStream& stream, const TBaseRecord& first) {
  // CONDFMT data: CF count at 0, options at 2, bounds at 4..11 (recomputed on write), range count
  // at 12, ranges from 14.
  first.RequireSize(14);
  const int count = first.GetWordAt(0);
  options_ = first.GetWordAt(2);
  ReadRanges(first, 14, first.GetWordAt(12));
  // Reads exactly count records from the stream. A missing header raises the invalid-records
  // message, a record with another id raises the conditional-format message, and each record must
  // hold its 6-byte fixed part.
  for (int i = 0; i < count; ++i) {
    TRecordHeader header;
    if (!ReadRecordHeader(stream, header)) RaiseXls(XlsMessage::InvalidRecords);
    if (header.Id != kCF) RaiseXls(XlsMessage::InvalidConditionalFormat);
    auto condition = LoadRecord(stream, header);
    condition->RequireSize(6);
    conditions_.push_back(std::move(condition));
  }
}

void TCondFmt::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {
  // Bounds needs at least one range, so an entry with none is left as it is.
  if (ranges_.empty()) return;
  // Relative references in the formulas are offsets from the top-left cell, so the bounds both
  // before and after the move are needed.
  const TRangeValue oldBase = Bounds(ranges_);
  TRangeEntry::ArrangeInsertRange(rowPos, rowCount, colPos, colCount, sheetInfo);
  if (ranges_.empty()) return;  // every cell it formatted is gone; it is not written
  const TRangeValue newBase = Bounds(ranges_);
  TArrangeChange change;
  change.RowPos = rowPos;
  change.RowCount = rowCount;
  change.ColPos = colPos;
  change.ColCount = colCount;
  for (auto& condition : conditions_) ArrangeConditionFormulas(*condition, sheetInfo, change, oldBase, newBase);
}

void TCondFmt::WriteHeader(uint8_t* header, const std::vector<TRangeValue>& ranges) const {
  SetWord(header, 0, static_cast<uint16_t>(conditions_.size()));
  SetWord(header, 2, options_);
  // The bounds come from this chunk's ranges, not from the whole entry.
  WriteRange(header + 4, Bounds(ranges));
}

int64_t TCondFmt::WriteFollowers(TXlsStream* stream) const {
  int64_t size = 0;
  for (const auto& condition : conditions_) {
    // With a null stream, only the sizes are summed.
    if (stream) condition->SaveToStream(*stream);
    size += condition->TotalSize();
  }
  return size;
}

void TRangeList::CopyFrom(const TRangeList& other) {
  // Appends deep copies to the entries already present; nothing is cleared.
  for (const auto& entry : other.entries_) entries_.push_back(entry->Copy());
}

TRangeValue TRangeList::MergedRangeOf(int row, int col) const {
  // Returns the first merged range holding the cell, in entry order; if there is none, it returns
  // the cell's own one-cell range.
  for (const auto& entry : entries_) {
    if (!dynamic_cast<const TMergedCells*>(entry.get())) continue;
    for (const auto& value : entry->Ranges())
      if (value.Contains(row, col)) return value;
  }
  return {static_cast<uint16_t>(row), static_cast<uint16_t>(row), static_cast<uint16_t>(col), static_cast<uint16_t>(col)};
}

int TRangeList::MergedCount() const {
  int count = 0;
  for (const auto& entry : entries_)
    if (dynamic_cast<const TMergedCells*>(entry.get())) count += static_cast<int>(entry->Ranges().size());
  return count;
}

TRangeValue TRangeList::MergedRange(int index) const {
  // index runs across the merged entries in order; for example, with entries of 3 and 2 ranges,
  // index 4 is the second range of the second entry.
  for (const auto& entry : entries_) {
    if (!dynamic_cast<const TMergedCells*>(entry.get())) continue;
    const int size = static_cast<int>(entry->Ranges().size());
    if (index < size) return entry->Ranges()[static_cast<size_t>(index)];
    index -= size;
  }
  RaiseXls(XlsMessage::IndexOutOfRange, {static_cast<long long>(index), std::string("MergedCells"), 0LL,
                                         static_cast<long long>(MergedCount() - 1)});
}

int TRangeList::MergedCountInside(const TXlsCellRange& range) const {
  int count = 0;
  for (const auto& entry : entries_) {
    if (!dynamic_cast<const TMergedCells*>(entry.get())) continue;
    for (const auto& value : entry->Ranges()) count += value.Inside(range) ? 1 : 0;
  }
  return count;
}

void TRangeList::Merge(int firstRow, int firstCol, int lastRow, int lastCol) {
  // Out-of-bounds, reversed or one-cell requests are ignored without an error.
  if (firstRow < 0 || firstRow > lastRow || lastRow > kMaxRow || firstCol < 0 || firstCol > lastCol ||
      lastCol > kMaxColumn || (firstRow == lastRow && firstCol == lastCol))
    return;
  const TRangeValue merged{static_cast<uint16_t>(firstRow), static_cast<uint16_t>(lastRow),
                           static_cast<uint16_t>(firstCol), static_cast<uint16_t>(lastCol)};
  TRangeEntry* target = nullptr;
  for (auto& entry : entries_) {
    if (!dynamic_cast<TMergedCells*>(entry.get())) continue;
    auto& ranges = entry->Ranges();
    // Every merged range that overlaps the new one is removed from every merged entry, so a merge
    // replaces them. The new range goes into the first merged entry, which is created if there is
    // none.
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [&](const TRangeValue& v) { return v.Overlaps(merged); }),
                 ranges.end());
    if (!target) target = entry.get();
  }
  if (!target) {
    entries_.push_back(std::make_unique<TMergedCells>());
    target = entries_.back().get();
  }
  target->Ranges().push_back(merged);
}

void TRangeList::Unmerge(int firstRow, int firstCol, int lastRow, int lastCol) {
  const TRangeValue merged{static_cast<uint16_t>(firstRow), static_cast<uint16_t>(lastRow),
                           static_cast<uint16_t>(firstCol), static_cast<uint16_t>(lastCol)};
  for (auto& entry : entries_) {
    if (!dynamic_cast<TMergedCells*>(entry.get())) continue;
    auto& ranges = entry->Ranges();
    // Only a range exactly equal to the given one is removed; ranges that merely overlap it stay.
    ranges.erase(std::remove(ranges.begin(), ranges.end(), merged), ranges.end());
  }
}

void TRangeList::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {
  for (auto& entry : entries_) entry->ArrangeInsertRange(rowPos, rowCount, colPos, colCount, sheetInfo);
}

void TRangeList::InsertAndCopyRowsOrCols(int firstRow, int lastRow, int destRow, int rowCount, int firstCol,
                                         int lastCol, int destCol, int colCount) {
  for (auto& entry : entries_)
    entry->InsertAndCopyRowsOrCols(firstRow, lastRow, destRow, rowCount, firstCol, lastCol, destCol, colCount);
}

void TRangeList::SaveToStream(TXlsStream& stream) const {
  for (const auto& entry : entries_) entry->SaveToStream(stream);
}

void TRangeList::SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const {
  for (const auto& entry : entries_) entry->SaveRangeToStream(stream, range);
}

int64_t TRangeList::TotalSize() const {
  int64_t size = 0;
  for (const auto& entry : entries_) size += entry->TotalSize();
  return size;
}

int64_t TRangeList::TotalRangeSize(const TXlsCellRange& range) const {
  int64_t size = 0;
  for (const auto& entry : entries_) size += entry->TotalRangeSize(range);
  return size;
}

}  // namespace zav::xls
