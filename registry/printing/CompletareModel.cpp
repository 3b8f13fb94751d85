/*
 * Builds one replacement per keyword of the model, in the model's order, and applies them only
 * when every keyword has a value.
 */
#include "CompletareModel.h"

#include <algorithm>

#include "EroareRegistru.h"
#include "TextRegistru.h"

namespace zav::registry {

docx::Replacement ValoareTiparita(const std::string& valoare) {
  // An unticked box prints as a no-break space, and the flag marks the ticked value.
  if (valoare == kBifaGoala) return {"\u00A0", false};
  return {valoare, valoare == kBifaPusa};
}

int CompleteazaModel(docx::DocxDocument& model, const ListaCuvinteCheie& valori) {
  const std::vector<docx::Keyword>& cuvinte = model.keywords();
  std::vector<std::string> necunoscute;
  std::vector<docx::Replacement> inlocuiri;
  inlocuiri.reserve(cuvinte.size());
  for (const docx::Keyword& cuvant : cuvinte) {
    if (const std::string* valoare = valori.Cauta(cuvant.key)) {
      inlocuiri.push_back(ValoareTiparita(*valoare));
      continue;
    }
    // An empty entry keeps the replacements aligned index by index with the keywords.
    inlocuiri.emplace_back();
    if (std::none_of(necunoscute.begin(), necunoscute.end(),
                     [&](const std::string& scris) { return EgalFaraCaz(scris, cuvant.text); })) {
      necunoscute.push_back(cuvant.text);
    }
  }
  if (!necunoscute.empty()) {
    std::string mesaj = "Cuvinte-cheie necunoscute in model:\r\n";
    for (const std::string& scris : necunoscute) mesaj += scris + "\r\n";
    throw EroareRegistru(mesaj);
  }
  // A model with no keywords also throws, so nothing is ever applied to it.
  if (cuvinte.empty()) {
    throw EroareRegistru("Modelul nu contine cuvinte-cheie pentru completare. Verificati modelul "
                         "din Modele de listare.");
  }
  model.replace(inlocuiri);
  return static_cast<int>(cuvinte.size());
}

}  // namespace zav::registry
