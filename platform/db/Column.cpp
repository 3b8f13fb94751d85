/*
 * Keeps one fixed-width field of every record in copy-on-write chunks whose record count is a
 * power of two picked from the width. A record's chunk is its number shifted right, and its place
 * in the chunk is the number masked. writable() and set() copy a chunk only when another column
 * still shares it, and resize() blanks new records with spaces.
 */
#include "Column.h"

#include <algorithm>
#include <cstring>

namespace zav::db {

namespace {

// A chunk of a wide column holds about this many bytes: what a change of one record copies.
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr unsigned kFewestChunkRecordsShift = 6;

// Doubles the chunk while twice as many records stay within both limits. Width 10 gives 2048
// records (20,480 bytes), since 4096 would take 40,960; width 1000 stays at 64 records, or 64,000
// bytes.
unsigned chunkShiftFor(std::size_t width) {
  unsigned shift = kFewestChunkRecordsShift;
  while ((std::size_t{2} << shift) <= Column::kMostChunkRecords && (std::size_t{2} << shift) * width <= kChunkBytes) {
    ++shift;
  }
  return shift;
}

}  // namespace

Column::Column(std::size_t width, std::uint32_t records)
    : width_(width), chunkShift_(chunkShiftFor(width)), chunkMask_((std::uint32_t{1} << chunkShift_) - 1) {
  resize(records);
}

std::size_t Column::memoryBytes() const { return chunks_.size() * chunkRecords() * width_; }

char* Column::writable(std::uint32_t record) {
  auto& chunk = chunks_[record >> chunkShift_];
  if (chunk.use_count() != 1) chunk = std::make_shared<std::string>(*chunk);
  return chunk->data() + std::size_t{record & chunkMask_} * width_;
}

bool Column::set(std::uint32_t record, const char* bytes) {
  if (std::memcmp(at(record), bytes, width_) == 0) return false;
  std::memcpy(writable(record), bytes, width_);
  return true;
}

void Column::resize(std::uint32_t records) {
  const std::size_t chunkBytes = std::size_t{chunkRecords()} * width_;
  const std::size_t chunks = (std::size_t{records} + chunkMask_) >> chunkShift_;
  // A shrink leaves old bytes in the last chunk, so growing again must blank them. For example,
  // with 64 records a chunk, growing from 100 to 110 blanks 10 records from record 100.
  if (records > size_ && (size_ & chunkMask_) != 0) {
    // Blank the part of the last chunk that new records take.
    char* from = writable(size_);
    std::memset(from, ' ', std::min<std::size_t>(std::size_t{records} - size_, chunkRecords() - (size_ & chunkMask_)) * width_);
  }
  while (chunks_.size() < chunks) chunks_.push_back(std::make_shared<std::string>(chunkBytes, ' '));
  chunks_.resize(chunks);
  size_ = records;
}

}  // namespace zav::db
