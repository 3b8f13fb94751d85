#pragma once
// Copies of a folder's tables as one committed state of all of them: for archives of the data
// folder, made while other computers may be committing.

#include <filesystem>
#include <vector>

namespace zav::db {

/// Copies each table into `targetFolder` under its own name. The read gates of all the tables are
/// held together, taken in the order commits take them, while the copies are made: no commit is
/// half in a copy, and a commit over several tables is in all of their copies or in none. A table
/// left half-written by a dead writer is put back first (or refused, see TableReadSession). A
/// table that no longer exists is left out. Returns the copies made. Throws DbError.
std::vector<std::filesystem::path> copyCommittedTables(std::vector<std::filesystem::path> tables,
                                                       const std::filesystem::path& targetFolder);

}  // namespace zav::db
