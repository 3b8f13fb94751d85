#pragma once
// The byte streams the engine reads records from and writes records to: an abstract seekable
// stream, and one held in memory (used for sizes, tests, the clipboard and copies).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zav::xls {

/// A seekable byte stream. Reads and writes report how many bytes they moved.
class TXlsStream {
 public:
  virtual ~TXlsStream() = default;
  /// Reads up to count bytes; returns how many were read (fewer only at the end).
  virtual size_t Read(void* destination, size_t count) = 0;
  /// Writes count bytes; returns how many were written (fewer means the write failed).
  virtual size_t Write(const void* source, size_t count) = 0;
  /// Writes the bytes as Write does; a stream may take them over instead of copying them.
  virtual size_t WriteAll(std::vector<uint8_t>&& bytes) { return Write(bytes.data(), bytes.size()); }
  virtual uint64_t Position() const = 0;
  virtual void Seek(uint64_t position) = 0;
  virtual uint64_t Size() const = 0;
};

/// A stream over a byte vector that it owns.
class TXlsMemoryStream : public TXlsStream {
 public:
  TXlsMemoryStream() = default;
  explicit TXlsMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  size_t Read(void* destination, size_t count) override;
  size_t Write(const void* source, size_t count) override;
  /// An empty stream takes the bytes over (one of a derived class writes them with Write).
  size_t WriteAll(std::vector<uint8_t>&& bytes) override;
  uint64_t Position() const override { return position_; }
  void Seek(uint64_t position) override { position_ = position; }
  uint64_t Size() const override { return bytes_.size(); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
};

}  // namespace zav::xls
