// The generated document of an act: its path as stored with the act, and the file it means in
// the current data folder.

#include <algorithm>
#include <cctype>

#include "CatalogColoane.h"
#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "RegimuriText.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace fs = std::filesystem;

std::string CaleDocxAct(const db::Query& act) {
  int docx1 = act.fieldIndex("DOCX1");
  if (docx1 < 0) return {};
  int docx2 = act.fieldIndex("DOCX2");
  std::string prima = act.field(docx1).asString();
  std::string aDoua = docx2 < 0 ? std::string() : act.field(docx2).asString();
  return UnesteTextLung(prima, aDoua);
}

fs::path CaleDocumentAct(const fs::path& dataDir, std::string_view caleStocata) {
  std::string_view cale = Taie(caleStocata);
  // The stored path may come from another computer, with either kind of separator.
  std::size_t separator = cale.find_last_of("/\\");
  std::string_view nume = separator == std::string_view::npos ? cale : cale.substr(separator + 1);
  if (nume.empty() || nume == "." || nume == "..") return {};
  // Act documents are generated as .docx files; a damaged stored value must never name a table.
  fs::path document = dataDir / fs::path(std::string(nume));
  std::string extensie = document.extension().string();
  std::transform(extensie.begin(), extensie.end(), extensie.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extensie != ".docx") return {};
  return document;
}

bool EsteNumeDocumentAct(std::string_view nume) {
  // Act_<IDACT>_<TIPACT>.docx, as printing names the documents it makes.
  constexpr std::string_view prefix = "Act_";
  constexpr std::string_view sufix = ".docx";
  if (nume.size() <= prefix.size() + sufix.size() || nume.substr(0, prefix.size()) != prefix) return false;
  std::string extensie(nume.substr(nume.size() - sufix.size()));
  std::transform(extensie.begin(), extensie.end(), extensie.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extensie != sufix) return false;
  std::string_view mijloc = nume.substr(prefix.size(), nume.size() - prefix.size() - sufix.size());
  std::size_t cifre = 0;
  while (cifre < mijloc.size() && std::isdigit(static_cast<unsigned char>(mijloc[cifre]))) ++cifre;
  if (cifre == 0 || cifre + 1 >= mijloc.size() || mijloc[cifre] != '_') return false;
  return std::all_of(mijloc.begin() + static_cast<std::ptrdiff_t>(cifre) + 1, mijloc.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

fs::path DocumentActDeSters(const fs::path& dataDir, std::string_view caleStocata) {
  fs::path document = CaleDocumentAct(dataDir, caleStocata);
  if (document.empty() || !EsteNumeDocumentAct(document.filename().string())) return {};
  return document;
}

namespace depozit {

void PregatesteStergereDocument(TStareStergereFisiere& stare, const fs::path& dataDir,
                                const db::Query& act) {
  fs::path document = DocumentActDeSters(dataDir, CaleDocxAct(act));
  if (!document.empty()) stare.Adauga(document.string());
}

std::array<double, 4> IdRegimuri(const db::Query& act) {
  std::array<double, 4> ids{};
  std::size_t i = 0;
  for (auto regim : NumeRegimuri()) {
    int index = act.fieldIndex(CampIdRegim(regim));
    ids[i++] = index >= 0 ? act.field(index).asFloat() : 0;
  }
  return ids;
}

}  // namespace depozit

}  // namespace zav::registry
