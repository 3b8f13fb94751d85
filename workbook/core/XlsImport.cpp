#include "XlsImport.h"

#include <algorithm>

#include "XlsMessages.h"

namespace zav::xls {

TExcelAdapter::~TExcelAdapter() {
  // Each linked component unlinks itself while it is told.
  while (!linked_.empty()) linked_.back()->Notification(this);
}

void TExcelAdapter::Link(TXlsImport* import) {
  if (std::find(linked_.begin(), linked_.end(), import) == linked_.end()) linked_.push_back(import);
}

void TExcelAdapter::Unlink(TXlsImport* import) { std::erase(linked_, import); }

TXlsImport::~TXlsImport() {
  SetAdapter(nullptr);
  try {
    CloseFile();
  } catch (...) {
    // A destructor cannot report a failure; the workbook object is freed regardless.
  }
}

void TXlsImport::SetAdapter(TExcelAdapter* adapter) {
  if (adapter_) adapter_->Unlink(this);
  adapter_ = adapter;
  if (adapter_) adapter_->Link(this);
}

void TXlsImport::Notification(const TExcelAdapter* removed) {
  if (removed && removed == adapter_) SetAdapter(nullptr);
}

TExcelFile& TXlsImport::Open() {
  if (!workbook_) RaiseXls(XlsMessage::NoOpenFile);
  return *workbook_;
}

void TXlsImport::OpenFile(const std::string& fileName) {
  if (!adapter_) RaiseXls(XlsMessage::NoAdapterLinked);
  CloseFile();
  workbook_ = adapter_->GetWorkbook();
  try {
    workbook_->Connect();
    workbook_->OpenFile(fileName);
  } catch (...) {
    // A workbook that failed to open is not kept half-loaded.
    std::unique_ptr<TExcelFile> failed = std::move(workbook_);
    try {
      failed->Disconnect();
    } catch (...) {
      // The open's failure is the one reported.
    }
    throw;
  }
  fileName_ = fileName;
  if (workbook_->GetActiveSheet() > workbook_->SheetCount()) workbook_->SelectSheet(1);
  else workbook_->SelectSheet(workbook_->GetActiveSheet());
}

void TXlsImport::SetActiveSheet(int sheet) {
  TExcelFile& workbook = Open();
  workbook.SetActiveSheet(sheet);
  workbook.SelectSheet(sheet);
}

void TXlsImport::InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count) {
  Open().InsertAndCopyRows(firstRow, lastRow, destRow, count, false);
}

void TXlsImport::SetCellValue(int row, int col, const XlsVariant& value) { Open().SetCellValue(row, col, value); }

void TXlsImport::DeleteRows(int row, int count) { Open().DeleteRows(row, count); }

void TXlsImport::Save(const std::string& fileName) {
  Open().Save(true, fileName, nullptr, nullptr, nullptr);
  fileName_ = fileName;
}

void TXlsImport::CloseFile() {
  fileName_.clear();
  if (!workbook_) return;
  // The workbook is freed even when closing it fails.
  std::unique_ptr<TExcelFile> workbook = std::move(workbook_);
  workbook->CloseFile();
  workbook->Disconnect();
}

}  // namespace zav::xls
