/*
 * Runs two checks on a folder before its tables replace the data. VerificaTabeleIndispensabile
 * works on the upper-cased file names from NumeInMajuscule. It throws when there is no table at
 * all. Otherwise it collects every indispensable table that is missing and, where a
 * "<name>.nefinalizat" byte copy is present, explains that only those bytes were saved.
 * VerificaTabele opens and reads every table through one db::Connection, drops each cached copy,
 * and throws at the first table the engine rejects.
 */
#include "VerificareTabele.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArhivaZa4.h"
#include "CatalogColoane.h"
#include "Connection.h"
#include "EroareArhiva.h"
#include "FisiereDate.h"
#include "SalvareDate.h"
#include "TableCache.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

// A server folder also needs Log and DosLink; the program's own folder needs only the first two.
std::vector<std::string_view> tabeleIndispensabile(bool folderulProgramului) {
  std::vector<std::string_view> tabele{registry::TabelDosare().fisier, registry::TabelActe().fisier};
  if (!folderulProgramului) {
    tabele.push_back(registry::TabelLog().fisier);
    tabele.push_back(registry::TabelDosLink().fisier);
  }
  return tabele;
}

}  // namespace

void VerificaTabeleIndispensabile(const fs::path& folder, bool folderulProgramului) {
  const std::string neschimbate = ", asa ca nu a fost restaurata; datele au ramas neschimbate.";
  const std::set<std::string> fisiere = NumeInMajuscule(folder);
  const bool areTabele =
      std::any_of(fisiere.begin(), fisiere.end(), [](const std::string& nume) { return EsteTabel(nume); });
  if (!areTabele) throw EroareArhiva("Salvarea nu contine nici un tabel al registrului" + neschimbate);
  std::vector<std::string_view> lipsa;
  std::string nefinalizate;
  for (std::string_view tabel : tabeleIndispensabile(folderulProgramului)) {
    // Both sides are upper-cased, so "dosare.DBF" matches Dosare.dbf.
    if (fisiere.count(Majuscule(tabel))) continue;
    lipsa.push_back(tabel);
    const std::string octeti = std::string(tabel) + kSufixTabelNefinalizat;
    // The byte copy only adds an explanation. The table still counts as missing.
    if (fisiere.count(Majuscule(octeti))) {
      nefinalizate += "\rDin tabelul \"" + std::string(tabel) +
                      "\" salvarea are doar octetii ramasi nefinalizati dupa o scriere intrerupta (\"" + octeti +
                      "\").";
    }
  }
  if (lipsa.empty()) return;
  std::string nume;
  // For example, lipsa {Log.dbf, DosLink.dbf} gives "\"Log.dbf\", \"DosLink.dbf\"" with the word
  // "tabelele".
  for (std::string_view tabel : lipsa) nume += (nume.empty() ? "\"" : ", \"") + std::string(tabel) + "\"";
  throw EroareArhiva("Salvarea nu contine " + std::string(lipsa.size() == 1 ? "tabelul " : "tabelele ") + nume +
                     ", fara de care registrul nu poate lucra" + neschimbate + nefinalizate);
}

void VerificaTabele(const fs::path& folder) {
  db::Connection conexiune(folder);
  for (const fs::path& fisier : ListaFisiere(folder)) {
    if (!EsteTabel(fisier)) continue;
    const std::string nume = fisier.filename().string();
    std::optional<std::string> cauza;
    try {
      // The engine's message is kept rather than thrown at once, so the cached copy is dropped
      // whether or not the read fails.
      conexiune.readTable(nume);
    } catch (const std::exception& e) {
      cauza = e.what();
    }
    // The check's copy is not the table the program will read: it is not kept in memory.
    db::forgetCachedTable(fisier);
    // The first failing table stops the loop, so later tables are left unread.
    if (cauza) {
      throw EroareArhiva("Tabelul \"" + nume + "\" din salvare nu poate fi deschis, asa ca salvarea nu a fost "
                         "restaurata; datele au ramas neschimbate.\r" + *cauza);
    }
  }
}

}  // namespace zav::shell
