#include "VerificareTabele.h"

#include <exception>
#include <optional>
#include <string>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "EroareArhiva.h"
#include "FisiereDate.h"
#include "TableCache.h"

namespace zav::shell {

namespace fs = std::filesystem;

void VerificaTabele(const fs::path& folder) {
  db::Connection conexiune(folder);
  for (const fs::path& fisier : ListaFisiere(folder)) {
    if (!EsteTabel(fisier)) continue;
    const std::string nume = fisier.filename().string();
    std::optional<std::string> cauza;
    try {
      conexiune.readTable(nume);
    } catch (const std::exception& e) {
      cauza = e.what();
    }
    // The check's copy is not the table the program will read: it is not kept in memory.
    db::forgetCachedTable(fisier);
    if (cauza) {
      throw EroareArhiva("Tabelul \"" + nume + "\" din salvare nu poate fi deschis, asa ca salvarea nu a fost "
                         "restaurata; datele au ramas neschimbate.\r" + *cauza);
    }
  }
}

}  // namespace zav::shell
