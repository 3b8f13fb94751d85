#pragma once
// Services whose folders all lie in one temporary folder, and short ways to run SQL on a folder.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Connection.h"
#include "DbfTable.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "TestEnv.h"

namespace zav::registry::test {

struct ServiciiDeTest {
  zav::test::TempDir dir;
  std::vector<std::string> avertismente;
  ServiciiProgram servicii{foldere(dir.path()), [] {
                             MomentLocal m;
                             m.data = {2024, 5, 6};
                             m.ora = 9;
                             m.minut = 30;
                             m.secunda = 15;
                             m.milisecunda = 250;
                             return m;
                           }};

  ServiciiDeTest() {
    servicii.SeteazaAvertizor([this](const std::string& text) { avertismente.push_back(text); });
  }
  const std::filesystem::path& date() const { return servicii.Foldere().DataDir; }

  static FoldereRulare foldere(const std::filesystem::path& root) {
    FoldereRulare f;
    f.ProgDir = root / "prog";
    f.TempDir = f.ProgDir / "Temp";
    f.LocalDataDir = f.ProgDir / "Data";
    f.DataDir = root / "server";
    f.WinDir = root / "config";
    for (const auto& folder : {f.ProgDir, f.LocalDataDir, f.DataDir, f.WinDir}) {
      std::filesystem::create_directories(folder);
    }
    f.LogUser = "PC - ion";
    return f;
  }
};

using Parametri = std::vector<std::pair<std::string, db::Value>>;

/// Runs one statement on the folder; returns the rows it changed.
inline long executa(const std::filesystem::path& folder, const std::string& sql,
                    const Parametri& parametri = {}) {
  db::Connection conexiune(folder);
  db::Query query(conexiune);
  query.setSql(sql);
  for (const auto& [nume, valoare] : parametri) query.params().set(nume, valoare);
  query.execSql();
  return query.rowsAffected();
}

/// The rows of a SELECT on the folder.
inline std::vector<std::vector<db::Value>> citeste(const std::filesystem::path& folder,
                                                   const std::string& sql,
                                                   const Parametri& parametri = {}) {
  db::Connection conexiune(folder);
  db::Query query(conexiune);
  query.setSql(sql);
  for (const auto& [nume, valoare] : parametri) query.params().set(nume, valoare);
  query.open();
  std::vector<std::vector<db::Value>> randuri;
  for (; !query.eof(); query.next()) {
    std::vector<db::Value> rand;
    for (int i = 0; i < query.fieldCount(); ++i) rand.push_back(query.field(i).value());
    randuri.push_back(std::move(rand));
  }
  return randuri;
}

/// The bytes a column of a table file holds for the row whose `coloanaId` is `id`, as another
/// program reads them (padded, in the tables' code page); "(fara rand)" when there is no such row.
inline std::string coloanaBruta(const std::filesystem::path& folder, const std::string& tabel,
                                const std::string& coloanaId, double id, const std::string& coloana) {
  db::Connection conexiune(folder);
  const auto fisier = conexiune.readTable(tabel);
  const int campId = fisier->fieldIndex(coloanaId);
  const int camp = fisier->fieldIndex(coloana);
  for (std::uint32_t rand = 0; rand < fisier->recordCount(); ++rand) {
    if (!fisier->isDeleted(rand) && fisier->value(rand, campId).asNumber() == id) {
      return std::string(fisier->rawField(rand, camp));
    }
  }
  return "(fara rand)";
}

}  // namespace zav::registry::test
