#include "TExportXLSModel.h"

#include <QString>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "FileOps.h"
#include "Launcher.h"
#include "SalvariNeterminate.h"
#include "XlsStream.h"

namespace zav::shell {

namespace fs = std::filesystem;

TExportXLSModel::TExportXLSModel(xls::TExcelAdapter& adapter, os::ILauncher& launcher) : launcher_(launcher) {
  XCell.SetAdapter(&adapter);
}

namespace {

// A step of the workbook engine: its failure reaches the clerk as what failed, in Romanian, with
// the engine's own text below it.
template <class Pas>
void PasRegistru(std::string_view ceNuSeFace, Pas&& pas) {
  try {
    pas();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(ceNuSeFace) + "\r\n" + e.what());
  }
}

}  // namespace

bool TExportXLSModel::Deschide(const fs::path& cale) {
  deschis_ = false;
  std::error_code eroare;
  if (!fs::exists(cale, eroare)) return false;
  PasRegistru(MesajSablonNedeschis(cale), [&] {
    XCell.OpenFile(cale.string());
    XCell.SetActiveSheet(1);
  });
  deschis_ = true;
  return true;
}

std::string TExportXLSModel::MesajSablonNedeschis(const fs::path& sablon) {
  return "Modelul de raport Excel nu poate fi deschis:\r\n" + sablon.string();
}

void TExportXLSModel::Scrie(const std::function<void(xls::TXlsImport&)>& scriere) {
  PasRegistru("Actele nu pot fi scrise in modelul de raport.", [&] { scriere(XCell); });
}

namespace {

// A report still open in an office program: the program keeps its lock file beside it (a file
// open elsewhere can be deleted here, so deleting it says nothing).
bool DeschisInAltProgram(const fs::path& fisier) {
  std::error_code eroare;
  return fs::exists(fisier.parent_path() / (".~lock." + fisier.filename().string() + "#"), eroare);
}

}  // namespace

fs::path TExportXLSModel::NumeRaport(const fs::path& folder) {
  for (int n = 0; n <= 100; ++n) {
    const fs::path candidat = folder / ("Rap" + std::to_string(n) + ".xls");
    std::error_code eroare;
    if (!fs::exists(candidat, eroare)) return candidat;
    if (!DeschisInAltProgram(candidat) && fs::remove(candidat, eroare)) return candidat;
  }
  return {};
}

void TExportXLSModel::Finalizeaza(const fs::path& folder, const fs::path& progDir) {
  if (!deschis_) return;
  StergeSalvariNeterminate(folder, EsteNumeRaport);
  const fs::path nume = NumeRaport(folder);
  if (nume.empty()) {
    Inchide();
    throw std::runtime_error("Raportul nu poate fi salvat: fisierele Rap0.xls ... Rap100.xls din folderul " +
                             folder.string() + " sunt toate deschise in alte programe.\r\n"
                             "Inchideti rapoartele vechi si creati raportul din nou.");
  }
  PasRegistru("Raportul nu poate fi salvat in fisierul " + nume.string() + ".", [&] { Salveaza(nume); });
  Inchide();
  fisierRaport_ = nume;
  launcher_.open(QString::fromStdString(nume.string()), QString::fromStdString(progDir.string()));
}

// A report is a temporary export, opened at once: it is written beside its name and renamed over
// it, without waiting for the disk.
void TExportXLSModel::Salveaza(const fs::path& nume) {
  xls::TXlsMemoryStream octeti;
  XCell.Workbook()->Save(true, {}, &octeti, nullptr, nullptr);
  const std::vector<uint8_t>& scrisi = octeti.Bytes();
  os::writeFileAtomically(nume, std::string_view(reinterpret_cast<const char*>(scrisi.data()), scrisi.size()),
                          os::Durability::InMemory);
}

void TExportXLSModel::Inchide() {
  deschis_ = false;
  XCell.CloseFile();
}

}  // namespace zav::shell
