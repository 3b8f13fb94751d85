#pragma once
// Which files of a data folder are what: its tables, and the files a save keeps.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zav::shell {

/// True for a dBase table: the extension ".dbf" in any letter case.
bool EsteTabel(const std::filesystem::path& fisier);

/// The text with its ASCII letters upper-cased: file names compare so, as the tables are found.
std::string Majuscule(std::string_view text);

/// The names of the non-empty files of `folder` (see ListaFisiere), upper-cased.
std::set<std::string> NumeInMajuscule(const std::filesystem::path& folder);

/// True for a lock file ("<name>.lock"): it holds nothing, and the locks taken on it belong to the
/// file that stands at its name.
bool EsteFisierDeBlocare(const std::filesystem::path& fisier);

/// The data folder's non-empty files worth keeping, sorted by name: not the database engine's
/// working files (journals and the like, which describe commits in progress, not data) nor lock
/// files, which hold nothing.
std::vector<std::filesystem::path> FisiereDeDate(const std::filesystem::path& dataDir);

}  // namespace zav::shell
