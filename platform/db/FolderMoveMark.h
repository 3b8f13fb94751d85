#pragma once
// The mark of a data folder whose files are being moved (a restore that replaces them). While it
// stands, no writer of this engine on any computer sharing the folder writes there: the folder's
// write lock, a table's write lock and the creation of a table all refuse. The mark outlives the
// process that moves the files, so a move cut short (the process killed, the computer switched
// off) keeps every writer out until the work that finishes or undoes it removes the mark.
//
// The move works in the folder "ZAV4.restaurare" inside the data folder: there the mark is the
// file "mutare", and the file "blocare" is locked by the process at work, so that a refusal can
// tell a move under way from one cut short.

#include <filesystem>
#include <string>

#include "DbError.h"

namespace zav::db {

inline constexpr const char* kMoveWorkFolder = "ZAV4.restaurare";
inline constexpr const char* kMoveHolderLock = "blocare";
inline constexpr const char* kMoveMark = "mutare";

/// A writer refused because the folder's files are being moved, or their move was cut short.
class FilesMovingError : public DbError {
 public:
  explicit FilesMovingError(const std::string& message) : DbError(message) {}
};

/// Throws FilesMovingError when the mark stands in `folder`, saying whether a process moves the
/// files now or the move was cut short and the program must be started again to finish it.
void refuseWhileFilesMove(const std::filesystem::path& folder);

/// Puts the mark in `folder` (its work folder must exist), flushed to disk; nothing when it
/// stands already. Throws DbError when it cannot be written.
void setFilesMovingMark(const std::filesystem::path& folder);

/// Removes the mark, flushed to disk; nothing when there is none. Throws DbError when it cannot
/// be removed.
void clearFilesMovingMark(const std::filesystem::path& folder);

}  // namespace zav::db
