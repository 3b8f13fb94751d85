/*
 * Sorts the files of a data folder by kind, comparing names with their ASCII letters upper-cased,
 * as the tables are found. FisiereDeDate filters ListaFisiere and keeps its sorted order.
 */
#include "FisiereDate.h"

#include "ArhivaZa4.h"
#include "AsciiCase.h"
#include "TableFiles.h"

namespace zav::shell {

namespace fs = std::filesystem;

std::string Majuscule(std::string_view text) {
  std::string rezultat(text);
  for (char& c : rezultat) c = db::asciiUpper(c);
  return rezultat;
}

std::set<std::string> NumeInMajuscule(const fs::path& folder) {
  std::set<std::string> nume;
  for (const fs::path& fisier : ListaFisiere(folder)) nume.insert(Majuscule(fisier.filename().string()));
  return nume;
}

bool EsteTabel(const fs::path& fisier) { return Majuscule(fisier.extension().string()) == ".DBF"; }

// Matched as written, so only the lower-case suffix counts.
bool EsteFisierDeBlocare(const fs::path& fisier) { return fisier.filename().string().ends_with(".lock"); }

std::vector<fs::path> FisiereDeDate(const fs::path& dataDir) {
  std::vector<fs::path> fisiere;
  for (fs::path& fisier : ListaFisiere(dataDir)) {
    if (db::isEngineWorkingFile(fisier) || EsteFisierDeBlocare(fisier)) continue;
    fisiere.push_back(std::move(fisier));
  }
  return fisiere;
}

}  // namespace zav::shell
