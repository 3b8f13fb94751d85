#pragma once
// Exclusive locks that one holder at a time may own, whether the others are in this process, in
// another process, or on another computer sharing the folder.

#include <filesystem>
#include <memory>
#include <string>

#include "PosixFile.h"

namespace zav::db {

/// A lock file held open and locked for the life of the object: the data folder's write lock.
/// The file is created when missing and never deleted.
class ExclusiveLockFile {
 public:
  /// Takes the lock at once, without waiting; throws DbError when another holder has it or the
  /// file cannot be opened. Then clears the folder of master journals left by writers that died
  /// before their commit began.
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
  /// Takes the lock at once; throws DbError naming the table when another writer holds it.
  explicit TableWriteLock(const std::filesystem::path& table);
  /// Takes the lock through a descriptor open for writing; null when another writer holds it.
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
