/*
 * Gives TExcelFile a do-nothing implementation of the overridden operations, so a test derives
 * from it and overrides only the calls it wants to watch or answer. The class holds no fields and
 * keeps no state between calls. Every getter returns a value-initialised result: zero, false, an
 * empty string or vector, or a default-built struct. Every setter and action ignores its
 * arguments. Out-parameters are never written, so they keep whatever the caller put in them.
 * Operations it does not override, such as SetCellValueAlias1, stay with TExcelFile; the slots
 * test expects that one to reach an overridden SetCellValue0.
 */
#pragma once
// A workbook that does nothing: tests derive from it and record the operations they watch.

#include "ExcelFile.h"

namespace zav::xls::test {

// A derived test class overrides single methods; the remaining ones keep the behaviour below, so
// anything the code under test reads back is zero or empty unless the test overrides that getter
// too.
class TExcelFileStub : public TExcelFile {
 public:
  // The cell getters return an empty XlsVariant, a default TXlsCellValue or an empty formula,
  // whatever was set before.
  XlsVariant GetCellValue(int row, int col) override { return {}; }
  // Nothing is stored: SetCellValue(1, 1, 5.0) followed by GetCellValue(1, 1) still gives an empty
  // variant.
  void SetCellValue(int row, int col, const XlsVariant& value) override {}
  TXlsCellValue GetCellValueX(int row, int col) override { return {}; }
  void SetCellValueX(int row, int col, const TXlsCellValue& value) override {}
  std::u16string GetCellFormula(int row, int col) override { return {}; }
  void SetCellFormula(int row, int col, const std::u16string& formula) override {}
  // Every count returns 0, so code that loops from 0 to a count never calls the matching index
  // getters.
  int CommentsCount(int row) override { return {}; }
  std::u16string GetCommentText(int row, int index) override { return {}; }
  int GetCommentColumn(int row, int index) override { return {}; }
  std::u16string GetPicture(int row, int index) override { return {}; }
  int PicturesCount(int row) override { return {}; }
  int NamedRangeCount() override { return {}; }
  std::u16string GetRangeName(int index) override { return {}; }
  // Named range bounds all read 0, whatever the Set calls below were given.
  int GetRangeR1(int index) override { return {}; }
  int GetRangeC1(int index) override { return {}; }
  int GetRangeR2(int index) override { return {}; }
  int GetRangeC2(int index) override { return {}; }
  void SetRangeR1(int index, int value) override {}
  void SetRangeC1(int index, int value) override {}
  void SetRangeR2(int index, int value) override {}
  void SetRangeC2(int index, int value) override {}
  int GetRangeSheet(int index) override { return {}; }
  // With no state, SetActiveSheet(3) followed by GetActiveSheet() still gives 0, and the sheet
  // names read empty.
  int GetActiveSheet() override { return {}; }
  void SetActiveSheet(int sheet) override {}
  std::u16string GetActiveSheetName() override { return {}; }
  void SetActiveSheetName(const std::u16string& name) override {}
  std::u16string GetActiveSheetCodeName() override { return {}; }
  void SetActiveSheetCodeName(const std::u16string& name) override {}
  // XlsSheetVisible{} is the enumeration's zero value, whether or not a named enumerator holds it.
  XlsSheetVisible GetActiveSheetVisible() override { return {}; }
  void SetActiveSheetVisible(XlsSheetVisible visible) override {}
  // Widths, heights and the defaults read 0 and the hidden flags read false, so layout code sees
  // zero-sized rows and columns.
  int GetColumnWidth(int col) override { return {}; }
  void SetColumnWidth(int col, int width) override {}
  int GetRowHeight(int row) override { return {}; }
  void SetRowHeight(int row, int height) override {}
  bool GetRowHidden(int row) override { return {}; }
  void SetRowHidden(int row, bool hidden) override {}
  bool GetColumnHidden(int col) override { return {}; }
  void SetColumnHidden(int col, bool hidden) override {}
  int DefaultColWidth() override { return {}; }
  int DefaultRowHeight() override { return {}; }
  bool GetAutoRowHeight(int row) override { return {}; }
  void SetAutoRowHeight(int row, bool automatic) override {}
  // Format indexes read 0 for every column, row and cell.
  int GetColumnFormat(int col) override { return {}; }
  void SetColumnFormat(int col, int xf) override {}
  int GetRowFormat(int row) override { return {}; }
  void SetRowFormat(int row, int xf) override {}
  int GetCellFormat(int row, int col) override { return {}; }
  void SetCellFormat(int row, int col, int xf) override {}
  // Palette colours read 0 for any index, with no range check, so an index outside the palette
  // does not throw here.
  uint32_t GetColorPalette(int index) override { return {}; }
  void SetColorPalette(int index, uint32_t color) override {}
  // A default-built TXlsFont and TXlsFormat come back for any index.
  TXlsFont GetFontList(int index) override { return {}; }
  void SetFontList(int index, const TXlsFont& font) override {}
  TXlsFormat GetFormatList(int index) override { return {}; }
  void SetFormatList(int index, const TXlsFormat& format) override {}
  std::u16string GetPageHeader() override { return {}; }
  void SetPageHeader(const std::u16string& text) override {}
  std::u16string GetPageFooter() override { return {}; }
  void SetPageFooter(const std::u16string& text) override {}
  bool GetShowGridLines() override { return {}; }
  void SetShowGridLines(bool show) override {}
  bool GetShowGridHeaders() override { return {}; }
  void SetShowGridHeaders(bool show) override {}
  bool GetPrintGridLines() override { return {}; }
  void SetPrintGridLines(bool print) override {}
  // Zoom, margins, page counts, scale, copies, paper size and resolutions all read 0.
  int GetSheetZoom() override { return {}; }
  void SetSheetZoom(int zoom) override {}
  double GetMargin(int side) override { return {}; }
  void SetMargin(int side, double inches) override {}
  int GetPrintNumberOfHorizontalPages() override { return {}; }
  void SetPrintNumberOfHorizontalPages(int pages) override {}
  int GetPrintNumberOfVerticalPages() override { return {}; }
  void SetPrintNumberOfVerticalPages(int pages) override {}
  int GetPrintScale() override { return {}; }
  void SetPrintScale(int scale) override {}
  XlsPrintOptions GetPrintOptions() override { return {}; }
  void SetPrintOptions(XlsPrintOptions options) override {}
  bool GetPrintToFit() override { return {}; }
  void SetPrintToFit(bool fit) override {}
  int GetPrintCopies() override { return {}; }
  void SetPrintCopies(int copies) override {}
  // The printer driver settings read as an empty vector.
  std::vector<uint8_t> GetPrinterDriverSettings() override { return {}; }
  void SetPrinterDriverSettings(const std::vector<uint8_t>& settings) override {}
  int GetPrintPaperSize() override { return {}; }
  void SetPrintPaperSize(int size) override {}
  int GetPrintXResolution() override { return {}; }
  void SetPrintXResolution(int resolution) override {}
  int GetPrintYResolution() override { return {}; }
  void SetPrintYResolution(int resolution) override {}
  // Merged-cell lookups give a default-built TXlsRange for any cell or index.
  TXlsRange CellMergedBounds(int row, int col) override { return {}; }
  TXlsRange CellMergedList(int index) override { return {}; }
  // Each workbook and outline option reads false.
  bool GetOptions1904Dates() override { return {}; }
  void SetOptions1904Dates(bool on) override {}
  bool GetOptionsR1C1() override { return {}; }
  void SetOptionsR1C1(bool on) override {}
  bool GetOptionsSaveExternalLinkValues() override { return {}; }
  void SetOptionsSaveExternalLinkValues(bool on) override {}
  bool GetOptionsPrecisionAsDisplayed() override { return {}; }
  void SetOptionsPrecisionAsDisplayed(bool on) override {}
  bool GetOutlineSummaryColsRightOfDetail() override { return {}; }
  void SetOutlineSummaryColsRightOfDetail(bool on) override {}
  bool GetOutlineSummaryRowsBelowDetail() override { return {}; }
  void SetOutlineSummaryRowsBelowDetail(bool on) override {}
  bool GetOutlineAutomaticStyles() override { return {}; }
  void SetOutlineAutomaticStyles(bool on) override {}
  // Connecting, opening, creating and closing touch no file or stream, so a test needs no disk.
  void Connect() override {}
  void Disconnect() override {}
  void OpenFile(const std::string& fileName) override {}
  void NewFile(int sheetCount) override {}
  void OpenStream(TXlsStream& stream) override {}
  void CloseFile() override {}
  void InsertSheets(int copyFrom, int before, int count) override {}
  void ClearSheet() override {}
  void DeleteSheets(int count) override {}
  // SheetCount reads 0 even after NewFile or InsertSheets.
  int SheetCount() override { return {}; }
  void SelectSheet(int sheet) override {}
  // Page-break lookups read false and the marking, inserting and deleting calls change nothing.
  void DeleteMarkedRows(const std::u16string& mark) override {}
  void MakePageBreaks(const std::u16string& mark) override {}
  bool HasHPageBreak(int row) override { return {}; }
  bool HasVPageBreak(int col) override { return {}; }
  void DeleteHPageBreak(int row) override {}
  void DeleteVPageBreak(int col) override {}
  void InsertHPageBreak(int row) override {}
  void InsertVPageBreak(int col) override {}
  // Save writes nothing and never invokes onStream or onFileName, so callbacks a test passes are
  // not run.
  void Save(bool flag, const std::string& fileName, TXlsStream* target, const XlsSaveStreamEvent& onStream, const XlsSaveNameEvent& onFileName) override {}
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, bool onlyFormulas) override {}
  void InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, bool onlyFormulas) override {}
  void DeleteRows(int row, int count) override {}
  void DeleteCols(int col, int count) override {}
  void RefreshPictures() override {}
  void AddNamedRange(const std::u16string& name, int sheet, const TXlsRange& range) override {}
  // This GetPicture overload returns no bytes and leaves type and anchor exactly as the caller set
  // them.
  std::vector<uint8_t> GetPicture(int row, int index, XlsImageType& type, TXlsImageAnchor& anchor) override { return {}; }
  TXlsImageProperties GetImageProperties(int row, int index) override { return {}; }
  TXlsImageAnchor GetPictureAnchor(int row, int index) override { return {}; }
  void SetPictureAnchor(int row, int index, const TXlsImageAnchor& anchor) override {}
  void DeleteImage(int row, int index) override {}
  void ClearImage(int row, int index) override {}
  void AddImage(const std::vector<uint8_t>& data, XlsImageType type, const TXlsImageProperties& properties) override {}
  // Comments set here are not kept; GetComment reads an empty string.
  void SetCommentByIndex(int row, int index, const std::u16string& text) override {}
  void SetComment(int row, int col, const std::u16string& text) override {}
  std::u16string GetComment(int row, int col) override { return {}; }
  int RangeColumnCount() override { return {}; }
  // The variants ending in 0 return empty values like the plain ones, and each can be overridden
  // on its own.
  XlsVariant GetCellValue0(int row, int col) override { return {}; }
  void SetCellValue0(int row, int col, const XlsVariant& value) override {}
  TXlsCellValue GetCellValueX0(int row, int col) override { return {}; }
  void SetCellValueX0(int row, int col, const TXlsCellValue& value) override {}
  // The runs vector is left as passed in, not cleared.
  TXlsCellValue GetCellValueRich0(int row, int col, std::vector<TXlsRichRun>& runs) override { return {}; }
  void SetCellValueRich0(int row, int col, const TXlsCellValue& value, const std::vector<TXlsRichRun>& runs) override {}
  XlsVariant GetCellValueAlias0(int row, int col) override { return {}; }
  void SetCellValueAlias0(int row, int col, const XlsVariant& value) override {}
  // Both SetCellString overloads ignore their text, and the second one ignores its date format as
  // well.
  void SetCellString(int row, int col, const std::u16string& text) override {}
  void SetCellString(int row, int col, const std::u16string& text, const std::u16string& dateFormat) override {}
  // MaxRow and MaxCol read 0 and IsEmptyRow reads false.
  int MaxRow() override { return {}; }
  int MaxCol() override { return {}; }
  bool IsEmptyRow(int row) override { return {}; }
  void SetCellFormulaWithResult(int row, int col, const std::u16string& formula, const XlsVariant& result) override {}
  // Column lookups within a row all read 0.
  int ColByIndex(int row, int index) override { return {}; }
  int ColCountInRow(int row) override { return {}; }
  int ColIndexInRow(int row, int col) override { return {}; }
  void SelectNamedRangeColumns(int index) override {}
  int FirstRangeColumn() override { return {}; }
  // IsWorksheet reads false for every sheet index.
  bool IsWorksheet(int sheet) override { return {}; }
  std::vector<uint8_t> GetUsedPaletteColors() override { return {}; }
  int FontListCount() override { return {}; }
  int FormatListCount() override { return {}; }
  // AddFormat and AddFont both return 0 and store nothing, so the font and format counts stay 0.
  int AddFormat(const TXlsFormat& format) override { return {}; }
  int AddFont(const TXlsFont& font) override { return {}; }
  void MergeCells(int firstRow, int firstCol, int lastRow, int lastCol) override {}
  void UnMergeCells(int firstRow, int firstCol, int lastRow, int lastCol) override {}
  int CellMergedListCount() override { return {}; }
  void CopyUsedRangeToClipboard() override {}
  void CopyToClipboard(const TXlsRange& range) override {}
  void PasteFromClipboard(int row, int col) override {}
  // Hyperlinks are neither stored nor counted; getters give default-built values for any index.
  int HyperLinkCount() override { return {}; }
  void SetHyperLink(int index, const TXlsHyperLink& link) override {}
  TXlsHyperLink GetHyperLink(int index) override { return {}; }
  TXlsRange GetHyperLinkCellRange(int index) override { return {}; }
  void SetHyperLinkCellRange(int index, const TXlsRange& range) override {}
  void AddHyperLink(const TXlsHyperLink& link, const TXlsRange& range) override {}
  void DeleteHyperLink(int index) override {}
  // Outline levels read 0 and setting them changes nothing.
  int GetRowOutlineLevel(int row) override { return {}; }
  void SetRowOutlineLevel(int firstRow, int lastRow, int level) override {}
  int GetColOutlineLevel(int col) override { return {}; }
  void SetColOutlineLevel(int firstCol, int lastCol, int level) override {}
  void FreezePanes(int row, int col) override {}
  // Neither out-parameter is written, so callers that did not initialise row and col read
  // indeterminate values.
  void GetFrozenPanes(int& row, int& col) override {}
  void GetSplitWindow(int& xOffset, int& yOffset) override {}
  void SplitWindow(int xOffset, int yOffset) override {}
};

}  // namespace zav::xls::test
