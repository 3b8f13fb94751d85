#pragma once
// One named stream of a TOle2Storage, read or written through the engine's stream interface.

#include <cstdint>
#include <string>

#include "CompoundFile.h"
#include "XlsStream.h"

namespace zav::xls {

class TOle2Storage;

class TOle2Stream : public TXlsStream {
 public:
  /// Creates the stream (Create mode) or opens it (Open mode) in the storage's current storage.
  /// A stream the storage lacks raises "Error reading Excel records. File invalid".
  TOle2Stream(TOle2Storage& Storage, const std::u16string& Name);

  size_t Read(void* Buffer, size_t Count) override;
  /// Writes and counts the bytes on the owning storage.
  size_t Write(const void* Buffer, size_t Count) override;
  /// Moves by Offset from the start (Origin 0), the position (1) or the end (2); returns the
  /// new position.
  uint64_t Seek(int32_t Offset, uint16_t Origin);
  void Seek(uint64_t Position) override;
  uint64_t Position() const override { return Stream_.position(); }
  uint64_t Size() const override { return Stream_.size(); }

 private:
  static zav::storage::Stream OpenOrCreate(TOle2Storage& storage, const std::u16string& name);

  TOle2Storage& Owner_;
  zav::storage::Stream Stream_;
};

}  // namespace zav::xls
