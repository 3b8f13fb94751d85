/*
 * Makes file objects bound to this adapter, each taking AllowOverwritingFiles as it stands when
 * made, and owns a TXlsQtClipboard until SetClipboard replaces it.
 */
#include "TXLSAdapter.h"

#include "TXLSFile.h"
#include "XlsQtClipboard.h"

namespace zav::xls {

TXLSAdapter::TXLSAdapter() : clipboard_(std::make_unique<TXlsQtClipboard>()) {}

TXLSAdapter::~TXLSAdapter() = default;

std::unique_ptr<TExcelFile> TXLSAdapter::GetWorkbook() {
  return std::make_unique<TXLSFile>(this, AllowOverwritingFiles);
}

void TXLSAdapter::Notification(const TXlsBaseTemplateStore* removed) {
  if (removed && removed == templateStore_) templateStore_ = nullptr;
}

}  // namespace zav::xls
