#include "SalvareDate.h"

#include <string>
#include <system_error>
#include <vector>

#include "DbError.h"
#include "EroareArhiva.h"
#include "FolderMoveMark.h"
#include "FisiereDate.h"
#include "FolderDeLucru.h"
#include "StergereFisiere.h"
#include "SystemReason.h"
#include "TableCopy.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

/// Copies a file that may be removed meanwhile; one that is gone is left out.
void CopiazaDacaExista(const fs::path& sursa, const fs::path& tinta) {
  std::error_code ec;
  fs::copy_file(sursa, tinta, fs::copy_options::overwrite_existing, ec);
  if (!ec) return;
  std::error_code ecExista;
  if (!fs::exists(sursa, ecExista) && !ecExista) return;
  throw EroareArhiva("Nu pot copia " + sursa.string() + ": " + db::systemReason(ec));
}

/// Copies the tables as one committed state into `copie`; returns the torn ones, which are
/// copied byte for byte under their marked names. Nobody can write a torn table meanwhile: the
/// engine refuses it.
RezultatSalvare copiazaTabele(const std::vector<fs::path>& tabele, const fs::path& copie) {
  db::CommittedTableCopies copiate;
  try {
    copiate = db::copyCommittedTables(tabele, copie);
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
  for (const fs::path& tabel : copiate.copies) StergeIndexMDX(tabel);
  RezultatSalvare rezultat;
  for (const fs::path& tabel : copiate.torn) {
    const std::string nume = tabel.filename().string();
    CopiazaDacaExista(tabel, copie / (nume + kSufixTabelNefinalizat));
    rezultat.tabeleNefinalizate.push_back(nume);
  }
  return rezultat;
}

/// A data folder whose files a restore moves, or left half moved, holds no whole state of the
/// data: a copy of it would lack tables or mix the replaced data with the archive's.
void refuzaInTimpulRestaurarii(const fs::path& dataDir) {
  try {
    db::refuseWhileFilesMove(dataDir);
  } catch (const db::FilesMovingError& e) {
    throw EroareArhiva(std::string("Datele nu au fost salvate. ") + e.what());
  }
}

}  // namespace

RezultatSalvare SalveazaDate(const fs::path& dataDir, const fs::path& folderTemp,
                             const fs::path& tinta, const ProgresArhiva& progres) {
  std::vector<fs::path> fisiere = FisiereDeDate(dataDir);
  FolderDeLucru copie(folderTemp, "SaveRA");
  if (copie.Cale().empty()) throw EroareArhiva("Nu pot scrie pe harddisk!!");
  std::vector<fs::path> tabele, altele;
  for (const fs::path& fisier : fisiere) (EsteTabel(fisier) ? tabele : altele).push_back(fisier);
  for (const fs::path& fisier : altele) CopiazaDacaExista(fisier, copie.Cale() / fisier.filename());
  // After the other files: the bytes of a table torn now replace a marked copy of earlier ones.
  RezultatSalvare rezultat = copiazaTabele(tabele, copie.Cale());
  // Looked for once the files are copied: a restore that began to move them meanwhile stands
  // marked until they are all in place, as does one cut short.
  refuzaInTimpulRestaurarii(dataDir);
  // The index files were deleted beside their copied tables, and a file emptied meanwhile has
  // nothing to keep: pack what is there with at least one byte.
  std::vector<fs::path> deImpachetat = ListaFisiere(copie.Cale());
  if (deImpachetat.empty()) throw EroareArhiva("Nu pot scrie pe harddisk!!");
  ImpacheteazaFisiere(deImpachetat, tinta, progres);
  return rezultat;
}

std::string AvertismentSalvare(const RezultatSalvare& rezultat) {
  std::string text;
  for (const std::string& nume : rezultat.tabeleNefinalizate) {
    text += "Tabelul \"" + nume +
            "\" a ramas nefinalizat dupa o scriere intrerupta si nu are jurnalul din care sa fie "
            "refacut, asa ca nu a fost salvat ca tabel: octetii lui sunt pastrati in salvare ca \"" +
            nume + kSufixTabelNefinalizat + "\", pentru o reparare.\r";
  }
  if (text.empty()) return text;
  return text +
         "Celelalte tabele si fisiere au fost salvate. Pentru datele tabelelor de mai sus folositi o "
         "salvare mai veche, facuta inainte de intrerupere, daca aveti una.";
}

fs::path TintaSalvareAutomata(const fs::path& folder, const std::string& ziua) {
  for (int n = 0;; ++n) {
    fs::path candidat = folder / (ziua + "_" + std::to_string(n) + ".za4");
    std::error_code ec;
    if (!fs::exists(candidat, ec)) return candidat;
  }
}

}  // namespace zav::shell
