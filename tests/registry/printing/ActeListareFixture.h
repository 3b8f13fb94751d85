#pragma once
// Dossiers and acts written straight into a data folder's tables (no succession rules), and the
// data of a fully filled act of each printable code: what the printing tests and the printing
// demonstration use.

#include <map>
#include <stdexcept>
#include <string>

#include "CatalogColoane.h"
#include "RegistruTestSupport.h"

namespace zav::registry::test {

using Coloane = std::map<std::string, std::string>;

inline void scrieDosar(const std::filesystem::path& date, double id, const std::string& tip) {
  executa(date, "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA) VALUES (:ID, :D, :T, :E)",
          {{"ID", id}, {"D", db::Date{2025, 1, 10}}, {"T", tip}, {"E", "Dosar nou"}});
}

/// Writes an act row with number `id` and date 04.03.2025 unless `coloane` says otherwise;
/// dates as "dd.MM.yyyy".
inline void scrieAct(const std::filesystem::path& date, double id, double idDos,
                     const std::string& cod, Coloane coloane) {
  coloane.emplace("NRACT", std::to_string(static_cast<long long>(id)));
  coloane.emplace("DATAACT", "04.03.2025");
  coloane["IDACT"] = std::to_string(static_cast<long long>(id));
  coloane["IDDOS"] = std::to_string(static_cast<long long>(idDos));
  coloane["TIPACT"] = cod;
  std::string nume, valori;
  Parametri parametri;
  for (const auto& [coloana, text] : coloane) {
    const Coloana* c = CautaColoana(TabelActe(), coloana);
    if (c == nullptr) throw std::runtime_error("no column " + coloana);
    nume += (nume.empty() ? "" : ", ") + coloana;
    valori += (valori.empty() ? ":" : ", :") + coloana;
    db::Value valoare = text.empty()                     ? db::Value()
                        : c->tip == TipColoana::Date    ? db::Value(db::Date::parse(text))
                        : c->tip == TipColoana::Decimal ? db::Value(std::stod(text))
                                                        : db::Value(text);
    parametri.emplace_back(coloana, valoare);
  }
  executa(date, "INSERT INTO \"Acte.dbf\" (" + nume + ") VALUES (" + valori + ")", parametri);
}

/// The authority's settings (section CONST of ZAV4.set) of a commune.
inline const std::map<std::string, std::string>& autoritateComuna() {
  static const std::map<std::string, std::string> setari{
      {"UNITATE", "PRIMARIA COMUNEI FLORESTI"}, {"LOCALIT", "COMUNA FLORESTI"},
      {"JUDET", "12"}, {"PRIMAR", "Ion Ionescu"}, {"SECRETAR", "Maria Pop"},
      {"CODFISCAL", "4305857"}, {"ADRESA", "Str. Principala 1"}, {"TELEFON", "0264123456"},
      {"EMAIL", "urbanism@floresti.ro"}};
  return setari;
}

/// A fully filled act of the code; its legal regime text has the id 1.
inline Coloane actComplet(const std::string& cod) {
  Coloane c{{"NUMESOL", "Popescu Ion"}, {"CNPSOL", "1800101125803"}, {"JUDSOL", "CLUJ"},
            {"LOCSOL", "Floresti"}, {"STRSOL", "Str. Avram Iancu"}, {"NRSOL", "21"},
            {"JUDIMOB", "CLUJ"}, {"LOCIMOB", "Floresti"}, {"STRIMOB", "Str. Horea"},
            {"NRIMOB", "7"}, {"NRCADIMOB", "324567"}, {"CARTEIMOB", "CF 324567"},
            {"SUPIMOB", "450,5"}, {"TEREN", "X"}, {"NRCERERE", "1234"},
            {"DATACERERE", "02.03.2025"}, {"TAXA", "25"}, {"CHITANTA", "CH 9876"},
            {"DATACHIT", "02.03.2025"}, {"DOCURB", "PUG Floresti"}, {"HOTARARE", "HCL 12/2019"},
            {"SCOPINV", "Construire locuinta P+1"}, {"ARHSEF", "Arh. Dan Pop"},
            {"COMUNICARE", "1"}, {"OBSERVATII", "Prima observatie\r\nA doua observatie"},
            {"IDJURIDIC", "1"}, {"NRACT", "125"}, {"DATAACT", "04.03.2025"}};
  if (cod == "F_03") {
    c.insert({{"CTRLAGENT", "Ana Muresan"}, {"CTRLROLE", "inspector"},
              {"CTRLFAPTA", "Lucrari executate fara autorizatie de construire"},
              {"CTRL144", "art. 144 alin. (1)"}, {"CTRLAM144", "1000"}, {"CTRLAM570", "500,5"},
              {"CTRLCOM", "Personal"}, {"CTRLORA", "10:30"}});
  }
  if (cod == "F_06" || cod == "F_05") c.insert({{"AVIZCAT", "|a|i|"}, {"AVIZVAL", "12 luni"}});
  return c;
}

inline constexpr const char* kTextJuridic = "Teren situat in intravilan.\r\nProprietate privata.";

}  // namespace zav::registry::test
