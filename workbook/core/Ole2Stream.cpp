/*
 * Adapts one compound-file stream to TXlsStream. The stream is created or opened in the owner's
 * current storage at construction, and each write reports its byte count to the owning
 * TOle2Storage.
 */
#include "Ole2Stream.h"

#include "Ole2Storage.h"
#include "StorageError.h"
#include "XlsMessages.h"

namespace zav::xls {

using zav::storage::SeekOrigin;
using zav::storage::StorageError;

zav::storage::Stream TOle2Stream::OpenOrCreate(TOle2Storage& storage, const std::u16string& name) {
  if (storage.Mode() == TOle2Mode::Create) return storage.CurrentStorage().createStream(name);
  try {
    return storage.CurrentStorage().openStream(name);
  } catch (const StorageError& error) {
    // Only a missing stream becomes the engine's invalid-records message; other storage errors
    // pass through unchanged.
    if (error.kind() == StorageError::Kind::NotFound) RaiseXls(XlsMessage::InvalidRecords);
    throw;
  }
}

TOle2Stream::TOle2Stream(TOle2Storage& Storage, const std::u16string& Name)
    : Owner_(Storage), Stream_(OpenOrCreate(Storage, Name)) {}

size_t TOle2Stream::Read(void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  return Stream_.read(Buffer, Count);
}

size_t TOle2Stream::Write(const void* Buffer, size_t Count) {
  const size_t written = Stream_.write(Buffer, Count);
  // The requested Count is added, not the number the stream reports as written.
  Owner_.AddWritten(Count);
  return written;
}

uint64_t TOle2Stream::Seek(int32_t Offset, uint16_t Origin) {
  return Stream_.seek(Offset, static_cast<SeekOrigin>(Origin));
}

void TOle2Stream::Seek(uint64_t Position) { Stream_.seek(static_cast<int64_t>(Position), SeekOrigin::Begin); }

}  // namespace zav::xls
