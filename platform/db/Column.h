#pragma once
// One field of every record of a table, one record after another (the field's length apart), in
// chunks of records: scans of a few fields over many records read them here rather than from the
// wide records. Copies of a column share its chunks; one that changes a record copies that
// record's chunk only, so a commit that changes one row costs a chunk per column (at most some
// tens of kilobytes), not the column.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav::db {

class Column {
 public:
  /// The most records a chunk holds (narrow columns); wide ones hold fewer, down to 64.
  static constexpr std::uint32_t kMostChunkRecords = 4096;

  /// A column of `records` blank values `width` bytes wide.
  Column(std::size_t width, std::uint32_t records);

  std::size_t width() const { return width_; }
  std::uint32_t size() const { return size_; }
  /// The records of a chunk, a power of two: the records from a multiple of it to the next lie
  /// together in memory.
  std::uint32_t chunkRecords() const { return chunkMask_ + 1; }
  /// The bytes of the whole column in memory.
  std::size_t memoryBytes() const;

  /// The stored bytes of a record's value; `record` below size().
  const char* at(std::uint32_t record) const {
    return chunks_[record >> chunkShift_]->data() + std::size_t{record & chunkMask_} * width_;
  }
  std::string_view view(std::uint32_t record) const { return std::string_view(at(record), width_); }
  /// The record's bytes, writable: its chunk is copied first when another column shares it.
  char* writable(std::uint32_t record);
  /// Sets the record's value to `bytes` (width() of them) when it differs; true when it did.
  bool set(std::uint32_t record, const char* bytes);
  /// Gives the column `records` records; new ones are blank.
  void resize(std::uint32_t records);

 private:
  std::size_t width_;
  unsigned chunkShift_;
  std::uint32_t chunkMask_;
  std::uint32_t size_ = 0;
  std::vector<std::shared_ptr<std::string>> chunks_;
};

}  // namespace zav::db
