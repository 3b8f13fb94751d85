#pragma once
// The bytes of the shared string table: blocks that double in size (64 KB, 128 KB, ...), each
// allocated when the table first needs it and never moved, so that a growing table neither
// copies what it holds nor touches memory it does not use. One 32-bit offset addresses a byte
// of any block; an entry lies whole inside one block.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zav::xls {

class TSstBytes {
 public:
  /// Room for size bytes (as they were: the caller writes them all); returns their offset. A
  /// table past 4 GB raises "Invalid String record".
  uint32_t Allocate(size_t size);
  /// Gives back everything allocated from offset on (the last allocations).
  void FreeFrom(uint32_t offset) { next_ = offset; }

  uint8_t* At(uint32_t offset) { return blocks_[BlockOf(offset)].get() + (offset - BlockStart(BlockOf(offset))); }
  const uint8_t* At(uint32_t offset) const {
    return blocks_[BlockOf(offset)].get() + (offset - BlockStart(BlockOf(offset)));
  }

 private:
  static constexpr int kFirstBlockBits = 16;

  /// Block k starts at 64 KB x (2^k - 1) and holds 64 KB x 2^k bytes.
  static uint64_t BlockStart(size_t block) { return ((uint64_t{1} << block) - 1) << kFirstBlockBits; }
  static size_t BlockOf(uint64_t offset);

  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  uint64_t next_ = 0;
};

}  // namespace zav::xls
