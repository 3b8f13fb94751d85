#pragma once
// The holder of the workbook a report is written into: it opens the template, and when the
// report is done saves it under a fresh name in the user's temporary folder, closes it and opens
// it with the program associated with .xls files.

#include <filesystem>
#include <functional>
#include <string>

#include "XlsImport.h"

namespace zav::os {
class ILauncher;
}

namespace zav::shell {

class TExportXLSModel {
 public:
  TExportXLSModel(xls::TExcelAdapter& adapter, os::ILauncher& launcher);

  /// Opens the template and selects its first sheet; false when the file does not exist. A
  /// template the workbook engine refuses raises MesajSablonNedeschis with the engine's text.
  bool Deschide(const std::filesystem::path& cale);
  /// The first line of the failure of a template that cannot be opened.
  static std::string MesajSablonNedeschis(const std::filesystem::path& sablon);
  /// Writes into the open workbook; a failure of the workbook engine raises, in Romanian, that the
  /// acts cannot be written, with the engine's text.
  void Scrie(const std::function<void(xls::TXlsImport&)>& scriere);
  /// Saves the report as the first free "Rap<n>.xls" of `folder`, closes it and opens it (the
  /// associated program starts in `progDir`). Without a free name the workbook is closed and
  /// the failure raised: nothing was saved. The temporary files that killed saves of reports
  /// left in the folder are removed first.
  void Finalizeaza(const std::filesystem::path& folder, const std::filesystem::path& progDir);
  /// Closes the workbook without saving it.
  void Inchide();

  /// The first of Rap0.xls .. Rap100.xls in the folder that does not exist, or that is not open
  /// in an office program and can be deleted; empty when none.
  static std::filesystem::path NumeRaport(const std::filesystem::path& folder);

  xls::TXlsImport XCell;
  bool Deschis() const { return deschis_; }
  /// The report saved last; empty before.
  const std::filesystem::path& FisierRaport() const { return fisierRaport_; }

 private:
  void Salveaza(const std::filesystem::path& nume);

  os::ILauncher& launcher_;
  bool deschis_ = false;
  std::filesystem::path fisierRaport_;
};

}  // namespace zav::shell
