#pragma once
// Exclusive locks that one holder at a time may own, whether the others are in this process, in
// another process, or on another computer sharing the folder.

#include <filesystem>
#include <string>

#include "PosixFile.h"

namespace zav::db {

/// A lock file held open and locked for the life of the object: the data folder's write lock.
/// The file is created when missing and never deleted.
class ExclusiveLockFile {
 public:
  /// Takes the lock at once, without waiting; throws DbError when another holder has it or the
  /// file cannot be opened.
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
  ~TableWriteLock();
  TableWriteLock(const TableWriteLock&) = delete;
  TableWriteLock& operator=(const TableWriteLock&) = delete;

  int fd() const { return file_.get(); }
  const std::filesystem::path& table() const { return table_; }

 private:
  std::filesystem::path table_;
  FileHandle file_;
};

}  // namespace zav::db
