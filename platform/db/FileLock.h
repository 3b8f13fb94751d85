#pragma once
// Exclusive locks that one holder at a time may own, whether the others are in this process, in
// another process, or on another computer sharing the folder.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PosixFile.h"

namespace zav::db {

/// Test seam: how long a writer waits for the lock it needs (the folder's write lock, a table's
/// write lock) while another writer holds it; 0 restores the usual 5 seconds. Returns the wait it
/// replaces.
std::chrono::milliseconds setWriterWait(std::chrono::milliseconds wait);

/// A lock file held open and locked for the life of the object: the data folder's write lock.
/// The file is created when missing and never deleted.
class ExclusiveLockFile {
 public:
  /// Takes the lock, waiting a few seconds (setWriterWait) for another holder; throws DbError
  /// when that one holds it still or the file cannot be opened, and FilesMovingError when the
  /// folder's files are being moved (see FolderMoveMark.h). Then clears the folder of master
  /// journals left by writers that died before their commit began.
  explicit ExclusiveLockFile(const std::filesystem::path& path);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  FileHandle file_;
};

/// A table's write lock: a lock on a byte range of the table file far past any data, which
/// readers never touch, so they read on while a writer holds it. Owns the descriptor through
/// which the writer writes the table.
class TableWriteLock {
 public:
  /// Takes the lock, waiting as the folder's write lock does; throws DbError naming the table when
  /// another writer holds it still, and FilesMovingError when the files of the table's folder
  /// are being moved.
  explicit TableWriteLock(const std::filesystem::path& table);
  /// Takes the lock through a descriptor open for writing, at once; null when another writer
  /// holds it. For putting back a table a dead writer left half-written, which only brings back
  /// its committed state.
  static std::unique_ptr<TableWriteLock> tryTake(FileHandle file, const std::filesystem::path& table);
  ~TableWriteLock();
  TableWriteLock(const TableWriteLock&) = delete;
  TableWriteLock& operator=(const TableWriteLock&) = delete;

  int fd() const { return file_.get(); }
  const std::filesystem::path& table() const { return table_; }

 private:
  TableWriteLock(FileHandle file, const std::filesystem::path& table);

  std::filesystem::path table_;
  FileHandle file_;
};

/// Keeps this engine's writers out of a data folder while its files are moved or replaced (a
/// restore), readers reading on: holds the folder's write lock file, which the registry's writing
/// operations take, and the write lock of each table it is given, which every writer of a table
/// takes (a bare connection, the change log, a window's table locks). A table's lock is held
/// shared, through a descriptor open for reading, so it stays with the file wherever the file is
/// moved. Waits a bounded time for a writer that holds a lock. On a file system that does not lock
/// nothing is held: no writer of this engine can write there.
class FolderWriteBarrier {
 public:
  /// Takes the folder's write lock file `lockFile` (created when missing), waiting at most
  /// `maxWait` for a writer that holds it. Throws DbError when it is held still, or cannot be
  /// opened.
  FolderWriteBarrier(const std::filesystem::path& lockFile, std::chrono::milliseconds maxWait);
  FolderWriteBarrier(const FolderWriteBarrier&) = delete;
  FolderWriteBarrier& operator=(const FolderWriteBarrier&) = delete;

  /// Keeps writers out of `table` too, waiting at most the same time for one that writes it now.
  /// Nothing for a file held already (under whatever name), one that is gone or one that is not a
  /// regular file. Throws DbError naming the table when its writer does not end in time, or it
  /// cannot be opened.
  void holdTable(const std::filesystem::path& table);

 private:
  std::chrono::milliseconds maxWait_;
  FileHandle folderLock_;
  std::vector<FileHandle> tables_;
  std::set<std::pair<dev_t, ino_t>> held_;
};

/// True when another open file description (any process) holds the table's write lock.
bool tableWriteLockedByAnother(int fd);

/// A table's commit gate, a second locked byte of the table file: readers hold it shared while
/// they read the file, a committer holds it exclusively while it writes the table, so a reader
/// never sees part of a commit. A third byte, held exclusively by a committer that waits for the
/// gate, keeps new readers out meanwhile, so a stream of readers cannot starve it.
class TableReadGate {
 public:
  /// Waits while a commit is being written; throws DbError naming the table when that lasts too
  /// long. On a file system that does not lock, nothing is held (no writer can work there).
  TableReadGate(int fd, const std::filesystem::path& table);
  ~TableReadGate();
  TableReadGate(const TableReadGate&) = delete;
  TableReadGate& operator=(const TableReadGate&) = delete;

 private:
  int fd_;
  bool held_ = false;
};

/// The gate held exclusively by a writer for the time it writes a table: waits until the readers
/// inside have left.
class TableCommitGate {
 public:
  TableCommitGate(int fd, const std::filesystem::path& table);
  ~TableCommitGate();
  TableCommitGate(const TableCommitGate&) = delete;
  TableCommitGate& operator=(const TableCommitGate&) = delete;

 private:
  int fd_;
  bool intent_ = false;
  bool held_ = false;
};

}  // namespace zav::db
