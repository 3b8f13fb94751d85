/*
 * Supplies the county list and the town-hall name, and reads the authority's data from the CONST
 * section of the program settings. Each text setting defaults to an empty string. The county is
 * stored as a number and is mapped onto the list.
 */
#include "DateAutoritate.h"

#include <utility>

#include "ServiciiProgram.h"

namespace zav::registry {

// A function-local static constexpr array, so the returned reference stays valid for the whole
// program.
const std::array<std::string_view, 42>& JudeteRomania() {
  static constexpr std::array<std::string_view, 42> judete{
      "ALBA", "ARAD", "ARGES", "BACAU", "BIHOR", "BISTRITA-NASAUD", "BOTOSANI", "BRASOV",
      "BRAILA", "BUZAU", "CARAS-SEVERIN", "CALARASI", "CLUJ", "CONSTANTA", "COVASNA",
      "DAMBOVITA", "DOLJ", "GALATI", "GIURGIU", "GORJ", "HARGHITA", "HUNEDOARA", "IALOMITA",
      "IASI", "ILFOV", "MARAMURES", "MEHEDINTI", "MURES", "NEAMT", "OLT", "PRAHOVA",
      "SATU-MARE", "SALAJ", "SIBIU", "SUCEAVA", "TELEORMAN", "TIMIS", "TULCEA", "VASLUI",
      "VALCEA", "VRANCEA", "BUCURESTI"};
  return judete;
}

std::string NumePrimarie(std::string_view localitate) {
  std::string nume = "PRIMARIA " + std::string(localitate);
  static constexpr std::pair<std::string_view, std::string_view> kGenitiv[] = {
      {"COMUNA ", "COMUNEI "}, {"ORAS ", "ORASULUI "}, {"MUNICIPIUL ", "MUNICIPIULUI "}};
  for (const auto& [din, in] : kGenitiv) {
    std::size_t pozitie = nume.find(din);
    // Only the first pattern found, in table order, is replaced, and only at its first occurrence:
    // "ORAS X" becomes "PRIMARIA ORASULUI X".
    if (pozitie != std::string::npos) return nume.replace(pozitie, din.size(), in);
  }
  return nume;
}

DateAutoritate DateAutoritate::Citeste(const ServiciiProgram& servicii) {
  auto setare = [&](std::string_view cheie) { return servicii.CitesteSetare("CONST", cheie, ""); };
  DateAutoritate date;
  date.Unitate = setare("UNITATE");
  date.Localitate = setare("LOCALIT");
  // The stored number is divided by 10000 to get the list index, so 30000 gives 3, which is
  // "BACAU".
  const NumarFix4 judet = servicii.CitesteSetareNum("CONST", "JUDET") / 10000;
  const auto& judete = JudeteRomania();
  // A negative index, or one past the last entry, falls back to index 0, which is "ALBA".
  date.Judet = judete[judet >= 0 && judet < static_cast<NumarFix4>(judete.size())
                          ? static_cast<std::size_t>(judet)
                          : 0];
  date.Primar = setare("PRIMAR");
  date.Secretar = setare("SECRETAR");
  date.CodFiscal = setare("CODFISCAL");
  date.Adresa = setare("ADRESA");
  date.Telefon = setare("TELEFON");
  date.Email = setare("EMAIL");
  return date;
}

}  // namespace zav::registry
