#pragma once
// Tables read recently, shared by every connection of the process. A table is taken from here only
// while its file is unchanged (same file, size and modification time), so a query repeated on an
// unchanged table costs one stat instead of reading the file again.

#include <filesystem>
#include <memory>

namespace zav::db {

class DbfFile;

/// The table for reading: from the cache when its file has not changed, else read and remembered.
std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path);

}  // namespace zav::db
