// Feeds arbitrary bytes to the backup client's two readers: to the frame decoder, cut where the
// input says, and to the reply reader as a reply file whose attachments are then written. The
// frames must come out whole or raise EroareProtocol; the reply must read or raise EroareBackup,
// a reply read must have attachments that fill exactly the bytes after its "/END" line, and
// whatever it writes must stay plain files directly inside the target folder.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CadreTCP.h"
#include "ComenziBackup.h"
#include "FolderDeLucru.h"

namespace {

namespace fs = std::filesystem;

void decodeaza(std::string_view octeti) {
  using namespace zav::shell::tcp;
  DecodorCadre decodor;
  std::size_t pas = octeti.empty() ? 1 : static_cast<unsigned char>(octeti[0]) % 17 + 1;
  try {
    for (std::size_t i = 0; i < octeti.size(); i += pas) {
      decodor.Adauga(octeti.substr(i, pas));
      while (auto cadru = decodor.Urmatorul()) {
        if (cadru->date.size() > static_cast<std::size_t>(kLungimeMaximaCadru)) std::abort();
        if (cadru->cod == CodFluxNou) CitesteAnuntFlux(cadru->date);
        if (cadru->cod == CodPachetDeLaClient) CitestePachetDeLaClient(cadru->date);
        if (cadru->cod == CodListaNume) CitesteListaNume(cadru->date);
      }
    }
  } catch (const EroareProtocol&) {
  }
}

/// The number of bytes after the first line that reads "/END" (blanks and letter case aside).
std::size_t dupaSfarsit(std::string_view octeti) {
  for (std::size_t pozitie = 0; pozitie < octeti.size();) {
    const std::size_t capat = octeti.find('\n', pozitie);
    if (capat == std::string_view::npos) break;
    std::string linie(octeti.substr(pozitie, capat - pozitie));
    pozitie = capat + 1;
    linie.erase(0, linie.find_first_not_of(" \t\r"));
    linie.erase(linie.find_last_not_of(" \t\r") + 1);
    for (char& c : linie) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (linie == "/END") return octeti.size() - pozitie;
  }
  std::abort();  // a reply that was read has its "/END" line
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FolderDeLucru lucru("fuzz_backup");
  const std::string_view octeti(reinterpret_cast<const char*>(data), size);
  decodeaza(octeti);

  const fs::path raspuns = lucru.Cale() / "Primit.cmd";
  const fs::path tinta = lucru.Cale() / "Temp";
  fs::remove_all(tinta);
  fs::create_directory(tinta);
  {
    std::ofstream iesire(raspuns, std::ios::binary | std::ios::trunc);
    iesire.write(octeti.data(), static_cast<std::streamsize>(octeti.size()));
  }
  try {
    zav::shell::RaspunsServer r = zav::shell::CitesteRaspuns(raspuns);
    if (!r.parolaIncorecta && static_cast<std::size_t>(r.MarimeAtasamente()) != dupaSfarsit(octeti)) {
      std::abort();
    }
    zav::shell::ExtrageAtasamente(raspuns, r, tinta);
  } catch (const zav::shell::EroareBackup&) {
  }
  for (const auto& intrare : fs::directory_iterator(lucru.Cale())) {
    if (intrare.path() != raspuns && intrare.path() != tinta) std::abort();
  }
  for (const auto& intrare : fs::directory_iterator(tinta)) {
    if (!intrare.is_regular_file() || intrare.is_symlink()) std::abort();
  }
  return 0;
}
