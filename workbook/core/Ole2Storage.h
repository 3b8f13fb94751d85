#pragma once
// One compound file opened for reading or created for writing, on disk or over a caller's stream,
// with the storage the engine is currently in and the stack of storages above it.

#include <cstdint>
#include <string>
#include <vector>

#include "CompoundFile.h"

namespace zav::xls {

class TXlsStream;

/// How a TOle2Storage holds its compound file.
enum class TOle2Mode : uint8_t { Open = 0, Create = 1 };

/// One element of a storage: kind 1 is a storage, 2 a stream.
struct TOle2Element {
  std::u16string Name;
  int Kind = 0;
  uint64_t Size = 0;
};

class TOle2Storage {
 public:
  /// Opens (Open) or creates (Create) the compound file FileName (UTF-8), or, when Stream is
  /// given, reads it from that stream (Open) or builds it in memory for that stream (Create).
  /// Create without Overwrite refuses an existing file. Raises "The file "%s" is invalid" for a
  /// file that is not a compound file.
  TOle2Storage(const std::string& FileName, TXlsStream* Stream, bool Overwrite, TOle2Mode Mode);
  TOle2Storage(const TOle2Storage&) = delete;
  TOle2Storage& operator=(const TOle2Storage&) = delete;
  /// A created file that was not closed is discarded: nothing is written for a failed save.
  ~TOle2Storage() = default;

  /// Makes the named sub-storage current (in Create mode it is created first).
  void Enter(const std::u16string& Name);
  /// Goes back to the storage that was current before the last Enter.
  void Leave();
  /// The storages and streams of the current storage.
  std::vector<TOle2Element> ListElements() const;
  /// Counts bytes written through the streams. Above 1 MiB the count drops by 1 MiB, the excess
  /// carrying over: the point where a commit falls. The file is built in memory and reaches its
  /// target only at Close, so such a commit has nothing to flush.
  void AddWritten(uint64_t Count);
  /// Create mode: writes the compound file to its file (beside it, then renamed over it) or to
  /// the caller's stream. Nothing is written before. Open mode: releases the file.
  void Close();

  TOle2Mode Mode() const { return Mode_; }
  zav::storage::Storage& CurrentStorage() { return Storage_; }
  uint64_t WrittenSinceCommit() const { return WrittenSinceCommit_; }

 private:
  TOle2Mode Mode_;
  zav::storage::CompoundFile File_;
  zav::storage::Storage Storage_;
  std::vector<zav::storage::Storage> Parents_;
  uint64_t WrittenSinceCommit_ = 0;
  std::string FileName_;
  TXlsStream* Target_ = nullptr;  // not owned
  bool Overwrite_ = false;
  bool Closed_ = false;
};

}  // namespace zav::xls
