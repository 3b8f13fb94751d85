#pragma once
// The component the reports call: open a template, choose a sheet, copy template rows, set
// cells, delete rows, save and close, through the workbook of the linked adapter.

#include <memory>
#include <string>

#include "ExcelFile.h"

namespace zav::xls {

class TXlsImport {
 public:
  TXlsImport() = default;
  TXlsImport(const TXlsImport&) = delete;
  TXlsImport& operator=(const TXlsImport&) = delete;
  ~TXlsImport();

  /// The adapter that makes the workbook (not owned; the adapter tells when it goes away).
  TExcelAdapter* Adapter() const { return adapter_; }
  void SetAdapter(TExcelAdapter* adapter);
  /// Called by an adapter that goes away: the link to it is dropped. An open workbook stays
  /// usable until it is closed.
  void Notification(const TExcelAdapter* removed);

  const std::string& FileName() const { return fileName_; }
  TExcelFile* Workbook() const { return workbook_.get(); }

  /// Closes any open workbook, then opens the file in a new one and selects its active sheet
  /// (sheet 1 when the stored one does not exist). A workbook that fails to open is freed.
  void OpenFile(const std::string& fileName);
  void SetActiveSheet(int sheet);
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count);
  void SetCellValue(int row, int col, const XlsVariant& value);
  void DeleteRows(int row, int count);
  void Save(const std::string& fileName);
  void CloseFile();

 private:
  TExcelFile& Open();

  std::string fileName_;
  std::unique_ptr<TExcelFile> workbook_;
  TExcelAdapter* adapter_ = nullptr;
};

}  // namespace zav::xls
