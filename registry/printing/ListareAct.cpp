// Printing an act: the document's path, generating it from the model, and the dossier list's
// two steps.

#include "ListareAct.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "CompletareModel.h"
#include "CuvinteCheieAct.h"
#include "DateAutoritate.h"
#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "DocxDocument.h"
#include "EroareRegistru.h"
#include "FileOps.h"
#include "Launcher.h"
#include "ModeleListare.h"
#include "OsError.h"
#include "ServiciiProgram.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

/// The data folder in its full form, without a trailing separator.
fs::path folderDate(const fs::path& dataDir) {
  fs::path folder = fs::absolute(dataDir).lexically_normal();
  return folder.has_filename() ? folder : folder.parent_path();
}

QString text(const fs::path& cale) { return QString::fromStdString(cale.string()); }

/// A fresh file name in the data folder for the generated document ("zav" + a unique part +
/// ".docx"); the file is removed at the end unless it was moved into place.
class FisierTemporar {
 public:
  explicit FisierTemporar(const fs::path& dataDir) {
    std::string model = (dataDir / "zavXXXXXX.docx").string();
    int fd = ::mkstemps(model.data(), 5);
    if (fd < 0) {
      throw os::OsError("Nu se poate crea un fisier temporar in " + dataDir.string() + ": " +
                        os::systemErrorText(errno));
    }
    ::close(fd);
    // The empty file only made the name unique: the document is written with the folder's usual
    // permissions, not those of a private temporary file.
    ::unlink(model.c_str());
    cale_ = model;
  }
  ~FisierTemporar() {
    std::error_code ignorat;  // a leftover temporary file is harmless; the failure is reported
    fs::remove(cale_, ignorat);
  }
  FisierTemporar(const FisierTemporar&) = delete;
  FisierTemporar& operator=(const FisierTemporar&) = delete;
  const fs::path& Cale() const { return cale_; }

 private:
  fs::path cale_;
};

}  // namespace

fs::path CaleDocumentListare(const fs::path& dataDir, const db::Query& act) {
  const fs::path folder = folderDate(dataDir);
  const std::string stocata = CaleDocxAct(act);
  if (Taie(stocata).empty()) {
    return folder / ("Act_" + depozit::TextId(act.fieldByName("IDACT").asFloat()) + "_" +
                     std::string(Taie(act.fieldByName("TIPACT").asString())) + ".docx");
  }
  fs::path document = CaleDocumentAct(folder, stocata);
  if (document.empty()) {
    throw EroareRegistru("Documentul actului trebuie salvat in directorul de date, in format DOCX.");
  }
  return document;
}

fs::path ListeazaAct(ServiciiProgram& servicii, const fs::path& dataDir, const fs::path& model,
                     const fs::path& cale, bool redeschide, const ListaCuvinteCheie& valori,
                     std::string_view tipAct, double idAct, double idDos,
                     os::ILauncher& launcher) {
  if (!EsteCodListabil(tipAct)) {
    throw EroareRegistru("Listarea acestui tip de act nu este implementata.");
  }
  if (!fs::exists(model)) throw EroareRegistru("Modelul nu exista:\r\n" + model.string());
  const fs::path folder = folderDate(dataDir);
  if (fs::absolute(cale).lexically_normal().parent_path() != folder) {
    throw EroareRegistru("Documentul trebuie salvat in directorul de date.");
  }
  FisierTemporar temporar(folder);
  docx::DocxDocument document = docx::DocxDocument::open(model);
  CompleteazaModel(document, valori);
  os::writeFileAtomically(temporar.Cale(), document.bytes());
  AsociazaDocx(servicii, folder, temporar.Cale(), cale, tipAct, idAct, idDos);
  if (redeschide) {
    try {
      launcher.open(text(cale), text(folder));
    } catch (const std::exception& e) {
      throw EroareRegistru("Documentul a fost salvat la:\r\n" + cale.string() +
                           "\r\nNu a putut fi deschis in Word: " + e.what());
    }
  }
  return cale;
}

ListareActCurenta::ListareActCurenta(ServiciiProgram& servicii, const fs::path& dataDir,
                                     const db::Query& act, os::ILauncher& launcher)
    : servicii_(servicii), launcher_(launcher), dataDir_(folderDate(dataDir)) {
  idDos_ = act.fieldByName("IDDOS").asFloat();
  idAct_ = act.fieldByName("IDACT").asFloat();
  tipAct_ = std::string(Taie(act.fieldByName("TIPACT").asString()));
  cale_ = CaleDocumentListare(dataDir_, act);
  if (fs::exists(cale_)) {
    try {
      launcher_.open(text(cale_), text(dataDir_));
    } catch (const std::exception&) {
      throw EroareRegistru("Documentul exista, dar nu a putut fi deschis in Word:\r\n" +
                           cale_.string());
    }
    redeschis_ = true;
    return;
  }
  if (!EsteCodListabil(tipAct_)) {
    throw EroareRegistru("Listarea acestui tip de act nu este implementata.");
  }
  model_ = ModelInFolder(dataDir_, tipAct_);
  CuvinteCheieListare(dataDir_, act, DateAutoritate::Citeste(servicii_), valori_);
}

fs::path ListareActCurenta::Listeaza() {
  if (redeschis_) return cale_;
  return ListeazaAct(servicii_, dataDir_, model_, cale_, true, valori_, tipAct_, idAct_, idDos_,
                     launcher_);
}

}  // namespace zav::registry
