#include "SstBytes.h"

#include <bit>

#include "XlsMessages.h"

namespace zav::xls {

size_t TSstBytes::BlockOf(uint64_t offset) {
  return static_cast<size_t>(std::bit_width((offset >> kFirstBlockBits) + 1) - 1);
}

// An entry that does not fit in what is left of its block goes to the start of the next block
// large enough for it; the rest of the block stays unused.
uint32_t TSstBytes::Allocate(size_t size) {
  uint64_t start = next_;
  for (size_t block = BlockOf(start); start + size > BlockStart(block + 1); ++block) start = BlockStart(block + 1);
  if (start + size > 0xFFFFFFFFull) RaiseXls(XlsMessage::InvalidStringRecord);
  const size_t block = BlockOf(start);
  if (blocks_.size() <= block) blocks_.resize(block + 1);
  if (!blocks_[block]) blocks_[block].reset(new uint8_t[BlockStart(block + 1) - BlockStart(block)]);
  next_ = start + size;
  return static_cast<uint32_t>(start);
}

}  // namespace zav::xls
