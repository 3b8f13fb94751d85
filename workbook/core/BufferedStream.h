#pragma once
// A stream that gathers small writes into a buffer and hands them on to another stream in large
// blocks: a sheet is written a record of a few bytes at a time, and each write to the target
// stream costs more than the bytes it moves.

#include <cstdint>
#include <vector>

#include "XlsStream.h"

namespace zav::xls {

class TBufferedXlsStream : public TXlsStream {
 public:
  explicit TBufferedXlsStream(TXlsStream& target);
  TBufferedXlsStream(const TBufferedXlsStream&) = delete;
  TBufferedXlsStream& operator=(const TBufferedXlsStream&) = delete;

  /// Writes what is still buffered to the target; a short write raises "Error writing output
  /// file". What is buffered when the stream goes without a Flush is dropped.
  void Flush();

  size_t Read(void* destination, size_t count) override;
  size_t Write(const void* source, size_t count) override;
  uint64_t Position() const override { return target_.Position() + used_; }
  void Seek(uint64_t position) override;
  uint64_t Size() const override;

 private:
  TXlsStream& target_;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
};

}  // namespace zav::xls
