#include "SstIndex.h"

#include <utility>

namespace zav::xls {

void TSstIndex::Place(const Slot& slot) {
  size_t at = Home(slot.key);
  while (slots_[at].offsetPlusOne != 0) at = Next(at);
  slots_[at] = slot;
}

void TSstIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.offsetPlusOne != 0) Place(slot);
}

void TSstIndex::Insert(size_t hash, uint32_t offset) {
  if ((size_ + 1) * 2 > slots_.size()) Grow();
  Place({Key(hash), offset + 1});
  ++size_;
}

// Backward-shift deletion: the entries after the freed slot that would no longer be reached from
// their home slot move into it, so no marker of a deleted slot is needed.
void TSstIndex::Erase(size_t hash, uint32_t offset) {
  if (slots_.empty()) return;
  const uint32_t key = Key(hash);
  size_t hole = Home(key);
  while (slots_[hole].offsetPlusOne != offset + 1) {
    if (slots_[hole].offsetPlusOne == 0) return;
    hole = Next(hole);
  }
  slots_[hole] = Slot{};
  --size_;
  for (size_t at = Next(hole); slots_[at].offsetPlusOne != 0; at = Next(at)) {
    const size_t home = Home(slots_[at].key);
    // The slot may fill the hole when its home does not lie cyclically in (hole, at].
    const bool homeBetween = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
    if (homeBetween) continue;
    slots_[hole] = std::exchange(slots_[at], Slot{});
    hole = at;
  }
}

}  // namespace zav::xls
