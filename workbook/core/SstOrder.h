#pragma once
// The order of the shared strings in the written table: by the size of their entries, then by
// their bytes. A table of a large report holds tens of thousands of texts; they are put in order
// by their sizes' and their bytes' values (a radix sort) rather than by comparing pairs, whose
// outcomes no processor can foresee.

#include <cstdint>
#include <vector>

namespace zav::xls {

/// A string of the table: its bytes as compared, their number, and its entry. `window` is the
/// sort's own: eight of the bytes, read at once.
struct TSstSortItem {
  const uint8_t* bytes;
  uint32_t size;
  uint32_t offset;
  uint64_t window = 0;
};

/// Puts the items in order: by size, then by bytes; equal items keep their order.
void SortSstItems(std::vector<TSstSortItem>& items);

}  // namespace zav::xls
