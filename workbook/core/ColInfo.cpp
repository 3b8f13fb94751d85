#include "ColInfo.h"

#include <algorithm>

#include "SmallRecords.h"
#include "XlsUtils.h"

namespace zav::xls {

TColInfoRecord::TColInfoRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(10);
  if (GetWordAt(0) > GetWordAt(2) || GetWordAt(2) > kMaxColumn) RaiseInvalid();
}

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
  const auto it = std::lower_bound(items_.begin(), items_.end(), column,
                                   [](const TColInfo& info, int value) { return info.Column < value; });
  index = static_cast<int>(it - items_.begin());
  return it != items_.end() && it->Column == column;
}

void TColInfoList::AddRecord(std::unique_ptr<TBaseRecord> record) {
  const int first = record->GetWordAt(0), last = record->GetWordAt(2);
  for (int column = first; column <= last && column <= kMaxColumn; ++column)
    Add({static_cast<uint16_t>(column), record->GetWordAt(4), record->GetWordAt(6), record->GetWordAt(8)});
}

void TColInfoList::CopyFrom(const TColInfoList& other) {
  for (const auto& info : other.items_) Add(info);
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
    while (last + 1 < items_.size() && items_[last + 1].Column == items_[last].Column + 1 &&
           items_[last + 1].Column <= right && items_[last + 1].SameLook(items_[i]))
      ++last;
    if (stream) {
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
  for (const auto& info : items_) level = std::max(level, info.OutlineLevel());
  guts.SetColLevel(level);
}

}  // namespace zav::xls
