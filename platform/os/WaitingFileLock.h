#pragma once
// An exclusive lock on a lock file that waits, up to a limit, for another holder to let go.
// Open-file-description locks: two holders in one process exclude each other as two processes or
// two computers on a shared folder do.

#include <chrono>
#include <filesystem>
#include <string>

namespace zav::os {

class WaitingFileLock {
 public:
  /// Opens (creating it when missing) and locks `lockFile`, waiting at most `maxWait`. Throws
  /// OsError with `busyMessage` when the wait runs out, and with `unreachableMessage` (by default
  /// `busyMessage`) and the system's reason when the file cannot be opened.
  WaitingFileLock(const std::filesystem::path& lockFile, std::chrono::milliseconds maxWait,
                  const std::string& busyMessage, const std::string& unreachableMessage = {});
  ~WaitingFileLock();  // releases the lock; the file stays on disk
  WaitingFileLock(const WaitingFileLock&) = delete;
  WaitingFileLock& operator=(const WaitingFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace zav::os
