#pragma once
// Tables read recently, shared by every connection of the process. A table is taken from here only
// while its file is unchanged (same file, size, modification and change times), so a query
// repeated on an unchanged table costs one stat instead of reading the file again.

#include <filesystem>
#include <memory>

namespace zav::db {

class DbfFile;

/// The table for reading: from the cache when its file has not changed, else read and remembered.
std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path);

/// The table for a writer that holds its write lock: a copy of the table readers see, sharing
/// its rows until the writer changes them.
std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path);

/// Called by a writer right after it committed `table` through `fd`, still holding the table's
/// write lock: the table as committed becomes what readers get while the file stays as written.
void rememberCommittedTable(const DbfFile& table, int fd);

}  // namespace zav::db
