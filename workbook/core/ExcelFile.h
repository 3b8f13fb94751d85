#pragma once
// The workbook interface through which the rest of the program reaches one open workbook: its
// sheets, cells, formats, page setup, names, pictures, comments and hyperlinks. Rows, columns
// and sheets are 1-based, except in the operations marked 0-based.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Sst.h"
#include "XlsCellValue.h"
#include "XlsFormat.h"
#include "XlsStream.h"

namespace zav::xls {

enum class XlsSheetVisible { Visible, Hidden, VeryHidden };

/// A cell range given by its first and last rows and columns.
struct TXlsRange {
  int FirstRow = 0, FirstCol = 0, LastRow = 0, LastCol = 0;
  friend bool operator==(const TXlsRange&, const TXlsRange&) = default;
};

/// Where a picture sits: the cells of its corners and the offsets inside them.
struct TXlsImageAnchor {
  int Col1 = 0, Dx1 = 0, Row1 = 0, Dy1 = 0, Col2 = 0, Dx2 = 0, Row2 = 0, Dy2 = 0;
};

struct TXlsImageProperties {
  TXlsImageAnchor Anchor;
  std::u16string FileName;
};

enum class XlsImageType { Unknown, Emf, Wmf, Jpeg, Png, Bmp };

struct TXlsHyperLink {
  int LinkType = 0;  // URL, local file, UNC, current workbook
  std::u16string Description, TargetFrame, TextMark, Text, Hint;
};

/// Page setup print options (BIFF SETUP option bits).
using XlsPrintOptions = uint8_t;

class TExcelFile;

/// The formats a workbook is saved to, in the order a save writes them.
enum class TExcelSaveFormatNative : uint8_t { snXLS, snCSVComma, snCSVSemiColon, snTabDelimited };
/// A set of save formats: bit n stands for the format of value n.
using TExcelSaveFormatNativeSet = uint8_t;
constexpr TExcelSaveFormatNativeSet SaveFormatBit(TExcelSaveFormatNative format) {
  return static_cast<TExcelSaveFormatNativeSet>(1u << static_cast<unsigned>(format));
}

/// Gives the stream a format is written into (nullptr: none).
using XlsSaveStreamEvent = std::function<TXlsStream*(TExcelFile& workbook, TExcelSaveFormatNative format)>;
/// May change the name of the file a format is written to.
using XlsSaveNameEvent = std::function<void(TExcelFile& workbook, TExcelSaveFormatNative format, std::string& fileName)>;

class TExcelFile {
 public:
  virtual ~TExcelFile() = default;

  // Cells.
  virtual XlsVariant GetCellValue(int row, int col) = 0;
  virtual void SetCellValue(int row, int col, const XlsVariant& value) = 0;
  virtual TXlsCellValue GetCellValueX(int row, int col) = 0;
  virtual void SetCellValueX(int row, int col, const TXlsCellValue& value) = 0;
  virtual std::u16string GetCellFormula(int row, int col) = 0;
  virtual void SetCellFormula(int row, int col, const std::u16string& formula) = 0;

  // Comments and pictures of a row.
  virtual int CommentsCount(int row) = 0;
  virtual std::u16string GetCommentText(int row, int index) = 0;
  virtual int GetCommentColumn(int row, int index) = 0;
  virtual std::u16string GetPicture(int row, int index) = 0;
  virtual int PicturesCount(int row) = 0;

  // Named ranges.
  virtual int NamedRangeCount() = 0;
  virtual std::u16string GetRangeName(int index) = 0;
  virtual int GetRangeR1(int index) = 0;
  virtual int GetRangeC1(int index) = 0;
  virtual int GetRangeR2(int index) = 0;
  virtual int GetRangeC2(int index) = 0;
  virtual void SetRangeR1(int index, int value) = 0;
  virtual void SetRangeC1(int index, int value) = 0;
  virtual void SetRangeR2(int index, int value) = 0;
  virtual void SetRangeC2(int index, int value) = 0;
  virtual int GetRangeSheet(int index) = 0;

  // Sheets.
  virtual int GetActiveSheet() = 0;
  virtual void SetActiveSheet(int sheet) = 0;
  virtual std::u16string GetActiveSheetName() = 0;
  virtual void SetActiveSheetName(const std::u16string& name) = 0;
  /// Setting a code name that another sheet has raises "Sheet name already exists: %s".
  virtual std::u16string GetActiveSheetCodeName() = 0;
  virtual void SetActiveSheetCodeName(const std::u16string& name) = 0;
  virtual XlsSheetVisible GetActiveSheetVisible() = 0;
  virtual void SetActiveSheetVisible(XlsSheetVisible visible) = 0;

  // Column widths, row heights, hidden rows and columns.
  virtual int GetColumnWidth(int col) = 0;
  virtual void SetColumnWidth(int col, int width) = 0;
  virtual int GetRowHeight(int row) = 0;
  virtual void SetRowHeight(int row, int height) = 0;
  virtual bool GetRowHidden(int row) = 0;
  virtual void SetRowHidden(int row, bool hidden) = 0;
  virtual bool GetColumnHidden(int col) = 0;
  virtual void SetColumnHidden(int col, bool hidden) = 0;
  virtual int DefaultColWidth() = 0;
  virtual int DefaultRowHeight() = 0;
  virtual bool GetAutoRowHeight(int row) = 0;
  virtual void SetAutoRowHeight(int row, bool automatic) = 0;

  // Formats of columns, rows and cells (XF indexes).
  virtual int GetColumnFormat(int col) = 0;
  virtual void SetColumnFormat(int col, int xf) = 0;
  virtual int GetRowFormat(int row) = 0;
  virtual void SetRowFormat(int row, int xf) = 0;
  virtual int GetCellFormat(int row, int col) = 0;
  virtual void SetCellFormat(int row, int col, int xf) = 0;
  virtual uint32_t GetColorPalette(int index) = 0;
  virtual void SetColorPalette(int index, uint32_t color) = 0;
  virtual TXlsFont GetFontList(int index) = 0;
  virtual void SetFontList(int index, const TXlsFont& font) = 0;
  virtual TXlsFormat GetFormatList(int index) = 0;
  virtual void SetFormatList(int index, const TXlsFormat& format) = 0;

  // Page header and footer, window and print options.
  virtual std::u16string GetPageHeader() = 0;
  virtual void SetPageHeader(const std::u16string& text) = 0;
  virtual std::u16string GetPageFooter() = 0;
  virtual void SetPageFooter(const std::u16string& text) = 0;
  virtual bool GetShowGridLines() = 0;
  virtual void SetShowGridLines(bool show) = 0;
  virtual bool GetShowGridHeaders() = 0;
  virtual void SetShowGridHeaders(bool show) = 0;
  virtual bool GetPrintGridLines() = 0;
  virtual void SetPrintGridLines(bool print) = 0;
  virtual int GetSheetZoom() = 0;
  virtual void SetSheetZoom(int zoom) = 0;

  // Page setup; scale, copies, paper size and resolutions take 0..65,535.
  virtual double GetMargin(int side) = 0;
  virtual void SetMargin(int side, double inches) = 0;
  virtual int GetPrintNumberOfHorizontalPages() = 0;
  virtual void SetPrintNumberOfHorizontalPages(int pages) = 0;
  virtual int GetPrintNumberOfVerticalPages() = 0;
  virtual void SetPrintNumberOfVerticalPages(int pages) = 0;
  virtual int GetPrintScale() = 0;
  virtual void SetPrintScale(int scale) = 0;
  virtual XlsPrintOptions GetPrintOptions() = 0;
  virtual void SetPrintOptions(XlsPrintOptions options) = 0;
  virtual bool GetPrintToFit() = 0;
  virtual void SetPrintToFit(bool fit) = 0;
  virtual int GetPrintCopies() = 0;
  virtual void SetPrintCopies(int copies) = 0;
  virtual std::vector<uint8_t> GetPrinterDriverSettings() = 0;
  virtual void SetPrinterDriverSettings(const std::vector<uint8_t>& settings) = 0;
  virtual int GetPrintPaperSize() = 0;
  virtual void SetPrintPaperSize(int size) = 0;
  virtual int GetPrintXResolution() = 0;
  virtual void SetPrintXResolution(int resolution) = 0;
  virtual int GetPrintYResolution() = 0;
  virtual void SetPrintYResolution(int resolution) = 0;

  // Merged cells.
  virtual TXlsRange CellMergedBounds(int row, int col) = 0;
  virtual TXlsRange CellMergedList(int index) = 0;

  // Workbook options.
  virtual bool GetOptions1904Dates() = 0;
  virtual void SetOptions1904Dates(bool on) = 0;
  /// Read from the first worksheet, set on every worksheet.
  virtual bool GetOptionsR1C1() = 0;
  virtual void SetOptionsR1C1(bool on) = 0;
  virtual bool GetOptionsSaveExternalLinkValues() = 0;
  virtual void SetOptionsSaveExternalLinkValues(bool on) = 0;
  virtual bool GetOptionsPrecisionAsDisplayed() = 0;
  virtual void SetOptionsPrecisionAsDisplayed(bool on) = 0;
  virtual bool GetOutlineSummaryColsRightOfDetail() = 0;
  virtual void SetOutlineSummaryColsRightOfDetail(bool on) = 0;
  virtual bool GetOutlineSummaryRowsBelowDetail() = 0;
  virtual void SetOutlineSummaryRowsBelowDetail(bool on) = 0;
  virtual bool GetOutlineAutomaticStyles() = 0;
  virtual void SetOutlineAutomaticStyles(bool on) = 0;

  // Opening, creating and closing.
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void OpenFile(const std::string& fileName) = 0;
  virtual void NewFile(int sheetCount) = 0;
  virtual void OpenStream(TXlsStream& stream) = 0;
  virtual void CloseFile() = 0;

  // Sheets of the workbook.
  virtual void InsertSheets(int copyFrom, int before, int count) = 0;
  virtual void ClearSheet() = 0;
  virtual void DeleteSheets(int count) = 0;
  virtual int SheetCount() = 0;
  virtual void SelectSheet(int sheet) = 0;
  virtual void DeleteMarkedRows(const std::u16string& mark) = 0;
  virtual void MakePageBreaks(const std::u16string& mark) = 0;

  // Page breaks.
  virtual bool HasHPageBreak(int row) = 0;
  virtual bool HasVPageBreak(int col) = 0;
  virtual void DeleteHPageBreak(int row) = 0;
  virtual void DeleteVPageBreak(int col) = 0;
  virtual void InsertHPageBreak(int row) = 0;
  virtual void InsertVPageBreak(int col) = 0;

  virtual void Reserved123() {}
  virtual void Reserved124() {}

  /// Saves once for every format the adapter saves to.
  virtual void Save(bool flag, const std::string& fileName, TXlsStream* target, const XlsSaveStreamEvent& onStream,
                    const XlsSaveNameEvent& onFileName) = 0;

  // Rows and columns.
  virtual void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, bool onlyFormulas) = 0;
  virtual void InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, bool onlyFormulas) = 0;
  virtual void DeleteRows(int row, int count) = 0;
  virtual void DeleteCols(int col, int count) = 0;

  virtual void RefreshPictures() = 0;
  virtual void Reserved131() {}
  virtual bool AlwaysTrue() { return true; }
  virtual void AddNamedRange(const std::u16string& name, int sheet, const TXlsRange& range) = 0;

  // Pictures.
  virtual std::vector<uint8_t> GetPicture(int row, int index, XlsImageType& type, TXlsImageAnchor& anchor) = 0;
  virtual TXlsImageProperties GetImageProperties(int row, int index) = 0;
  virtual TXlsImageAnchor GetPictureAnchor(int row, int index) = 0;
  virtual void SetPictureAnchor(int row, int index, const TXlsImageAnchor& anchor) = 0;
  virtual void DeleteImage(int row, int index) = 0;
  virtual void ClearImage(int row, int index) = 0;
  virtual void AddImage(const std::vector<uint8_t>& data, XlsImageType type, const TXlsImageProperties& properties) = 0;

  // Comments.
  virtual void SetCommentByIndex(int row, int index, const std::u16string& text) = 0;
  virtual void SetComment(int row, int col, const std::u16string& text) = 0;
  virtual std::u16string GetComment(int row, int col) = 0;
  virtual int RangeColumnCount() = 0;

  // Cells, 0-based: the getters, then the setters (GetCellValue and the others above forward
  // to them).
  virtual XlsVariant GetCellValue0(int row, int col) = 0;
  virtual TXlsCellValue GetCellValueX0(int row, int col) = 0;
  virtual TXlsCellValue GetCellValueRich0(int row, int col, std::vector<TXlsRichRun>& runs) = 0;
  virtual void SetCellValue0(int row, int col, const XlsVariant& value) = 0;
  virtual void SetCellValueX0(int row, int col, const TXlsCellValue& value) = 0;
  virtual void SetCellValueRich0(int row, int col, const TXlsCellValue& value, const std::vector<TXlsRichRun>& runs) = 0;
  virtual XlsVariant GetCellValueAlias0(int row, int col) = 0;
  virtual void SetCellValueAlias0(int row, int col, const XlsVariant& value) = 0;

  /// A number, "TRUE" or "FALSE", a date, else text.
  virtual void SetCellString(int row, int col, const std::u16string& text) = 0;
  virtual void SetCellString(int row, int col, const std::u16string& text, const std::u16string& dateFormat) = 0;

  virtual int MaxRow() = 0;
  virtual int MaxCol() = 0;
  virtual bool IsEmptyRow(int row) = 0;
  virtual void SetCellFormulaWithResult(int row, int col, const std::u16string& formula, const XlsVariant& result) = 0;

  // Columns of a row.
  virtual int ColByIndex(int row, int index) = 0;
  virtual int ColCountInRow(int row) = 0;
  virtual int ColIndexInRow(int row, int col) = 0;

  virtual void SelectNamedRangeColumns(int index) = 0;
  virtual int FirstRangeColumn() = 0;
  virtual void Reserved164() {}
  /// The same operation as SetCellValue0.
  virtual void SetCellValueAlias1(int row, int col, const XlsVariant& value) { SetCellValue0(row, col, value); }
  virtual void Reserved166() {}
  virtual bool IsWorksheet(int sheet) = 0;
  virtual std::vector<uint8_t> GetUsedPaletteColors() = 0;
  virtual int FontListCount() = 0;
  virtual int FormatListCount() = 0;

  /// Finds or adds an XF for the format; returns its index.
  virtual int AddFormat(const TXlsFormat& format) = 0;
  virtual int AddFont(const TXlsFont& font) = 0;
  virtual void MergeCells(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
  virtual void UnMergeCells(int firstRow, int firstCol, int lastRow, int lastCol) = 0;
  virtual int CellMergedListCount() = 0;
  virtual void CopyUsedRangeToClipboard() = 0;
  virtual void CopyToClipboard(const TXlsRange& range) = 0;
  virtual void PasteFromClipboard(int row, int col) = 0;
  virtual void Reserved179() {}

  // Hyperlinks.
  virtual int HyperLinkCount() = 0;
  virtual void SetHyperLink(int index, const TXlsHyperLink& link) = 0;
  virtual TXlsHyperLink GetHyperLink(int index) = 0;
  virtual TXlsRange GetHyperLinkCellRange(int index) = 0;
  virtual void SetHyperLinkCellRange(int index, const TXlsRange& range) = 0;
  virtual void AddHyperLink(const TXlsHyperLink& link, const TXlsRange& range) = 0;
  virtual void DeleteHyperLink(int index) = 0;

  // Outlines and panes.
  virtual int GetRowOutlineLevel(int row) = 0;
  virtual void SetRowOutlineLevel(int firstRow, int lastRow, int level) = 0;
  virtual int GetColOutlineLevel(int col) = 0;
  virtual void SetColOutlineLevel(int firstCol, int lastCol, int level) = 0;
  virtual void FreezePanes(int row, int col) = 0;
  virtual void GetFrozenPanes(int& row, int& col) = 0;
  virtual void GetSplitWindow(int& xOffset, int& yOffset) = 0;
  virtual void SplitWindow(int xOffset, int yOffset) = 0;
};

class TXlsImport;

/// Makes the workbook objects of one file format. The import components linked to an adapter
/// are told when it goes away.
class TExcelAdapter {
 public:
  TExcelAdapter() = default;
  TExcelAdapter(const TExcelAdapter&) = delete;
  TExcelAdapter& operator=(const TExcelAdapter&) = delete;
  virtual ~TExcelAdapter();
  /// A new workbook, not yet connected, owned by the caller.
  virtual std::unique_ptr<TExcelFile> GetWorkbook() = 0;

  /// Import components link and unlink themselves as they take or drop the adapter.
  void Link(TXlsImport* import);
  void Unlink(TXlsImport* import);

 private:
  std::vector<TXlsImport*> linked_;
};

}  // namespace zav::xls
