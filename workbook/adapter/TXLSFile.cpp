// The file object's roads to and from storage: connecting, opening (a file, a stream, a
// template of the adapter's store, the empty workbook), saving in each format of the adapter,
// and the sheets of the workbook.

#include "TXLSFile.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "DelimitedText.h"
#include "EmptyWorkbook.h"
#include "TXLSAdapter.h"
#include "WorkSheet.h"
#include "WorkbookFile.h"
#include "XlsArguments.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace fs = std::filesystem;

namespace {

// The name is built once, on the first call, and kept in a function-local static for later calls.
const std::u16string& WorkbookStreamName() {
  static const std::u16string name = Utf8ToWide(MessageText(XlsMessage::WorkbookStreamName));
  return name;
}

// Strips only spaces, not tabs; an empty or all-space name gives an empty string, e.g. "  a.xls "
// gives first 2, last 6, so substr(2, 5) is "a.xls".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name's bytes are read as UTF-8, so a non-ASCII name becomes the same path on every platform.
fs::path PathOf(const std::string& fileName) { return fs::path(std::u8string(fileName.begin(), fileName.end())); }

// Writes the bytes beside the file and renames them over it, so that a failed write leaves the
// file as it was.
void WriteFileBeside(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  const fs::path target = PathOf(fileName);
  std::random_device random;
  // The temporary file sits in the target's own directory with a random number after ".tmp", so
  // the rename stays within that directory.
  const fs::path beside = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(random()));
  {
    // The inner scope closes the stream before the rename, so the bytes are written out and the
    // file is released.
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a failure to open or to write is caught; the partial temporary
    // file is removed before the error is raised.
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(beside, ignored);
      RaiseXls(XlsMessage::CantWriteFile, {fileName});
    }
  }
  std::error_code error;
  fs::rename(beside, target, error);
  // If the rename fails, the temporary file is removed and the target keeps its old contents.
  if (error) {
    fs::remove(beside, error);
    RaiseXls(XlsMessage::CantWriteFile, {fileName});
  }
}

char Delimiter(TExcelSaveFormatNative format) {
  // Only the three delimited formats map to a character, so callers must handle snXLS before
  // calling this.
  switch (format) {
    case TExcelSaveFormatNative::snCSVComma: return ',';
    case TExcelSaveFormatNative::snCSVSemiColon: return ';';
    case TExcelSaveFormatNative::snTabDelimited: return '\t';
    default: RaiseXls(XlsMessage::LogicalError);
  }
}

}  // namespace

// The adapter may be null; the overwrite flag is a copy, so later changes on the adapter do not
// reach this object.
TXLSFile::TXLSFile(TXLSAdapter* adapter, bool allowOverwritingFiles)
    : adapter_(adapter), allowOverwritingFiles_(allowOverwritingFiles) {}

TXLSFile::~TXLSFile() = default;

TWorkbook& TXLSFile::Book() const {
  // Every workbook operation goes through here, so a call before Connect or after Disconnect
  // raises NoOpenFile.
  if (!workbook_) RaiseXls(XlsMessage::NoOpenFile);
  return *workbook_;
}

int TXLSFile::Row0(int row) {
  // The subtraction is done in long long so that even INT_MIN cannot overflow; e.g. row 0 checks
  // -1 and raises.
  CheckRow(static_cast<long long>(row) - 1);
  return row - 1;
}

int TXLSFile::Col0(int col) {
  CheckColumn(static_cast<long long>(col) - 1);
  return col - 1;
}

int TXLSFile::RangeCol0(int col) const {
  // E.g. col 2 with rangeFirstCol_ 3 gives engine column 5, which is checked before it is
  // returned.
  CheckColumn(static_cast<long long>(col) + rangeFirstCol_);
  return col + rangeFirstCol_;
}

void TXLSFile::CheckCellFormat(int xf) const {
  // -1 means no format and is not checked; any other value must lie in 0..XF count - 1.
  if (xf >= 0) CheckProperty(xf, "CellFormat", 0, Book().Globals().XF().Count() - 1);
}

TWorkSheet* TXLSFile::Ws() const { return Book().WorkSheet(Sheet0()); }

TSheet* TXLSFile::AnySheet() const {
  TWorkbook& book = Book();
  // activeSheet_ is set without a check, so an out-of-range number gives null here.
  return Sheet0() >= 0 && Sheet0() < book.SheetCount() ? &book.Sheet(Sheet0()) : nullptr;
}

TSheet* TXLSFile::FirstWorkSheet() const {
  TWorkbook& book = Book();
  for (int i = 0; i < book.SheetCount(); ++i)
    if (book.IsWorkSheet(i)) return &book.Sheet(i);
  return nullptr;
}

// ---- Connecting, opening, closing ----

void TXLSFile::Connect() { workbook_ = std::make_unique<TWorkbook>(); }

void TXLSFile::Disconnect() {
  workbook_.reset();
  rowPictures_.Clear();
}

void TXLSFile::OpenFile(const std::string& fileName) { OpenFrom(fileName, nullptr); }

void TXLSFile::OpenStream(TXlsStream& stream) { OpenFrom({}, &stream); }

void TXLSFile::OpenFrom(const std::string& fileName, TXlsStream* stream) {
  // Book() comes first, so a workbook must be connected before anything is opened.
  TWorkbook& book = Book();
  // State from the previous file is dropped first, so a failed load leaves no stale pointers.
  keptStorages_ = nullptr;
  ownStorages_.reset();
  rowPictures_.Clear();
  try {
    // The template store serves file opens only; its storages stay owned by the store, while the
    // other branch owns its own.
    if (adapter_ && adapter_->TemplateStore() && !stream) {
      keptStorages_ = &adapter_->TemplateStore()->GetStorages(fileName);
      TXlsMemoryStream& workbookStream = keptStorages_->GetStream(WorkbookStreamName());
      // The store keeps this stream between opens, so it is rewound before each load.
      workbookStream.Seek(0);
      book.LoadFromStream(workbookStream);
    } else {
      ownStorages_ = std::make_unique<TXlsStorageList>();
      if (stream) LoadWorkbookStream(*stream, book, *ownStorages_);
      else LoadWorkbookFile(SearchPathXls(Trimmed(fileName)), book, *ownStorages_);
      keptStorages_ = ownStorages_.get();
    }
  } catch (...) {
    // A workbook that failed to open is not kept half-loaded.
    workbook_ = std::make_unique<TWorkbook>();
    keptStorages_ = nullptr;
    ownStorages_.reset();
    throw;
  }
  // The engine's 0-based active sheet becomes the 1-based number that Sheet0 uses.
  activeSheet_ = book.ActiveSheet() + 1;
}

void TXLSFile::NewFile(int sheetCount) {
  // The stream is non-null, so the template store is bypassed; with sheetCount 3, two more sheets
  // are inserted, and a count of 1 or less leaves the resource's sheets as they are.
  TXlsMemoryStream empty(XlsResource("XLSEMPTYSHEET"));
  OpenStream(empty);
  if (sheetCount > 1) Book().InsertSheets(-1, 1, sheetCount - 1);
}

void TXLSFile::CloseFile() {}

// ---- Saving ----

void TXLSFile::Save(bool, const std::string& fileName, TXlsStream* target, const XlsSaveStreamEvent& onStream,
                    const XlsSaveNameEvent& onFileName) {
  // Called only for its check: no open workbook raises before any output is touched.
  Book();
  const TExcelSaveFormatNativeSet formats =
      adapter_ ? adapter_->SaveFormat : SaveFormatBit(TExcelSaveFormatNative::snXLS);
  // Fixed order: XLS, then comma, semicolon, tab; with a target stream, each selected format is
  // written to that same stream in turn.
  for (TExcelSaveFormatNative format :
       {TExcelSaveFormatNative::snXLS, TExcelSaveFormatNative::snCSVComma, TExcelSaveFormatNative::snCSVSemiColon,
        TExcelSaveFormatNative::snTabDelimited}) {
    if (formats & SaveFormatBit(format)) SaveFormat(format, fileName, target, onStream, onFileName);
  }
}

void TXLSFile::SaveFormat(TExcelSaveFormatNative format, const std::string& fileName, TXlsStream* target,
                          const XlsSaveStreamEvent& onStream, const XlsSaveNameEvent& onFileName) {
  TXlsStream* output = target;
  // Destination per format: the given stream, else the handler's stream, else a file whose name
  // the other handler may change.
  if (!output && onStream) output = onStream(*this, format);
  std::string name = fileName;
  if (!output) {
    if (onFileName) onFileName(*this, format, name);
    std::error_code error;
    // The existence check covers file output only; an error while checking counts as no file.
    if (!allowOverwritingFiles_ && fs::exists(PathOf(name), error)) RaiseXls(XlsMessage::CantWriteFile, {name});
  }
  const TXlsStorageList noStorages;
  const TXlsStorageList& kept = keptStorages_ ? *keptStorages_ : noStorages;
  if (format == TExcelSaveFormatNative::snXLS) {
    if (output) SaveWorkbookStream(Book(), kept, *output);
    else SaveWorkbookFile(Book(), kept, name, true);
    return;
  }
  const char delimiter = Delimiter(format);
  if (output) {
    SaveAsTextDelimitedAll(*output, *this, delimiter);
    return;
  }
  // Delimited text is built in memory first, so a failure while rendering leaves the existing file
  // untouched.
  TXlsMemoryStream text;
  SaveAsTextDelimitedAll(text, *this, delimiter);
  WriteFileBeside(name, text.Bytes());
}

// ---- Sheets of the workbook ----

int TXLSFile::GetActiveSheet() { return activeSheet_; }

// Changes only the number that Sheet0 uses; SelectSheet changes only the engine's active sheet.
void TXLSFile::SetActiveSheet(int sheet) { activeSheet_ = sheet; }

int TXLSFile::SheetCount() { return Book().Globals().SheetCount(); }

void TXLSFile::SelectSheet(int sheet) {
  TWorkbook& book = Book();
  // Valid sheets are 1..count; the message carries the number and both bounds.
  if (sheet < 1 || sheet > book.SheetCount())
    RaiseXls(XlsMessage::InvalidSheetNumber, {static_cast<long long>(sheet), 1LL, static_cast<long long>(book.SheetCount())});
  book.SetActiveSheet(sheet - 1);
  // The cached row pictures belong to the previously active sheet.
  rowPictures_.Clear();
}

bool TXLSFile::IsWorksheet(int sheet) { return Book().IsWorkSheet(sheet - 1); }

void TXLSFile::InsertSheets(int copyFrom, int before, int count) { Book().InsertSheets(copyFrom - 1, before - 1, count); }

void TXLSFile::ClearSheet() {
  // Only a worksheet is cleared; SelectSheet then sets the engine's active sheet to activeSheet_.
  if (TWorkSheet* sheet = Ws()) {
    // Emptied, the sheet still has the records a save needs.
    LoadEmptyWorksheet(*sheet);
    rowPictures_.Clear();
    SelectSheet(activeSheet_);
  }
}

void TXLSFile::DeleteSheets(int count) {
  TWorkbook& book = Book();
  // At least one sheet must remain: with 3 sheets, deleting 3 raises; deleting 2 from sheet 2
  // leaves one, and since Sheet0() 1 is then not below 1, activeSheet_ becomes 1.
  if (count >= book.SheetCount()) RaiseXls(XlsMessage::NoVisibleSheets);
  book.DeleteSheets(Sheet0(), count);
  // The sheet that followed the deleted ones becomes active, or the last one.
  if (book.SheetCount() <= Sheet0()) activeSheet_ = book.SheetCount();
  // Syncs the engine's active sheet with the adjusted number.
  SelectSheet(activeSheet_);
}

// ---- Rows and columns ----

namespace {

// Rows or columns of the interface for an insertion, each within 1..last, else the insertion's
// own message; the engine checks how they fit together.
void CheckInsertPlaces(std::initializer_list<int> places, int last, int count) {
  // last is the highest 1-based place; a zero count passes and a negative one raises.
  for (const int place : places)
    if (place < 1 || place > last) RaiseXls(XlsMessage::InvalidInsertAndCopyRowsArguments);
  if (count < 0) RaiseXls(XlsMessage::InvalidInsertAndCopyRowsArguments);
}

// A count of rows or columns to delete from a place: at most to the end of the sheet.
int DeletedCount(int place0, int count, int last0) { return count < 0 ? count : std::min(count, last0 + 1 - place0); }

}  // namespace

void TXLSFile::InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, bool onlyFormulas) {
  CheckInsertPlaces({firstRow, lastRow, destRow}, kMaxRow + 1, count);
  // The four zeros are the unused column arguments; InsertAndCopyCols passes zeros for the row
  // arguments instead.
  Book().InsertAndCopyRows(Sheet0(), firstRow - 1, lastRow - 1, destRow - 1, count, 0, 0, 0, 0, onlyFormulas);
  rowPictures_.Clear();
}

void TXLSFile::InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, bool onlyFormulas) {
  CheckInsertPlaces({firstCol, lastCol, destCol}, kMaxColumn + 1, count);
  Book().InsertAndCopyRows(Sheet0(), 0, 0, 0, 0, firstCol - 1, lastCol - 1, destCol - 1, count, onlyFormulas);
  rowPictures_.Clear();
}

void TXLSFile::DeleteRows(int row, int count) {
  // Row0 raises before anything changes.
  const int row0 = Row0(row);
  // The count is cut at the sheet's end, e.g. row0 65530 with 10 rows and kMaxRow 65535 deletes 6;
  // a negative count goes to the engine unchanged.
  Book().DeleteRowsAndCols(Sheet0(), row0, DeletedCount(row0, count, kMaxRow), 0, 0);
  rowPictures_.Clear();
}

void TXLSFile::DeleteCols(int col, int count) {
  const int col0 = Col0(col);
  Book().DeleteRowsAndCols(Sheet0(), 0, 0, col0, DeletedCount(col0, count, kMaxColumn));
  rowPictures_.Clear();
}

}  // namespace zav::xls
