#pragma once
// Copies of a folder's tables as one committed state of all of them: for archives of the data
// folder, made while other computers may be committing.

#include <filesystem>
#include <vector>

namespace zav::db {

/// What copyCommittedTables made.
struct CommittedTableCopies {
  /// The copies, in the target folder under the tables' own names.
  std::vector<std::filesystem::path> copies;
  /// Tables left half-written by a writer that died, with no journal to put them back: no
  /// committed state of them exists, so they are not copied.
  std::vector<std::filesystem::path> torn;
};

/// Copies each table into `targetFolder` under its own name. The read gates of all the tables are
/// held together, taken in the order commits take them, while the copies are made: no commit is
/// half in a copy, and a commit over several tables is in all of their copies or in none. A table
/// left half-written by a dead writer is put back first, or listed as torn when nothing can put it
/// back. A table that no longer exists is left out. Throws DbError.
CommittedTableCopies copyCommittedTables(std::vector<std::filesystem::path> tables,
                                         const std::filesystem::path& targetFolder);

/// True when the table's incomplete-transaction flag is set and no journal can put it back.
bool isTornForGood(const std::filesystem::path& table);

}  // namespace zav::db
