/*
 * Helpers for scratch space: they make numbered work folders and file names under a base folder,
 * delete folder trees with errors reported as a result rather than thrown, and strip a dBase table
 * of its production index.
 */
#include "FoldereTemporare.h"

#include <fstream>
#include <string>
#include <system_error>

namespace zav::shell {

namespace fs = std::filesystem;

bool StergeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  // remove_all on a missing folder is no error, so a folder that was never there counts as gone.
  return !ec && !fs::exists(folder, ec);
}

fs::path DirTempNou(const fs::path& baza, std::string_view nume) {
  for (int n = 0; n < 50; ++n) {
    fs::path candidat = baza / (std::string(nume) + std::to_string(n));
    std::error_code ec;
    // A leftover folder that cannot be deleted is skipped in favour of the next number.
    if (fs::exists(candidat, ec) && !StergeFolder(candidat)) continue;
    // create_directories returns false when the folder already exists; is_directory accepts that
    // case.
    if (fs::create_directories(candidat, ec) || fs::is_directory(candidat, ec)) return candidat;
  }
  return {};
}

fs::path NumeFisierTemp(const fs::path& baza, std::string_view prefix, std::string_view extensie) {
  std::error_code ec;
  fs::create_directories(baza, ec);
  for (int n = 0; n < 1000; ++n) {
    fs::path candidat = baza / (std::string(prefix) + std::to_string(n) + std::string(extensie));
    // An existing file is reused when it can be deleted first.
    if (!fs::exists(candidat, ec) || fs::remove(candidat, ec)) return candidat;
  }
  return {};
}

void StergeIndexMDX(const fs::path& tabel) {
  std::error_code ec;
  // A file shorter than a table header is no table: writing the flag would lengthen it.
  if (fs::file_size(tabel, ec) < 32 || ec) return;
  std::fstream fisier(tabel, std::ios::in | std::ios::out | std::ios::binary);
  if (!fisier) return;
  // Overwrites only that one header byte, leaving the rest of the table untouched.
  fisier.seekp(28);
  fisier.put('\0');
  fisier.close();
  fs::path index = tabel;
  std::string nume = index.filename().string();
  if (nume.size() >= 4) {
    // Replaces the last four characters, the table's extension, with .mdx; e.g. Dosare.dbf gives
    // Dosare.mdx.
    index.replace_filename(nume.substr(0, nume.size() - 4) + ".mdx");
    fs::remove(index, ec);
  }
}

}  // namespace zav::shell
