#pragma once
// The working folder of an opened archive whose saving on exit failed holds the user's only copy
// of that work. It is marked so, and start-up never reuses or deletes a marked folder.

#include <filesystem>

namespace zav::shell {

/// The mark's file name inside the working folder (beside its Data folder, so never archived).
inline constexpr const char* kMarcajLucruPastrat = "ZAV4.lucru_nesalvat";

/// Marks `folderLucru` as holding work not yet in `arhiva`; false when the mark cannot be written.
bool MarcheazaLucruPastrat(const std::filesystem::path& folderLucru,
                           const std::filesystem::path& arhiva);

/// True when `folder` holds work whose save failed.
bool EsteLucruPastrat(const std::filesystem::path& folder);

}  // namespace zav::shell
