#pragma once
// The few POSIX file operations the engine needs: an owned descriptor, whole reads and writes
// that retry short transfers, flushing to disk, and open-file-description locks (F_OFD_SETLK),
// which exclude two descriptors of one process from each other as two processes are excluded.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "SystemReason.h"

namespace zav::db {

/// An open file descriptor, closed with its owner.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();

  /// Opens `path` with open(2) flags; throws DbError with `purpose` and the system's reason.
  static FileHandle open(const std::filesystem::path& path, int flags, const std::string& purpose);

 private:
  int fd_ = -1;
};

/// Opens one of the engine's own files (a journal, the record of commits) with open(2) flags:
/// never through a symbolic link, never waiting for the other end of a FIFO, and only a regular
/// file. Returns an invalid handle, errno set, when the open fails (ENOENT: there is no such file).
/// When something else stands at `path`, throws DbError: `what` (the file's role) and its path,
/// what stands there, then `consequence`.
FileHandle openRegularFile(const std::filesystem::path& path, int flags, const std::string& what = "Fisierul",
                           const std::string& consequence = "Stergeti-l sau mutati-l din dosarul datelor.");

/// The whole file in one block. Throws DbError when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);
/// Reads up to `length` bytes at `offset`; fewer only at the file's end.
std::string readAt(int fd, off_t offset, std::size_t length);
/// The same into `out`; returns the number of bytes read.
std::size_t readInto(int fd, off_t offset, char* out, std::size_t length);
/// Writes all bytes at `offset`. Throws DbError naming `fileName`.
void writeAt(int fd, off_t offset, const char* data, std::size_t length, const std::string& fileName);
/// Flushes the file's data and size to disk (fdatasync); throws DbError naming `fileName`.
void syncFile(int fd, const std::string& fileName);
/// Flushes a folder, so that a file created, renamed or removed in it stays so after a crash.
void syncFolder(const std::filesystem::path& folder);
/// The size of the open file.
off_t fileSize(int fd);

/// Renames `from` to `to` unless something stands at `to` already: never replaces a file. False
/// with `ec` set when it did not rename (EEXIST when `to` exists). Where the file system cannot
/// rename so, a hard link takes the name instead; where it has no hard links either, the name is
/// looked at first, which only holds while nobody else creates it meanwhile.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

enum class LockKind { Shared, Exclusive };

/// What a lock request found.
enum class LockResult {
  Taken,        // the range is locked now
  Busy,         // another description holds a conflicting lock
  Unsupported,  // the file system does not lock (ENOLCK, EOPNOTSUPP, EINVAL)
};

/// Tries to take an open-file-description lock on `length` bytes at `start` (0: to the end).
/// Never waits. Throws DbError on any other failure.
LockResult tryLock(int fd, off_t start, off_t length, LockKind kind);

/// Takes the lock, waiting while others hold conflicting ones, until `deadline` at most (polling:
/// a blocking wait could not be bounded). Busy when it was still held by then.
LockResult waitForLock(int fd, off_t start, off_t length, LockKind kind,
                       std::chrono::steady_clock::time_point deadline);

/// Tries to take an exclusive lock; false when another description holds a conflicting lock.
/// Never waits.
bool tryLockExclusive(int fd, off_t start, off_t length);
void unlock(int fd, off_t start, off_t length);

/// True when another open file description (of any process) holds a lock on the range that
/// conflicts with a shared one: someone is writing under it.
bool writeLockedByAnother(int fd, off_t start, off_t length);

}  // namespace zav::db
