#pragma once
// The component that makes the engine's XLS file objects: it says which formats a save writes,
// where templates may come from instead of the disk, whether a save may replace a file, and
// which clipboard copies and pastes go through.

#include <memory>

#include "ExcelFile.h"
#include "XlsBaseTemplateStore.h"
#include "XlsClipboard.h"

namespace zav::xls {

class TXLSAdapter : public TExcelAdapter {
 public:
  /// Saves write XLS only; no template store; existing files are not replaced; the system
  /// clipboard.
  TXLSAdapter();
  ~TXLSAdapter() override;

  /// A new TXLSFile bound to this adapter, not yet connected.
  std::unique_ptr<TExcelFile> GetWorkbook() override;

  TExcelSaveFormatNativeSet SaveFormat = SaveFormatBit(TExcelSaveFormatNative::snXLS);
  bool AllowOverwritingFiles = false;

  TXlsBaseTemplateStore* TemplateStore() const { return templateStore_; }
  void SetTemplateStore(TXlsBaseTemplateStore* store) { templateStore_ = store; }
  /// Called when a template store goes away: the adapter forgets it.
  void Notification(const TXlsBaseTemplateStore* removed);

  IXlsClipboard& Clipboard() const { return *clipboard_; }
  /// Replaces the clipboard (tests give one of their own).
  void SetClipboard(std::unique_ptr<IXlsClipboard> clipboard) { clipboard_ = std::move(clipboard); }

 private:
  TXlsBaseTemplateStore* templateStore_ = nullptr;
  std::unique_ptr<IXlsClipboard> clipboard_;
};

}  // namespace zav::xls
