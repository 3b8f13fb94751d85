#pragma once
// Data folders for the archive tests: real tables written by the engine, and a snapshot of a
// folder's whole content (every file and folder, hidden ones too) to compare byte for byte.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Connection.h"
#include "ShellTestSupport.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TDBFOperatie.h"

namespace zav::test {

inline long executa(db::Connection& conexiune, const std::string& sql) {
  return db::SqlExecutor(conexiune).execute(db::parseSql(sql), {});
}

/// A table of `randuri` rows (ID, GEN, TEXT); every row's GEN is `generatie` and its text holds
/// `text`.
inline void creeazaTabel(const std::filesystem::path& folder, const std::string& tabel, int randuri,
                         const std::string& text = "rand", int generatie = 0) {
  std::filesystem::create_directories(folder);
  db::Connection conexiune(folder);
  executa(conexiune, "CREATE TABLE \"" + tabel + "\" (ID DECIMAL(10,0), GEN DECIMAL(10,0), TEXT CHAR(200))");
  conexiune.startTransaction();
  for (int i = 1; i <= randuri; ++i) {
    executa(conexiune, "INSERT INTO \"" + tabel + "\" (ID, GEN, TEXT) VALUES (" + std::to_string(i) + ", " +
                           std::to_string(generatie) + ", '" + text + " " + std::to_string(i) + " șțăîâ')");
  }
  conexiune.commit();
}

/// Every file (its bytes) and folder ("<folder>") under `folder`, by relative path.
using Instantaneu = std::map<std::string, std::string>;

inline Instantaneu instantaneu(const std::filesystem::path& folder) {
  Instantaneu rezultat;
  for (const auto& intrare : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string cale = std::filesystem::relative(intrare.path(), folder).string();
    rezultat[cale] = intrare.is_directory() ? "<folder>" : citesteFisier(intrare.path());
  }
  return rezultat;
}

/// The lock files of a data folder the program worked in: the folder's write lock and the
/// settings file's. They stay in the data folder, empty, whatever a restore brings.
inline const std::vector<std::string>& fisiereDeBlocare() {
  static const std::vector<std::string> fisiere{registry::TDBFOperatie::kFisierBlocare, "ZAV4.set.lock"};
  return fisiere;
}

inline void scrieFisiereleDeBlocare(const std::filesystem::path& folder) {
  for (const std::string& fisier : fisiereDeBlocare()) scrieFisier(folder / fisier, "");
}

/// The snapshot with the lock files a data folder keeps (`cu`) or without them.
inline Instantaneu cuBlocari(Instantaneu instantaneu, bool cu = true) {
  for (const std::string& fisier : fisiereDeBlocare()) {
    if (cu) {
      instantaneu[fisier] = "";
    } else {
      instantaneu.erase(fisier);
    }
  }
  return instantaneu;
}

/// What differs between two snapshots, path by path; empty when they are the same.
inline std::string diferente(const Instantaneu& gasit, const Instantaneu& asteptat) {
  std::string text;
  for (const auto& [cale, continut] : gasit) {
    auto it = asteptat.find(cale);
    if (it == asteptat.end()) {
      text += cale + " is extra; ";
    } else if (it->second != continut) {
      text += cale + " differs; ";
    }
  }
  for (const auto& [cale, continut] : asteptat) {
    if (!gasit.count(cale)) text += cale + " is missing; ";
  }
  return text;
}

}  // namespace zav::test
