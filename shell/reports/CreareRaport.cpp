#include "CreareRaport.h"

#include <optional>
#include <stdexcept>

#include "ResurseProgram.h"
#include "RunFolders.h"
#include "SalvariNeterminate.h"
#include "ScriereRaport.h"
#include "TExportXLSModel.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

// Whether a file name is that of a report template.
bool EsteSablon(std::string_view nume) {
  for (const char* tip : {"AC", "CU"})
    if (fs::path(DefinitieRaportDupaTip(tip).sablon).filename() == nume) return true;
  return false;
}

fs::path SablonRaport(const DefinitieRaport& raport, const fs::path& progDir) {
  const fs::path sablon = progDir / raport.sablon;
  os::ensureFolder(sablon.parent_path());
  StergeSalvariNeterminate(sablon.parent_path(), EsteSablon);
  std::error_code eroare;
  if (!fs::exists(sablon, eroare)) registry::ResursaInFisier("MODEL", raport.resursa, sablon);
  return sablon;
}

}  // namespace

void CreeazaRaport(const DefinitieRaport& raport, const CriteriiRaport& criterii, const MediuRaport& mediu,
                   TExportXLSModel& model) {
  const fs::path sablon = SablonRaport(raport, mediu.progDir);
  os::ensureFolder(mediu.tempSistem, true);
  try {
    if (!model.Deschide(sablon)) throw std::runtime_error(TExportXLSModel::MesajSablonNedeschis(sablon));
    std::optional<ScriitorRaport> scriitor;
    model.Scrie([&](xls::TXlsImport& xls) {
      scriitor.emplace(xls, raport, AntetRaport{mediu.unitate, mediu.judet, criterii.dela, criterii.pana});
    });
    // The rows go into the workbook as soon as they are read, while their texts are fresh in
    // memory; a failure of the reading reaches the caller as it is, one of the workbook as the
    // model says.
    CitesteRanduriRaport(mediu.dataDir, raport, criterii, mediu.unitate, scriitor->Inaltime(),
                         [&](std::span<const RandRaport> randuri, std::span<const int> inaltimi) {
                           model.Scrie([&](xls::TXlsImport&) { scriitor->Adauga(randuri, inaltimi); });
                         });
    model.Scrie([&](xls::TXlsImport&) { scriitor->Incheie(); });
    model.Finalizeaza(mediu.tempSistem, mediu.progDir);
  } catch (...) {
    model.Inchide();
    throw;
  }
}

}  // namespace zav::shell
