#include "CreareRaport.h"

#include <stdexcept>

#include "ResurseProgram.h"
#include "RunFolders.h"
#include "TExportXLSModel.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

fs::path SablonRaport(const DefinitieRaport& raport, const fs::path& progDir) {
  const fs::path sablon = progDir / raport.sablon;
  os::ensureFolder(sablon.parent_path());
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
    const std::vector<RandRaport> randuri = RanduriRaport(mediu.dataDir, raport, criterii, mediu.unitate);
    model.Scrie([&](xls::TXlsImport& xls) {
      ScrieRaport(xls, raport, {mediu.unitate, mediu.judet, criterii.dela, criterii.pana}, randuri);
    });
    model.Finalizeaza(mediu.tempSistem, mediu.progDir);
  } catch (...) {
    model.Inchide();
    throw;
  }
}

}  // namespace zav::shell
