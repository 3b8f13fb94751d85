#pragma once
// Tables read recently, shared by every connection of the process. A table is taken from here only
// while its file is unchanged: the same commit counter in its header (which every commit of this
// engine moves, whatever the file system's times) and the same file, size and times (which show
// another program's writes). So a query repeated on an unchanged table reads 24 bytes instead of
// the file, and a writer that holds a table's lock starts from what is committed on disk.

#include <filesystem>
#include <memory>

namespace zav::db {

class DbfFile;

/// The table for reading, one committed state of it (see TableReadSession): from the cache when its
/// file has not changed, else read and remembered.
std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path);

/// The table for a writer that holds its write lock: a copy of the table as committed on disk,
/// sharing its rows with the readers' until the writer changes them.
std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path);

/// Called by a writer right after it committed `table` through `fd`, still holding the table's
/// write lock: the table as committed becomes what readers get while the file stays as written.
void rememberCommittedTable(const DbfFile& table, int fd);

}  // namespace zav::db
