#include "FisiereDate.h"

#include <cctype>
#include <string>

#include "ArhivaZa4.h"
#include "TableFiles.h"

namespace zav::shell {

namespace fs = std::filesystem;

bool EsteTabel(const fs::path& fisier) {
  std::string extensie = fisier.extension().string();
  for (char& c : extensie) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extensie == ".DBF";
}

std::vector<fs::path> FisiereDeDate(const fs::path& dataDir) {
  std::vector<fs::path> fisiere;
  for (fs::path& fisier : ListaFisiere(dataDir)) {
    if (db::isEngineWorkingFile(fisier) || fisier.filename().string().ends_with(".lock")) continue;
    fisiere.push_back(std::move(fisier));
  }
  return fisiere;
}

}  // namespace zav::shell
