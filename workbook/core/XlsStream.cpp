/*
 * Keeps an owned byte vector and a position: reads copy out from the position, writes grow the
 * vector as needed, and WriteAll can take a whole vector over without copying.
 */
#include "XlsStream.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace zav::xls {

size_t TXlsMemoryStream::Read(void* destination, size_t count) {
  if (position_ >= bytes_.size()) return 0;
  // Example: size 10, position 7, count 5 reads 3 bytes and leaves the position at 10.
  const size_t available = std::min<uint64_t>(count, bytes_.size() - position_);
  if (available > 0) std::memcpy(destination, bytes_.data() + position_, available);
  position_ += available;
  return available;
}

size_t TXlsMemoryStream::Write(const void* source, size_t count) {
  if (count == 0) return 0;
  const uint64_t end = position_ + count;
  // A write after a Seek past the end grows the vector, and the skipped bytes become zero.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, source, count);
  position_ = end;
  return count;
}

size_t TXlsMemoryStream::WriteAll(std::vector<uint8_t>&& bytes) {
  // A stream of a derived class, which may write otherwise, gets the bytes through its Write.
  if (typeid(*this) != typeid(TXlsMemoryStream) || !bytes_.empty() || position_ != 0)
    return Write(bytes.data(), bytes.size());
  bytes_ = std::move(bytes);
  position_ = bytes_.size();
  return bytes_.size();
}

}  // namespace zav::xls
