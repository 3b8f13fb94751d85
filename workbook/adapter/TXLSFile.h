#pragma once
// The workbook interface for BIFF8 files: every operation in 1-based sheets, rows and columns,
// turned into 0-based work on the workbook and its active sheet. It opens a file, a stream, a
// template from the adapter's store or the engine's empty workbook, saves as XLS or delimited
// text, and copies to and pastes from the clipboard.

#include <memory>
#include <string>

#include "ExcelFile.h"
#include "Workbook.h"
#include "XlsStorageList.h"

namespace zav::xls {

class TXLSAdapter;
class TWorkSheet;

class TXLSFile : public TExcelFile {
 public:
  /// A file object of the adapter (which may be null: then saves write XLS only, and the
  /// clipboard is not reached).
  TXLSFile(TXLSAdapter* adapter, bool allowOverwritingFiles);
  ~TXLSFile() override;
  TXLSFile(const TXLSFile&) = delete;
  TXLSFile& operator=(const TXLSFile&) = delete;

  /// The workbook while connected.
  TWorkbook* Workbook() const { return workbook_.get(); }

  // Both forms of these are overridden; the declarations keep either from hiding the other in
  // classes that derive from this one.
  using TExcelFile::GetPicture;
  using TExcelFile::SetCellString;

  // Cells.
  XlsVariant GetCellValue(int row, int col) override;
  void SetCellValue(int row, int col, const XlsVariant& value) override;
  TXlsCellValue GetCellValueX(int row, int col) override;
  void SetCellValueX(int row, int col, const TXlsCellValue& value) override;
  std::u16string GetCellFormula(int row, int col) override;
  void SetCellFormula(int row, int col, const std::u16string& formula) override;

  // Comments and pictures of a row.
  int CommentsCount(int row) override;
  std::u16string GetCommentText(int row, int index) override;
  int GetCommentColumn(int row, int index) override;
  std::u16string GetPicture(int row, int index) override;
  int PicturesCount(int row) override;

  // Named ranges.
  int NamedRangeCount() override;
  std::u16string GetRangeName(int index) override;
  int GetRangeR1(int index) override;
  int GetRangeC1(int index) override;
  int GetRangeR2(int index) override;
  int GetRangeC2(int index) override;
  void SetRangeR1(int index, int value) override;
  void SetRangeC1(int index, int value) override;
  void SetRangeR2(int index, int value) override;
  void SetRangeC2(int index, int value) override;
  int GetRangeSheet(int index) override;

  // Sheets.
  int GetActiveSheet() override;
  void SetActiveSheet(int sheet) override;
  std::u16string GetActiveSheetName() override;
  void SetActiveSheetName(const std::u16string& name) override;
  std::u16string GetActiveSheetCodeName() override;
  void SetActiveSheetCodeName(const std::u16string& name) override;
  XlsSheetVisible GetActiveSheetVisible() override;
  void SetActiveSheetVisible(XlsSheetVisible visible) override;

  // Column widths, row heights, hidden rows and columns.
  int GetColumnWidth(int col) override;
  void SetColumnWidth(int col, int width) override;
  int GetRowHeight(int row) override;
  void SetRowHeight(int row, int height) override;
  bool GetRowHidden(int row) override;
  void SetRowHidden(int row, bool hidden) override;
  bool GetColumnHidden(int col) override;
  void SetColumnHidden(int col, bool hidden) override;
  int DefaultColWidth() override;
  int DefaultRowHeight() override;
  bool GetAutoRowHeight(int row) override;
  void SetAutoRowHeight(int row, bool automatic) override;

  // Formats of columns, rows and cells (XF indexes).
  int GetColumnFormat(int col) override;
  void SetColumnFormat(int col, int xf) override;
  int GetRowFormat(int row) override;
  void SetRowFormat(int row, int xf) override;
  int GetCellFormat(int row, int col) override;
  void SetCellFormat(int row, int col, int xf) override;
  uint32_t GetColorPalette(int index) override;
  void SetColorPalette(int index, uint32_t color) override;
  TXlsFont GetFontList(int index) override;
  void SetFontList(int index, const TXlsFont& font) override;
  TXlsFormat GetFormatList(int index) override;
  void SetFormatList(int index, const TXlsFormat& format) override;

  // Page header and footer, window and print options.
  std::u16string GetPageHeader() override;
  void SetPageHeader(const std::u16string& text) override;
  std::u16string GetPageFooter() override;
  void SetPageFooter(const std::u16string& text) override;
  bool GetShowGridLines() override;
  void SetShowGridLines(bool show) override;
  bool GetShowGridHeaders() override;
  void SetShowGridHeaders(bool show) override;
  bool GetPrintGridLines() override;
  void SetPrintGridLines(bool print) override;
  int GetSheetZoom() override;
  void SetSheetZoom(int zoom) override;

  // Page setup; scale, copies, paper size and resolutions take 0..65,535.
  double GetMargin(int side) override;
  void SetMargin(int side, double inches) override;
  int GetPrintNumberOfHorizontalPages() override;
  void SetPrintNumberOfHorizontalPages(int pages) override;
  int GetPrintNumberOfVerticalPages() override;
  void SetPrintNumberOfVerticalPages(int pages) override;
  int GetPrintScale() override;
  void SetPrintScale(int scale) override;
  XlsPrintOptions GetPrintOptions() override;
  void SetPrintOptions(XlsPrintOptions options) override;
  bool GetPrintToFit() override;
  void SetPrintToFit(bool fit) override;
  int GetPrintCopies() override;
  void SetPrintCopies(int copies) override;
  std::vector<uint8_t> GetPrinterDriverSettings() override;
  void SetPrinterDriverSettings(const std::vector<uint8_t>& settings) override;
  int GetPrintPaperSize() override;
  void SetPrintPaperSize(int size) override;
  int GetPrintXResolution() override;
  void SetPrintXResolution(int resolution) override;
  int GetPrintYResolution() override;
  void SetPrintYResolution(int resolution) override;

  // Merged cells.
  TXlsRange CellMergedBounds(int row, int col) override;
  TXlsRange CellMergedList(int index) override;

  // Workbook options.
  bool GetOptions1904Dates() override;
  void SetOptions1904Dates(bool on) override;
  bool GetOptionsR1C1() override;
  void SetOptionsR1C1(bool on) override;
  bool GetOptionsSaveExternalLinkValues() override;
  void SetOptionsSaveExternalLinkValues(bool on) override;
  bool GetOptionsPrecisionAsDisplayed() override;
  void SetOptionsPrecisionAsDisplayed(bool on) override;
  bool GetOutlineSummaryColsRightOfDetail() override;
  void SetOutlineSummaryColsRightOfDetail(bool on) override;
  bool GetOutlineSummaryRowsBelowDetail() override;
  void SetOutlineSummaryRowsBelowDetail(bool on) override;
  bool GetOutlineAutomaticStyles() override;
  void SetOutlineAutomaticStyles(bool on) override;

  // Opening, creating and closing.
  void Connect() override;
  void Disconnect() override;
  void OpenFile(const std::string& fileName) override;
  void NewFile(int sheetCount) override;
  void OpenStream(TXlsStream& stream) override;
  void CloseFile() override;

  // Sheets of the workbook.
  void InsertSheets(int copyFrom, int before, int count) override;
  void ClearSheet() override;
  void DeleteSheets(int count) override;
  int SheetCount() override;
  void SelectSheet(int sheet) override;
  void DeleteMarkedRows(const std::u16string& mark) override;
  void MakePageBreaks(const std::u16string& mark) override;

  // Page breaks.
  bool HasHPageBreak(int row) override;
  bool HasVPageBreak(int col) override;
  void DeleteHPageBreak(int row) override;
  void DeleteVPageBreak(int col) override;
  void InsertHPageBreak(int row) override;
  void InsertVPageBreak(int col) override;

  /// Writes every format of the adapter's SaveFormat, in order: to the target stream, or the
  /// stream the handler gives, or the file (named again by its handler). A file is written
  /// beside its name and renamed over it; without AllowOverwritingFiles an existing file is
  /// refused with "Can't write to file "%s". Check it is not in use by another user".
  void Save(bool flag, const std::string& fileName, TXlsStream* target, const XlsSaveStreamEvent& onStream,
            const XlsSaveNameEvent& onFileName) override;

  // Rows and columns.
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, bool onlyFormulas) override;
  void InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, bool onlyFormulas) override;
  void DeleteRows(int row, int count) override;
  void DeleteCols(int col, int count) override;
  void RefreshPictures() override;
  void AddNamedRange(const std::u16string& name, int sheet, const TXlsRange& range) override;

  // Pictures.
  std::vector<uint8_t> GetPicture(int row, int index, XlsImageType& type, TXlsImageAnchor& anchor) override;
  TXlsImageProperties GetImageProperties(int row, int index) override;
  TXlsImageAnchor GetPictureAnchor(int row, int index) override;
  void SetPictureAnchor(int row, int index, const TXlsImageAnchor& anchor) override;
  void DeleteImage(int row, int index) override;
  void ClearImage(int row, int index) override;
  void AddImage(const std::vector<uint8_t>& data, XlsImageType type, const TXlsImageProperties& properties) override;

  // Comments.
  void SetCommentByIndex(int row, int index, const std::u16string& text) override;
  void SetComment(int row, int col, const std::u16string& text) override;
  std::u16string GetComment(int row, int col) override;
  int RangeColumnCount() override;
  XlsVariant GetCellValue0(int row, int col) override;
  TXlsCellValue GetCellValueX0(int row, int col) override;
  TXlsCellValue GetCellValueRich0(int row, int col, std::vector<TXlsRichRun>& runs) override;
  void SetCellValue0(int row, int col, const XlsVariant& value) override;
  void SetCellValueX0(int row, int col, const TXlsCellValue& value) override;
  void SetCellValueRich0(int row, int col, const TXlsCellValue& value, const std::vector<TXlsRichRun>& runs) override;
  XlsVariant GetCellValueAlias0(int row, int col) override;
  void SetCellValueAlias0(int row, int col, const XlsVariant& value) override;
  void SetCellString(int row, int col, const std::u16string& text) override;
  void SetCellString(int row, int col, const std::u16string& text, const std::u16string& dateFormat) override;
  int MaxRow() override;
  int MaxCol() override;
  bool IsEmptyRow(int row) override;
  void SetCellFormulaWithResult(int row, int col, const std::u16string& formula, const XlsVariant& result) override;

  // Columns of a row.
  int ColByIndex(int row, int index) override;
  int ColCountInRow(int row) override;
  int ColIndexInRow(int row, int col) override;
  void SelectNamedRangeColumns(int index) override;
  int FirstRangeColumn() override;
  bool IsWorksheet(int sheet) override;
  std::vector<uint8_t> GetUsedPaletteColors() override;
  int FontListCount() override;
  int FormatListCount() override;
  int AddFormat(const TXlsFormat& format) override;
  int AddFont(const TXlsFont& font) override;
  void MergeCells(int firstRow, int firstCol, int lastRow, int lastCol) override;
  void UnMergeCells(int firstRow, int firstCol, int lastRow, int lastCol) override;
  int CellMergedListCount() override;
  void CopyUsedRangeToClipboard() override;
  void CopyToClipboard(const TXlsRange& range) override;
  void PasteFromClipboard(int row, int col) override;

  // Hyperlinks.
  int HyperLinkCount() override;
  void SetHyperLink(int index, const TXlsHyperLink& link) override;
  TXlsHyperLink GetHyperLink(int index) override;
  TXlsRange GetHyperLinkCellRange(int index) override;
  void SetHyperLinkCellRange(int index, const TXlsRange& range) override;
  void AddHyperLink(const TXlsHyperLink& link, const TXlsRange& range) override;
  void DeleteHyperLink(int index) override;

  // Outlines and panes.
  int GetRowOutlineLevel(int row) override;
  void SetRowOutlineLevel(int firstRow, int lastRow, int level) override;
  int GetColOutlineLevel(int col) override;
  void SetColOutlineLevel(int firstCol, int lastCol, int level) override;
  void FreezePanes(int row, int col) override;
  void GetFrozenPanes(int& row, int& col) override;
  void GetSplitWindow(int& xOffset, int& yOffset) override;
  void SplitWindow(int xOffset, int yOffset) override;

 private:
  TWorkbook& Book() const;
  /// A row or column of the interface (1-based) as the engine's (0-based), checked: rows
  /// outside 1..65,536 raise "Invalid Row (%d)" and columns outside 1..256 "Invalid Column (%d)"
  /// with the 0-based number, before anything changes.
  static int Row0(int row);
  static int Col0(int col);
  /// A column of the 0-based cell operations moved by the remembered range's first column,
  /// checked the same way.
  int RangeCol0(int col) const;
  /// The XF of a cell value: -1 (none) or an XF of the workbook, else the range message.
  void CheckCellFormat(int xf) const;
  /// The active sheet, 0-based.
  int Sheet0() const { return activeSheet_ - 1; }
  /// The active sheet when it is a worksheet, else null.
  TWorkSheet* Ws() const;
  /// The active sheet of any kind, or null when there is none.
  TSheet* AnySheet() const;
  TSheet* FirstWorkSheet() const;
  void OpenFrom(const std::string& fileName, TXlsStream* stream);
  void SaveFormat(TExcelSaveFormatNative format, const std::string& fileName, TXlsStream* target,
                  const XlsSaveStreamEvent& onStream, const XlsSaveNameEvent& onFileName);
  TXlsFormat FormatOfCell(int row0, int col0);
  void ApplyCellText(int row, int col, const std::u16string& text, const std::u16string* dateFormat);
  std::vector<int> PicturesOfRow(int row);
  class TEscherContainer* PictureShape(int row, int index);

  TXLSAdapter* adapter_;
  int activeSheet_ = 1;
  std::unique_ptr<TWorkbook> workbook_;
  TXlsStorageList* keptStorages_ = nullptr;
  std::unique_ptr<TXlsStorageList> ownStorages_;
  int rangeFirstCol_ = 0;
  int rangeLastCol_ = 0;
  bool allowOverwritingFiles_;
  TRowComments rowPictures_;
};

}  // namespace zav::xls
