#include "SstOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace zav::xls {

namespace {

// An item's key is the four bytes of its size, high byte first, then its own bytes.
constexpr size_t kSizeDigits = 4;
// Ranges this small are sorted by comparing.
constexpr ptrdiff_t kFewItems = 32;

// The bytes are taken eight at a time into each item's window, so that a range spread by one
// byte after another reaches the strings once for eight bytes.
constexpr size_t kWindow = sizeof(TSstSortItem::window);

unsigned Digit(const TSstSortItem& item, size_t depth) {
  if (depth < kSizeDigits) return (item.size >> (8 * (kSizeDigits - 1 - depth))) & 0xFF;
  return (item.window >> (8 * (kWindow - 1 - (depth - kSizeDigits) % kWindow))) & 0xFF;
}

// Loads the windows that begin at `depth` (zeros past the end of a string).
void LoadWindows(TSstSortItem* first, TSstSortItem* last, size_t depth) {
  const size_t from = depth - kSizeDigits;
  for (TSstSortItem* item = first; item < last; ++item) {
    uint8_t bytes[kWindow] = {};
    if (from < item->size) std::memcpy(bytes, item->bytes + from, std::min<size_t>(kWindow, item->size - from));
    item->window = 0;
    for (uint8_t byte : bytes) item->window = item->window << 8 | byte;
  }
}

// Compares two items whose first `same` bytes are known to be equal.
bool Less(const TSstSortItem& a, const TSstSortItem& b, size_t same) {
  if (a.size != b.size) return a.size < b.size;
  return std::memcmp(a.bytes + same, b.bytes + same, a.size - same) < 0;
}

// Sorts a few items whose keys agree on their first `depth` digits.
void InsertionSort(TSstSortItem* first, TSstSortItem* last, size_t depth) {
  const size_t same = depth > kSizeDigits ? depth - kSizeDigits : 0;
  for (TSstSortItem* next = first + 1; next < last; ++next) {
    const TSstSortItem item = *next;
    TSstSortItem* place = next;
    for (; place > first && Less(item, place[-1], same); --place) *place = place[-1];
    *place = item;
  }
}

// A range of items whose keys agree on their first `depth` digits.
struct Range {
  TSstSortItem* first;
  TSstSortItem* last;
  size_t depth;
};

bool KeysEnd(const Range& range) { return range.depth >= kSizeDigits && range.depth - kSizeDigits >= range.first->size; }

// The first depth, from the range's own on, at which the digits of its items differ, looking no
// further than the size or the window that depth lies in: the end of that part when they agree
// on all of it.
size_t FirstDifference(const Range& range) {
  if (range.depth < kSizeDigits) {
    uint32_t differ = 0;
    for (const TSstSortItem* item = range.first; item < range.last; ++item) differ |= item->size ^ range.first->size;
    if (differ == 0) return kSizeDigits;
    return std::max<size_t>(range.depth, static_cast<size_t>(std::countl_zero(differ)) / 8);
  }
  const size_t inWindow = (range.depth - kSizeDigits) % kWindow;
  const uint64_t unseen = ~uint64_t{0} >> (8 * inWindow);
  uint64_t differ = 0;
  for (const TSstSortItem* item = range.first; item < range.last; ++item)
    differ |= (item->window ^ range.first->window) & unseen;
  const size_t windowStart = range.depth - inWindow;
  if (differ == 0) return windowStart + kWindow;
  return windowStart + static_cast<size_t>(std::countl_zero(differ)) / 8;
}

// Spreads the range by the first digit its items differ in, stably, and queues the parts that
// need more; a range whose items agree on the rest of a window goes on to the next window.
void Spread(Range range, std::vector<TSstSortItem>& scratch, std::vector<Range>& pending) {
  if (range.depth >= kSizeDigits && (range.depth - kSizeDigits) % kWindow == 0)
    LoadWindows(range.first, range.last, range.depth);
  const size_t depth = FirstDifference(range);
  if (depth >= kSizeDigits && (depth - kSizeDigits) % kWindow == 0 && depth > range.depth) {
    pending.push_back({range.first, range.last, depth});
    return;
  }
  std::array<size_t, 257> starts{};
  for (const TSstSortItem* item = range.first; item < range.last; ++item) ++starts[Digit(*item, depth) + 1];
  for (size_t digit = 1; digit < starts.size(); ++digit) starts[digit] += starts[digit - 1];
  scratch.resize(static_cast<size_t>(range.last - range.first));
  std::array<size_t, 257> next = starts;
  for (const TSstSortItem* item = range.first; item < range.last; ++item) scratch[next[Digit(*item, depth)]++] = *item;
  std::copy(scratch.begin(), scratch.end(), range.first);
  for (size_t digit = 0; digit < 256; ++digit)
    if (starts[digit + 1] - starts[digit] > 1)
      pending.push_back({range.first + starts[digit], range.first + starts[digit + 1], depth + 1});
}

}  // namespace

// Ranges wait on a list of their own rather than in nested calls: keys that agree on long
// stretches would otherwise nest the calls as deep as the strings are long.
void SortSstItems(std::vector<TSstSortItem>& items) {
  std::vector<TSstSortItem> scratch;
  std::vector<Range> pending;
  if (items.size() > 1) pending.push_back({items.data(), items.data() + items.size(), 0});
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    if (KeysEnd(range)) continue;  // equal items: they keep their order
    if (range.last - range.first <= kFewItems) InsertionSort(range.first, range.last, range.depth);
    else Spread(range, scratch, pending);
  }
}

}  // namespace zav::xls
