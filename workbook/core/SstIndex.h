#pragma once
// The shared string table's index: entry offsets by the hash of their text, in one flat array
// probed linearly. A lookup touches one slot in the common case, where a table of nodes would
// follow a pointer per entry; on large reports that is most of the cost of adding a text.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zav::xls {

class TSstIndex {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFF;

  /// The first entry with this hash that `equal` accepts, or kNone.
  template <typename Equal>
  uint32_t Find(size_t hash, Equal equal) const {
    if (slots_.empty()) return kNone;
    const uint32_t key = Key(hash);
    for (size_t at = Home(key);; at = Next(at)) {
      const Slot& slot = slots_[at];
      if (slot.offsetPlusOne == 0) return kNone;
      if (slot.key == key && equal(slot.offsetPlusOne - 1)) return slot.offsetPlusOne - 1;
    }
  }
  /// Adds an entry (the caller has made sure no equal one is listed).
  void Insert(size_t hash, uint32_t offset);
  /// Removes exactly this entry, if it is listed.
  void Erase(size_t hash, uint32_t offset);
  size_t Size() const { return size_; }

 private:
  struct Slot {
    uint32_t key = 0;
    uint32_t offsetPlusOne = 0;  // 0: empty
  };

  static uint32_t Key(size_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }
  size_t Home(uint32_t key) const { return key & (slots_.size() - 1); }
  size_t Next(size_t at) const { return (at + 1) & (slots_.size() - 1); }
  void Place(const Slot& slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t size_ = 0;
};

}  // namespace zav::xls
