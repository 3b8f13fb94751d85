/*
 * Builds the authority's document title and reads its data from section CONST through
 * ServiciiProgram. The county name is taken by the position JudetulUnitatii returns.
 */
#include "DateAutoritate.h"

#include <utility>

#include "Judete.h"
#include "ServiciiProgram.h"

namespace zav::registry {

std::string NumePrimarie(std::string_view localitate) {
  std::string nume = "PRIMARIA " + std::string(localitate);
  static constexpr std::pair<std::string_view, std::string_view> kGenitiv[] = {
      {"COMUNA ", "COMUNEI "}, {"ORAS ", "ORASULUI "}, {"MUNICIPIUL ", "MUNICIPIULUI "}};
  for (const auto& [din, in] : kGenitiv) {
    std::size_t pozitie = nume.find(din);
    // Only the first form found is replaced, once. Example: "COMUNA X" becomes "PRIMARIA COMUNEI
    // X".
    if (pozitie != std::string::npos) return nume.replace(pozitie, din.size(), in);
  }
  return nume;
}

DateAutoritate DateAutoritate::Citeste(const ServiciiProgram& servicii) {
  auto setare = [&](std::string_view cheie) { return servicii.CitesteSetare("CONST", cheie, ""); };
  DateAutoritate date;
  date.Unitate = setare("UNITATE");
  date.Localitate = setare("LOCALIT");
  // JudetulUnitatii falls back to 0 when the position is out of range, so this index stays within
  // Judete().
  date.Judet = Judete()[static_cast<std::size_t>(JudetulUnitatii(servicii))];
  date.Primar = setare("PRIMAR");
  date.Secretar = setare("SECRETAR");
  date.CodFiscal = setare("CODFISCAL");
  date.Adresa = setare("ADRESA");
  date.Telefon = setare("TELEFON");
  date.Email = setare("EMAIL");
  return date;
}

}  // namespace zav::registry
