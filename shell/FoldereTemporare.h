#pragma once
// Work folders and file names under the program's temporary folder, and the removal of a folder
// tree.

#include <filesystem>
#include <string_view>

namespace zav::shell {

/// Deletes the folder with everything in it; true when it is gone (or was never there).
bool StergeFolder(const std::filesystem::path& folder);

/// A new empty folder `baza`/`nume`<n> for the first n from 0 to 49 that can be (re)created;
/// an existing one is emptied first. Empty when none can.
std::filesystem::path DirTempNou(const std::filesystem::path& baza, std::string_view nume);

/// `baza`/`prefix`<n>`extensie` for the first n below 1000 whose file does not exist or could be
/// deleted; the folder is created when missing. Empty when none is free.
std::filesystem::path NumeFisierTemp(const std::filesystem::path& baza, std::string_view prefix,
                                     std::string_view extensie);

/// Clears the production-index flag (byte 28) of a dBase table and deletes its .mdx file, so
/// the table opens without its index. A file that cannot be opened is left alone.
void StergeIndexMDX(const std::filesystem::path& tabel);

}  // namespace zav::shell
