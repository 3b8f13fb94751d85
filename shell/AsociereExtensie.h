#pragma once
// Registers the archive type for the user with the desktop: a shared MIME type for "*.za4" and
// a desktop entry that opens such files with the program, under the user's XDG data folder.

#include <filesystem>

namespace zav::shell {

/// The MIME type of the program's archives.
inline constexpr const char* kTipMimeArhiva = "application/x-zav4-archive";

/// Writes the MIME type and the desktop entry for `extensie` (without dot), opened by
/// `program`, with `icon` as their icon. Returns false, changing nothing, when both files already
/// say exactly that; then the desktop's databases are not refreshed either. Throws
/// os::OsError when a file cannot be written.
bool AsociereExtensie(const std::filesystem::path& folderDateXdg, const char* extensie,
                      const std::filesystem::path& program, const std::filesystem::path& icon);

/// $XDG_DATA_HOME, or ~/.local/share.
std::filesystem::path FolderDateXdg();

}  // namespace zav::shell
