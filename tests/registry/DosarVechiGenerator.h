#pragma once
// Makes a data folder as an earlier version left it: Dosare.dbf without TERMEN, and Acte.dbf
// without the columns added since, holding its regime texts in the legacy JURIDIC1..RETELE8
// columns.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CatalogColoane.h"
#include "RegistruTestSupport.h"

namespace zav::registry::test {

/// The columns of a table of the catalogue without the given ones, as SQL definitions.
inline std::string coloaneFara(const TabelRegistru& tabel, const std::set<std::string>& fara) {
  std::vector<Coloana> coloane;
  for (const auto& c : tabel.coloane) {
    if (!fara.count(std::string(c.nume))) coloane.push_back(c);
  }
  return DefinitiiSql(coloane, ", ");
}

/// Dosare.dbf as before the deadline column.
inline void creeazaDosareVechi(const std::filesystem::path& folder) {
  executa(folder, "CREATE TABLE \"Dosare.dbf\" (" + coloaneFara(TabelDosare(), {"TERMEN"}) + ")");
}

/// Acte.dbf as before the upgrade columns, with the 32 legacy regime text columns.
inline void creeazaActeVechi(const std::filesystem::path& folder) {
  auto adaugate = ColoaneActeDeAdaugat();
  std::string coloane =
      coloaneFara(TabelActe(), std::set<std::string>(adaugate.begin(), adaugate.end()));
  for (auto regim : NumeRegimuri()) {
    for (int numar = 1; numar <= kColoaneVechiPeRegim; ++numar) {
      coloane += ", " + ColoanaVecheRegim(regim, numar) + " CHAR(254)";
    }
  }
  executa(folder, "CREATE TABLE \"Acte.dbf\" (" + coloane + ")");
}

inline void adaugaDosar(const std::filesystem::path& folder, double id, const std::string& tip,
                        const std::string& etapa) {
  executa(folder, "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS, ETAPA) VALUES (:ID, :TIP, :ETAPA)",
          {{"ID", id}, {"TIP", tip}, {"ETAPA", etapa}});
}

/// An act row; `coloane` are further (column, value) pairs.
inline void adaugaAct(const std::filesystem::path& folder, double id, double idDos,
                      const std::string& tip, db::Date data, const Parametri& coloane = {}) {
  std::string nume = "IDACT, IDDOS, TIPACT, DATAACT";
  std::string valori = ":IDACT, :IDDOS, :TIPACT, :DATAACT";
  Parametri parametri{{"IDACT", id}, {"IDDOS", idDos}, {"TIPACT", tip}, {"DATAACT", data}};
  for (const auto& [coloana, valoare] : coloane) {
    nume += ", " + coloana;
    valori += ", :" + coloana;
    parametri.emplace_back(coloana, valoare);
  }
  executa(folder, "INSERT INTO \"Acte.dbf\" (" + nume + ") VALUES (" + valori + ")", parametri);
}

}  // namespace zav::registry::test
