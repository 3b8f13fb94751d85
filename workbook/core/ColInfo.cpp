/*
 * Keeps one TColInfo per formatted column of a sheet. Entries are filled from COLINFO records,
 * moved by column inserts, deletes and copies, and written back as COLINFO records. The list is
 * sorted by column lazily: changes that can break the order clear sorted_, and Find and Write sort
 * first, so every search and save sees sorted entries. Write both saves and sizes, so TotalSize is
 * the byte count SaveToStream writes.
 */
#include "ColInfo.h"

#include <algorithm>

#include "SmallRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// Some writers close the last range at column 256, one past the last column; it is read as 255.
// A record whose first column lies after its last names no column and is skipped when loaded.
TColInfoRecord::TColInfoRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(10);
  if (GetWordAt(0) > kMaxColumn + 1 || GetWordAt(2) > kMaxColumn + 1) RaiseInvalid();
}

int TColInfoRecord::FirstColumn() const { return GetWordAt(0); }
int TColInfoRecord::LastColumn() const { return std::min<int>(GetWordAt(2), kMaxColumn); }

void TColInfoList::SetItems(int index, const TColInfo& info) {
  items_.at(index) = info;
  sorted_ = false;
}

void TColInfoList::Add(const TColInfo& info) {
  items_.push_back(info);
  sorted_ = false;
}

void TColInfoList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const TColInfo& a, const TColInfo& b) { return a.Column < b.Column; });
  sorted_ = true;
}

bool TColInfoList::Find(int column, int& index) {
  if (!sorted_) Sort();
  // After the sort, lower_bound gives the insertion point, so inserting at the returned index
  // keeps the list sorted.
  const auto it = std::lower_bound(items_.begin(), items_.end(), column,
                                   [](const TColInfo& info, int value) { return info.Column < value; });
  index = static_cast<int>(it - items_.begin());
  return it != items_.end() && it->Column == column;
}

// A column named again by a later record takes the later record's settings, so the list never
// holds more than one entry per column whatever the file repeats.
void TColInfoList::AddRecord(std::unique_ptr<TBaseRecord> record) {
  // Anything that is not a COLINFO record raises: the record's own invalid error, or a logical
  // error when the record is null.
  const auto* info = dynamic_cast<const TColInfoRecord*>(record.get());
  if (!info) {
    if (record) record->RaiseInvalid();
    RaiseXls(XlsMessage::LogicalError);
  }
  for (int column = info->FirstColumn(); column <= info->LastColumn(); ++column) {
    const TColInfo entry{static_cast<uint16_t>(column), info->GetWordAt(4), info->GetWordAt(6), info->GetWordAt(8)};
    int index = 0;
    // The first Find sorts the list and every insert goes at the found index, so the list stays
    // sorted through the loop.
    if (Find(column, index)) items_[static_cast<size_t>(index)] = entry;
    else items_.insert(items_.begin() + index, entry);
  }
}

void TColInfoList::CopyFrom(const TColInfoList& other) {
  for (const auto& info : other.items_) Add(info);
}

void TColInfoList::InsertColumns(int position, int count) {
  std::vector<TColInfo> moved;
  for (TColInfo info : items_) {
    if (info.Column >= position) {
      // Entries before position keep their column. An entry that would land past kMaxColumn is
      // dropped, not clamped.
      if (info.Column + count > kMaxColumn) continue;
      info.Column = static_cast<uint16_t>(info.Column + count);
    }
    moved.push_back(info);
  }
  items_ = std::move(moved);
  sorted_ = false;
}

void TColInfoList::DeleteColumns(int first, int count) {
  std::vector<TColInfo> kept;
  for (TColInfo info : items_) {
    // Deleting 3 columns from 5 drops 5, 6 and 7 and moves 9 to 6.
    if (info.Column >= first && info.Column < first + count) continue;
    if (info.Column >= first + count) info.Column = static_cast<uint16_t>(info.Column - count);
    kept.push_back(info);
  }
  items_ = std::move(kept);
  sorted_ = false;
}

void TColInfoList::CopyColumns(int first, int last, int dest, int copies) {
  std::vector<TColInfo> sources;
  // The sources are gathered before any copy is written, so a copy landing inside first..last does
  // not feed later copies.
  for (const TColInfo& info : items_)
    if (info.Column >= first && info.Column <= last) sources.push_back(info);
  for (int copy = 0; copy < copies; ++copy) {
    for (TColInfo info : sources) {
      // Each copy lies one block width further on: copying 2..4 to 10 twice puts column 3 at 11
      // and then at 14. Targets past kMaxColumn are skipped.
      const int column = dest + copy * (last - first + 1) + (info.Column - first);
      if (column > kMaxColumn) continue;
      info.Column = static_cast<uint16_t>(column);
      int index = 0;
      // An existing entry at the target is overwritten, so a column still has only one entry.
      if (Find(column, index)) items_[static_cast<size_t>(index)] = info;
      else items_.insert(items_.begin() + index, info);
    }
  }
}

// One routine writes and sizes: runs of equal neighbours become one COLINFO record each.
int64_t TColInfoList::Write(TXlsStream* stream, int left, int right) {
  if (!sorted_) Sort();
  int64_t size = 0;
  size_t i = 0;
  while (i < items_.size()) {
    if (items_[i].Column < left || items_[i].Column > right) {
      ++i;
      continue;
    }
    size_t last = i;
    // A run grows while the next entry is the next column, lies within right and looks like the
    // run's first entry. Columns 3, 4 and 5 of one look plus column 7 give two records, 3..5 and
    // 7..7, 32 bytes in all.
    while (last + 1 < items_.size() && items_[last + 1].Column == items_[last].Column + 1 &&
           items_[last + 1].Column <= right && items_[last + 1].SameLook(items_[i]))
      ++last;
    if (stream) {
      // The header gives a data size of 12, so each record is 16 bytes with its last two left
      // zero. With no stream, only the size is counted.
      uint8_t bytes[16] = {};
      SetWord(bytes, 0, RecordId::ColInfo);
      SetWord(bytes, 2, 12);
      SetWord(bytes, 4, items_[i].Column);
      SetWord(bytes, 6, items_[last].Column);
      SetWord(bytes, 8, items_[i].Width);
      SetWord(bytes, 10, items_[i].XF);
      SetWord(bytes, 12, items_[i].Options);
      WriteChecked(*stream, bytes, sizeof bytes);
    }
    size += 16;
    i = last + 1;
  }
  return size;
}

void TColInfoList::SaveToStream(TXlsStream& stream) { Write(&stream, 0, kMaxColumn); }
void TColInfoList::SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) {
  Write(&stream, range.Left, range.Right);
}
int64_t TColInfoList::TotalSize() { return Write(nullptr, 0, kMaxColumn); }
int64_t TColInfoList::TotalRangeSize(const TXlsCellRange& range) { return Write(nullptr, range.Left, range.Right); }

void TColInfoList::CalcGuts(TGutsRecord& guts) const {
  int level = 0;
  // An empty list gives level 0; order does not matter for the maximum.
  for (const auto& info : items_) level = std::max(level, info.OutlineLevel());
  guts.SetColLevel(level);
}

}  // namespace zav::xls
