// Feeds arbitrary bytes to the archive reader as an archive file: it must either unpack or raise
// EroareArhiva, and whatever it writes must stay plain files directly inside the target folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ArhivaZa4.h"
#include "EroareArhiva.h"
#include "FolderDeLucru.h"

namespace {

namespace fs = std::filesystem;

void scrieArhiva(const fs::path& arhiva, const std::uint8_t* data, std::size_t size) {
  std::ofstream iesire(arhiva, std::ios::binary | std::ios::trunc);
  iesire.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!iesire) std::abort();
}

/// Nothing may appear beside the archive and the target folder, and nothing below the target
/// folder but plain files.
void verificaLimite(const fs::path& lucru, const fs::path& arhiva, const fs::path& tinta) {
  for (const auto& intrare : fs::directory_iterator(lucru)) {
    if (intrare.path() != arhiva && intrare.path() != tinta) std::abort();
  }
  for (const auto& intrare : fs::directory_iterator(tinta)) {
    if (!intrare.is_regular_file() || intrare.is_symlink()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FolderDeLucru lucru("fuzz_za4");
  const fs::path arhiva = lucru.Cale() / "arhiva.za4";
  const fs::path tinta = lucru.Cale() / "Data";
  fs::remove_all(tinta);
  fs::create_directory(tinta);
  scrieArhiva(arhiva, data, size);
  try {
    zav::shell::DespacheteazaArhiva(arhiva, tinta);
  } catch (const zav::shell::EroareArhiva&) {
  }
  verificaLimite(lucru.Cale(), arhiva, tinta);
  return 0;
}
