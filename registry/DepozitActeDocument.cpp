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

namespace depozit {

void PregatesteStergereDocument(TStareStergereFisiere& stare, const fs::path& dataDir,
                                const db::Query& act) {
  fs::path document = CaleDocumentAct(dataDir, CaleDocxAct(act));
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
