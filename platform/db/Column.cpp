#include "Column.h"

#include <cstring>

namespace zav::db {

Column::Column(std::size_t width, std::uint32_t records) : width_(width) { resize(records); }

std::size_t Column::memoryBytes() const { return chunks_.size() * (std::size_t{kChunkMask} + 1) * width_; }

char* Column::writable(std::uint32_t record) {
  auto& chunk = chunks_[record >> kChunkShift];
  if (chunk.use_count() != 1) chunk = std::make_shared<std::string>(*chunk);
  return chunk->data() + std::size_t{record & kChunkMask} * width_;
}

bool Column::set(std::uint32_t record, const char* bytes) {
  if (std::memcmp(at(record), bytes, width_) == 0) return false;
  std::memcpy(writable(record), bytes, width_);
  return true;
}

void Column::resize(std::uint32_t records) {
  const std::size_t chunkBytes = (std::size_t{kChunkMask} + 1) * width_;
  const std::size_t chunks = (std::size_t{records} + kChunkMask) >> kChunkShift;
  if (records > size_ && (size_ & kChunkMask) != 0) {
    // Blank the part of the last chunk that new records take.
    char* from = writable(size_);
    std::memset(from, ' ', std::min<std::size_t>(std::size_t{records} - size_, kChunkMask + 1 - (size_ & kChunkMask)) * width_);
  }
  while (chunks_.size() < chunks) chunks_.push_back(std::make_shared<std::string>(chunkBytes, ' '));
  chunks_.resize(chunks);
  size_ = records;
}

}  // namespace zav::db
