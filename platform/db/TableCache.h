#pragma once
// Tables read recently, shared by every connection of the process. A table is taken from here only
// while its file is unchanged: the same commit counter in its header (which every commit of this
// engine moves, whatever the file system's times) and the same file, size and times (which show
// another program's writes). After another process's commit, the pages that commit changed are
// read again (see ChangeRecord); the whole table only when that cannot tell. So a query repeated
// on an unchanged table reads 24 bytes instead of the file, and a writer that holds a table's
// lock starts from what is committed on disk. The state also holds the incomplete-transaction
// flag and the journal beside the table, which a recovery removes. Where file times come in whole
// seconds, a table whose state is less than two seconds old is read anew once that time is over:
// another program may have changed it within the same second, unseen by the times.

#include <filesystem>
#include <memory>

#include "TableView.h"

namespace zav::db {

class DbfFile;

/// The table for one query: its committed state, from the cache when current, held still while
/// the view lives.
TableView viewTableForReading(const std::filesystem::path& path);

/// The table for reading, one committed state of it, with every row read.
std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path);

/// The table for a writer that holds its write lock through `fd`: a copy of the table as committed
/// on disk, sharing its rows with the readers' until the writer changes them, and reading the rows
/// it has not read yet through `fd`.
std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path, int fd);

/// Called by a writer right after it committed `table` through `fd`, still holding the table's
/// write lock: the table as committed becomes what readers get while the file stays as written.
/// The writer no longer changes `table` (it gives a copy when it goes on writing).
void rememberCommittedTable(std::shared_ptr<const DbfFile> table, int fd);

/// Forgets the table: the next reader reads it anew.
void forgetCachedTable(const std::filesystem::path& path);

/// Forgets every table (tests and benchmarks: the state of a process that read nothing yet).
void forgetCachedTables();

/// The bytes the remembered tables hold in memory (benchmarks set other engines' caches to it).
std::size_t cachedTablesBytes();

}  // namespace zav::db
