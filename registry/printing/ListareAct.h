#pragma once
// Printing an act: its document model is filled with the act's keywords, the result is kept as
// the act's own document in the data folder, its path is stored with the act, and it is opened
// for the operator. An act whose document exists already has it opened again, unchanged.

#include <filesystem>
#include <string>
#include <string_view>

#include "ListaCuvinteCheie.h"
#include "Query.h"

namespace zav::os {
class ILauncher;
}

namespace zav::registry {

class ServiciiProgram;

/// The document of the act row: the path stored with it, taken in the data folder, or
/// Act_<IDACT>_<TIPACT>.docx there when none is stored. Throws EroareRegistru when the stored
/// path names no .docx document.
std::filesystem::path CaleDocumentListare(const std::filesystem::path& dataDir,
                                          const db::Query& act);

/// Fills `model` with `valori` into a temporary file of the data folder, moves it to `cale`
/// (which must lie in the data folder) and stores that path with the act (AsociazaDocx); with
/// `redeschide`, opens it. Returns the document's path. A failure before the document is stored
/// leaves no file behind and the act unchanged; a failure to open a stored document says where
/// it was saved.
std::filesystem::path ListeazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                                  const std::filesystem::path& model,
                                  const std::filesystem::path& cale, bool redeschide,
                                  const ListaCuvinteCheie& valori, std::string_view tipAct,
                                  double idAct, double idDos, os::ILauncher& launcher);

/// Moves the generated file `temporar` to `cale` and stores the path in DOCX1/DOCX2 of the act,
/// under the data folder's write lock. A document already at `cale` is kept as
/// "<cale>.anterior" until the change is committed and put back when it fails; no file is ever
/// overwritten. A change-log line that cannot be written, or a previous copy that cannot be
/// removed, is a warning to the services: the document is stored.
void AsociazaDocx(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                  const std::filesystem::path& temporar, const std::filesystem::path& cale,
                  std::string_view tipAct, double idAct, double idDos);

/// Printing the current act of the dossier list, in two steps around the list, which closes its
/// act dataset while the act's row is written.
///
///   ListareActCurenta listare(servicii, dataDir, *acte, launcher);  // the row is read here
///   if (!listare.DocumentRedeschis()) {
///     // hourglass; disable and close the list's datasets
///     listare.Listeaza();
///     // always: reopen the datasets on the dossier, locate the act, enable, restore cursor
///   }
///
/// Failures of either step are shown with the title "Eroare la listarea actului".
class ListareActCurenta {
 public:
  /// Reads what printing needs from the act row the query stands on. When the act's document
  /// exists, opens it with the launcher and the printing is done. Otherwise writes the model
  /// into the data folder when it is missing and prepares the keywords (reading the dossier,
  /// its other acts and the authority's settings). Throws EroareRegistru for an act that cannot
  /// be printed, and on any failure to read.
  ListareActCurenta(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                    const db::Query& act, os::ILauncher& launcher);

  /// True when the act's document existed and was opened again: nothing is left to do.
  bool DocumentRedeschis() const { return redeschis_; }
  /// The act's document.
  const std::filesystem::path& Document() const { return cale_; }

  /// Generates the document, stores its path with the act and opens it (ListeazaAct). Call it
  /// once, after the list closed its act dataset. Returns the document's path.
  std::filesystem::path Listeaza();

 private:
  ServiciiProgram& servicii_;
  os::ILauncher& launcher_;
  std::filesystem::path dataDir_;
  std::filesystem::path cale_;
  std::filesystem::path model_;
  std::string tipAct_;
  double idAct_ = 0;
  double idDos_ = 0;
  bool redeschis_ = false;
  ListaCuvinteCheie valori_;
};

}  // namespace zav::registry
