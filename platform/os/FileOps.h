#pragma once
// File operations the registry needs beyond std::filesystem: writing a file so that readers see
// either the old or the new contents, and moving a file without replacing one already there.

#include <filesystem>
#include <string>
#include <string_view>

namespace zav::os {

/// Reads a whole file. Throws OsError when it cannot be opened or read.
std::string readFile(const std::filesystem::path& path);

/// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and renames it
/// over the target. On failure the target is untouched and the temporary file removed.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/// Moves a file within one file system; fails (returns false, errno set) when `to` exists. Where
/// the file system cannot rename without replacing, the file is linked under the new name and
/// unlinked from the old one, or, without links, moved after a check that the new name is free.
bool moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// The longest file name (one path component, in bytes) the folder's file system accepts.
std::size_t maxFileNameLength(const std::filesystem::path& folder);

}  // namespace zav::os
