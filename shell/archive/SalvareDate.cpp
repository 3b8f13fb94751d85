#include "SalvareDate.h"

#include <string>
#include <system_error>
#include <vector>

#include "DbError.h"
#include "EroareArhiva.h"
#include "NumeTemporare.h"
#include "StergereFisiere.h"
#include "SystemReason.h"
#include "TableCopy.h"
#include "TableFiles.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

bool esteTabel(const fs::path& fisier) {
  std::string extensie = fisier.extension().string();
  for (char& c : extensie) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extensie == ".DBF";
}

/// A work folder removed with its content when the object goes.
class FolderDeLucru {
 public:
  FolderDeLucru(const fs::path& baza, std::string_view nume)
      : cale_(registry::DirTempNou(baza, nume)) {}
  ~FolderDeLucru() {
    if (!cale_.empty()) StergeFolder(cale_);
  }
  FolderDeLucru(const FolderDeLucru&) = delete;
  FolderDeLucru& operator=(const FolderDeLucru&) = delete;
  const fs::path& Cale() const { return cale_; }

 private:
  fs::path cale_;
};

/// Copies a file beside its target and renames it over it.
void copiazaPeste(const fs::path& sursa, const fs::path& tinta) {
  fs::path temporar = tinta.parent_path() / ("." + tinta.filename().string() + ".restaurare");
  std::error_code ec;
  fs::copy_file(sursa, temporar, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporar, tinta, ec);
  if (ec) {
    std::error_code ignorat;
    fs::remove(temporar, ignorat);
    throw EroareArhiva("Nu pot copia " + tinta.filename().string() + " in " +
                       tinta.parent_path().string() + ": " + db::systemReason(ec));
  }
}

/// The moves and copies of one restore, undone in reverse when the restore does not finish.
class InlocuireDate {
 public:
  InlocuireDate(fs::path dataDir, fs::path dataBak)
      : dataDir_(std::move(dataDir)), dataBak_(std::move(dataBak)) {}

  ~InlocuireDate() {
    if (!terminat_) Anuleaza();
  }

  void MutaInBAK(const fs::path& fisier) {
    fs::path tinta = dataBak_ / fisier.filename();
    std::error_code ec;
    fs::rename(fisier, tinta, ec);
    if (ec) {
      throw EroareArhiva("Nu pot muta " + fisier.filename().string() + " in " + dataBak_.string() +
                         ": " + db::systemReason(ec));
    }
    mutate_.push_back(fisier.filename());
  }

  void CopiazaInDate(const fs::path& fisier) {
    fs::path tinta = dataDir_ / fisier.filename();
    copiazaPeste(fisier, tinta);
    copiate_.push_back(tinta);
  }

  void Termina() { terminat_ = true; }

 private:
  void Anuleaza() {
    std::error_code ec;
    for (const fs::path& copiat : copiate_) fs::remove(copiat, ec);
    for (const fs::path& nume : mutate_) fs::rename(dataBak_ / nume, dataDir_ / nume, ec);
  }

  fs::path dataDir_;
  fs::path dataBak_;
  std::vector<fs::path> mutate_;
  std::vector<fs::path> copiate_;
  bool terminat_ = false;
};

/// The data folder's files worth keeping: not the database engine's working files (journals and
/// the like, which describe commits in progress, not data) nor lock files, which hold nothing.
std::vector<fs::path> FisiereDeDate(const fs::path& dataDir) {
  std::vector<fs::path> fisiere;
  for (fs::path& fisier : ListaFisiere(dataDir)) {
    if (db::isEngineWorkingFile(fisier) || fisier.filename().string().ends_with(".lock")) continue;
    fisiere.push_back(std::move(fisier));
  }
  return fisiere;
}

/// Copies a file that may be removed meanwhile; one that is gone is left out.
void CopiazaDacaExista(const fs::path& sursa, const fs::path& tinta) {
  std::error_code ec;
  fs::copy_file(sursa, tinta, fs::copy_options::overwrite_existing, ec);
  if (!ec) return;
  std::error_code ecExista;
  if (!fs::exists(sursa, ecExista) && !ecExista) return;
  throw EroareArhiva("Nu pot copia " + sursa.string() + ": " + db::systemReason(ec));
}

void golesteFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    throw EroareArhiva("Nu pot crea " + folder.string() + ".");
  }
  for (const auto& intrare : fs::directory_iterator(folder, ec)) {
    std::error_code ecFisier;
    fs::remove_all(intrare.path(), ecFisier);
    if (ecFisier) {
      throw EroareArhiva("Nu pot sterge " + intrare.path().string() + ": " + db::systemReason(ecFisier));
    }
  }
}

}  // namespace

void SalveazaDate(const fs::path& dataDir, const fs::path& folderTemp, const fs::path& tinta,
                  const ProgresArhiva& progres) {
  std::vector<fs::path> fisiere = FisiereDeDate(dataDir);
  FolderDeLucru copie(folderTemp, "SaveRA");
  if (fisiere.empty() || copie.Cale().empty()) throw EroareArhiva("Nu pot scrie pe harddisk!!");
  std::vector<fs::path> tabele, altele;
  for (const fs::path& fisier : fisiere) (esteTabel(fisier) ? tabele : altele).push_back(fisier);
  std::vector<fs::path> tabeleCopiate;
  try {
    tabeleCopiate = db::copyCommittedTables(tabele, copie.Cale());
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
  for (const fs::path& fisier : altele) CopiazaDacaExista(fisier, copie.Cale() / fisier.filename());
  for (const fs::path& tabel : tabeleCopiate) StergeIndexMDX(tabel);
  // The index files were deleted beside their copied tables, and a file emptied meanwhile has
  // nothing to keep: pack what is there with at least one byte.
  std::vector<fs::path> deImpachetat = ListaFisiere(copie.Cale());
  if (deImpachetat.empty()) throw EroareArhiva("Nu pot scrie pe harddisk!!");
  ImpacheteazaFisiere(deImpachetat, tinta, progres);
}

fs::path TintaSalvareAutomata(const fs::path& folder, const std::string& ziua) {
  for (int n = 0;; ++n) {
    fs::path candidat = folder / (ziua + "_" + std::to_string(n) + ".za4");
    std::error_code ec;
    if (!fs::exists(candidat, ec)) return candidat;
  }
}

fs::path FolderDataBAK(const fs::path& progDir) { return progDir / "DataBAK"; }

void RestaureazaDate(const fs::path& arhiva, const fs::path& dataDir, const fs::path& progDir,
                     const fs::path& folderTemp, const ProgresArhiva& progres) {
  FolderDeLucru despachetat(folderTemp, "GMT");
  if (despachetat.Cale().empty()) throw EroareArhiva("Nu pot scrie pe harddisk!");
  DespacheteazaArhiva(arhiva, despachetat.Cale(), progres);
  std::vector<fs::path> restaurate = ListaFisiere(despachetat.Cale());
  if (restaurate.empty()) throw EroareArhiva("Arhiva nu contine nici un fisier.");

  fs::path dataBak = FolderDataBAK(progDir);
  golesteFolder(dataBak);
  InlocuireDate inlocuire(dataDir, dataBak);
  for (const fs::path& fisier : ListaFisiere(dataDir)) inlocuire.MutaInBAK(fisier);
  for (const fs::path& fisier : restaurate) inlocuire.CopiazaInDate(fisier);
  inlocuire.Termina();
}

}  // namespace zav::shell
