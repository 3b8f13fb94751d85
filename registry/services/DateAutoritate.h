#pragma once
// The authority's data as the administration form stores them in the data folder's settings
// (section CONST of ZAV4.set): what the act editor proposes and documents print in their heading
// and signatures.

#include <string>
#include <string_view>

namespace zav::registry {

class ServiciiProgram;

/// The authority's title for documents: "PRIMARIA " and the locality, with "COMUNA ", "ORAS " or
/// "MUNICIPIUL " (the first of them found, in this order) put in the genitive.
std::string NumePrimarie(std::string_view localitate);

struct DateAutoritate {
  std::string Unitate;     // UNITATE: the unit's name
  std::string Judet;       // the county named by JUDET
  std::string Localitate;  // LOCALIT
  std::string Primar;      // PRIMAR
  std::string Secretar;    // SECRETAR: the general secretary
  std::string CodFiscal;   // CODFISCAL
  std::string Adresa;      // ADRESA
  std::string Telefon;     // TELEFON
  std::string Email;       // EMAIL

  std::string DenumirePrimarie() const { return NumePrimarie(Localitate); }

  /// The data as stored in the current data folder, untrimmed; a county position out of range
  /// reads as the first county, as the administration form shows it.
  static DateAutoritate Citeste(const ServiciiProgram& servicii);
};

}  // namespace zav::registry
