#include "StergereFisiere.h"

#include <fstream>
#include <string>
#include <system_error>

namespace zav::shell {

namespace fs = std::filesystem;

bool StergeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  return !ec && !fs::exists(folder, ec);
}

void StergeIndexMDX(const fs::path& tabel) {
  std::error_code ec;
  // A file shorter than a table header is no table: writing the flag would lengthen it.
  if (fs::file_size(tabel, ec) < 32 || ec) return;
  std::fstream fisier(tabel, std::ios::in | std::ios::out | std::ios::binary);
  if (!fisier) return;
  fisier.seekp(28);
  fisier.put('\0');
  fisier.close();
  fs::path index = tabel;
  std::string nume = index.filename().string();
  if (nume.size() >= 4) {
    index.replace_filename(nume.substr(0, nume.size() - 4) + ".mdx");
    fs::remove(index, ec);
  }
}

}  // namespace zav::shell
