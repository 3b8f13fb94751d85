#pragma once
// The saved-database archive (extension za4): a count of files, then for each file its name in
// code page 1250, its size and one zlib stream of its bytes. All integers are 32-bit signed
// little-endian; there is no header and no stored compressed length, so the reader finds the end
// of each stream by inflating it. Everything read from an archive is checked before use: names
// must be plain file names, and counts and sizes must be possible for the archive's length.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace zav::shell {

/// The extension of saved-database archives.
inline constexpr const char* kExtensieArhiva = "za4";

/// Reports the progress of packing or unpacking: the entry being worked on, and the entry count.
using ProgresArhiva = std::function<void(int pozitie, int maxim)>;

/// The longest entry name accepted, in bytes.
inline constexpr std::int32_t kLungimeMaximaNume = 255;

/// The plain files of `folder` that hold at least one byte, sorted by name; subfolders are left out.
std::vector<std::filesystem::path> ListaFisiere(const std::filesystem::path& folder);

/// True when the entry name (code page 1250 bytes) names a file inside the target folder: not
/// empty, no folder separator, no NUL, not "." or "..", no drive prefix, at most 255 bytes.
bool NumeIntrareValid(std::string_view nume);

/// Writes the files into an archive at `tinta` (beside it first, then renamed over it).
/// Throws EroareArhiva; on failure `tinta` is left as it was.
void ImpacheteazaFisiere(const std::vector<std::filesystem::path>& fisiere,
                         const std::filesystem::path& tinta, const ProgresArhiva& progres = {});

/// Unpacks every entry of `arhiva` into `folder`. Throws EroareArhiva at the first damaged
/// entry; the entries already written stay, each one whole. With `sincronizeaza` every file is
/// on disk before it takes its name (files that must survive a crash).
void DespacheteazaArhiva(const std::filesystem::path& arhiva, const std::filesystem::path& folder,
                         const ProgresArhiva& progres = {}, bool sincronizeaza = false);

}  // namespace zav::shell
