/*
 * Gathers writes in a 64 KiB buffer and passes them to the target stream in blocks. Read and Seek
 * flush first, so the target's position matches the logical position. Position and Size both count
 * the bytes still buffered.
 */
#include "BufferedStream.h"

#include <algorithm>
#include <cstring>

#include "BaseRecord.h"

namespace zav::xls {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

TBufferedXlsStream::TBufferedXlsStream(TXlsStream& target) : target_(target), buffer_(kBufferSize) {}

void TBufferedXlsStream::Flush() {
  const size_t count = used_;
  // used_ is cleared before the write, so a short write that raises still leaves the buffer empty.
  used_ = 0;
  WriteChecked(target_, buffer_.data(), count);
}

size_t TBufferedXlsStream::Write(const void* source, size_t count) {
  if (used_ + count > buffer_.size()) Flush();
  // A write at least as large as the buffer goes straight to the target after the flush, and order
  // is kept.
  if (count >= buffer_.size()) return target_.Write(source, count);
  std::memcpy(buffer_.data() + used_, source, count);
  used_ += count;
  return count;
}

size_t TBufferedXlsStream::Read(void* destination, size_t count) {
  Flush();
  return target_.Read(destination, count);
}

void TBufferedXlsStream::Seek(uint64_t position) {
  Flush();
  target_.Seek(position);
}

uint64_t TBufferedXlsStream::Size() const { return std::max(target_.Size(), Position()); }

}  // namespace zav::xls
