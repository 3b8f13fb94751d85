#pragma once
// Which files of a data folder are what: its tables, and the files a save keeps.

#include <filesystem>
#include <vector>

namespace zav::shell {

/// True for a dBase table: the extension ".dbf" in any letter case.
bool EsteTabel(const std::filesystem::path& fisier);

/// The data folder's non-empty files worth keeping, sorted by name: not the database engine's
/// working files (journals and the like, which describe commits in progress, not data) nor lock
/// files, which hold nothing.
std::vector<std::filesystem::path> FisiereDeDate(const std::filesystem::path& dataDir);

}  // namespace zav::shell
