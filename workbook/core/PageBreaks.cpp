/*
 * Keeps breaks in a vector sorted by Position with no duplicates. Find and the bound searches rely
 * on that order, and Insert is the only path that adds single breaks while keeping it. Write
 * serves both saving and sizing: with a null stream it only returns the byte count of the record
 * for the positions asked.
 */
#include "PageBreaks.h"

#include <algorithm>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// Returns the first break at or after position, or end; callers compare its Position to tell a hit
// from an insertion point.
std::vector<TPageBreak>::iterator TPageBreakList::Find(int position) {
  return std::lower_bound(breaks_.begin(), breaks_.end(), position,
                          [](const TPageBreak& entry, int value) { return entry.Position < value; });
}

bool TPageBreakList::HasBreak(int position) const {
  const auto it = std::lower_bound(breaks_.begin(), breaks_.end(), position,
                                   [](const TPageBreak& entry, int value) { return entry.Position < value; });
  return it != breaks_.end() && it->Position == position;
}

void TPageBreakList::Insert(const TPageBreak& entry) {
  const auto it = Find(entry.Position);
  // A duplicate is dropped before the count check, so a full list still silently accepts a
  // position it already has.
  if (it != breaks_.end() && it->Position == entry.Position) return;
  if (Count() >= kMaxBreaks) RaiseXls(XlsMessage::TooManyPageBreaks);
  breaks_.insert(it, entry);
}

void TPageBreakList::AddRecord(std::unique_ptr<TBaseRecord> record) {
  const int count = record->GetWordAt(0);
  // Record data is a count word followed by 6-byte entries (position, first, last); for example,
  // two breaks need 14 bytes.
  record->RequireSize(2 + 6 * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const size_t at = 2 + 6 * static_cast<size_t>(i);
    Insert({record->GetWordAt(at), record->GetWordAt(at + 2), record->GetWordAt(at + 4)});
  }
}

void TPageBreakList::Add(int position) {
  // Positions outside 0..maxPosition_ are ignored without an error.
  if (position < 0 || position > maxPosition_) return;
  Insert({static_cast<uint16_t>(position), 0, static_cast<uint16_t>(spanLast_)});
}

void TPageBreakList::Delete(int position) {
  const auto it = Find(position);
  if (it != breaks_.end() && it->Position == position) breaks_.erase(it);
}

void TPageBreakList::CopyFrom(const TPageBreakList* other) {
  if (other) breaks_ = other->breaks_;
}

// With first 5 and count 3, breaks at 5, 6 and 7 are dropped and a break at 10 moves back to 7.
void TPageBreakList::DeletePositions(int first, int count) {
  std::vector<TPageBreak> kept;
  for (TPageBreak entry : breaks_) {
    if (entry.Position >= first && entry.Position < first + count) continue;
    if (entry.Position >= first + count) entry.Position = static_cast<uint16_t>(entry.Position - count);
    kept.push_back(entry);
  }
  breaks_ = std::move(kept);
}

void TPageBreakList::ArrangeInsert(int position, int count) {
  std::vector<TPageBreak> moved;
  for (TPageBreak entry : breaks_) {
    // Shifted positions are held to 0..maxPosition_, so several may land on the last position; the
    // check below keeps only the first of equal neighbours.
    if (entry.Position >= position)
      entry.Position = static_cast<uint16_t>(std::clamp(entry.Position + count, 0, maxPosition_));
    if (moved.empty() || moved.back().Position != entry.Position) moved.push_back(entry);
  }
  breaks_ = std::move(moved);
}

int64_t TPageBreakList::Write(TXlsStream* stream, int first, int last) const {
  // Selects breaks with first <= Position <= last, both ends included.
  const auto begin = std::lower_bound(breaks_.begin(), breaks_.end(), first,
                                      [](const TPageBreak& entry, int value) { return entry.Position < value; });
  const auto end = std::upper_bound(breaks_.begin(), breaks_.end(), last,
                                    [](int value, const TPageBreak& entry) { return value < entry.Position; });
  const size_t count = static_cast<size_t>(end - begin);
  if (count == 0) return 0;
  if (stream) {
    std::vector<uint8_t> bytes(6 + 6 * count);
    SetWord(bytes.data(), 0, recordId_);
    // The length word covers the count word and the entries; the return value also adds the 4-byte
    // record header, so 3 breaks give 24 bytes.
    SetWord(bytes.data(), 2, static_cast<uint16_t>(2 + 6 * count));
    SetWord(bytes.data(), 4, static_cast<uint16_t>(count));
    size_t at = 6;
    for (auto it = begin; it != end; ++it, at += 6) {
      SetWord(bytes.data(), at, it->Position);
      SetWord(bytes.data(), at + 2, it->First);
      SetWord(bytes.data(), at + 4, it->Last);
    }
    WriteChecked(*stream, bytes.data(), bytes.size());
  }
  return static_cast<int64_t>(6 + 6 * count);
}

}  // namespace zav::xls
