#pragma once
// Where the program keeps its files on this platform, and the names of the computer and user.

#include <filesystem>
#include <optional>
#include <string>

namespace zav::os {

/// The program folder: $ZAV4_HOME when set, else $XDG_DATA_HOME/zav4 (~/.local/share/zav4).
std::filesystem::path programFolder();

/// The folder of the computer's settings: $XDG_CONFIG_HOME/zav4 (~/.config/zav4).
std::filesystem::path configFolder();

/// The user's temporary folder for reports and work folders: $XDG_CACHE_HOME/zav4/TEMP
/// (~/.cache/zav4/TEMP).
std::filesystem::path systemTempFolder();

/// Creates the folder and its parents when missing. `privateFolder` makes the last one readable
/// by the user only (mode 0700). Throws OsError on failure.
void ensureFolder(const std::filesystem::path& folder, bool privateFolder = false);

/// The computer's host name without its domain.
std::string computerName();

/// The logged-on user's name; nullopt when the system cannot tell.
std::optional<std::string> userName();

}  // namespace zav::os
