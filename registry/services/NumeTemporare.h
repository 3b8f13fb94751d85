#pragma once
// Work folders and file names under the program's temporary folder (TempDir), unique while the
// program runs: a name left over from an earlier run is cleared and used again.

#include <filesystem>
#include <string_view>

namespace zav::registry {

/// An empty folder `temp`/`nume`<n> for the first n from 0 to 49 that can be made: a folder left
/// by an earlier use is deleted with everything in it and made again. `temp` is created when
/// missing. Empty when no candidate can be made. `nume` must be a plain name, not a path.
std::filesystem::path DirTempNou(const std::filesystem::path& temp, std::string_view nume);

/// `temp`/`prefix`<n>`extensie` for the first n from 0 to 999 whose file does not exist or could
/// be deleted. `temp` is created when missing; when it cannot be, std::runtime_error says so.
/// Empty when every name is taken. The file itself is not created.
std::filesystem::path NumeFisierTemp(const std::filesystem::path& temp, std::string_view prefix,
                                     std::string_view extensie);

}  // namespace zav::registry
