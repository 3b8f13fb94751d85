// The file object's sheet-level properties: name, code name and visibility; column widths and
// row heights; formats of columns, rows and cells; page setup and window options; merged cells,
// page breaks, outlines and panes. Setters check their rows and columns before anything
// changes; on a sheet that is not a worksheet, getters answer their defaults and setters do
// nothing, except where a property belongs to every kind of sheet.

#include "TXLSFile.h"
#include "WorkSheet.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Turns a 0-based TRangeValue into a 1-based TXlsRange. For example {0, 0, 1, 2} gives {1, 1, 2,
// 3}.
TXlsRange OneBased(const TRangeValue& range) {
  return {range.FirstRow + 1, range.FirstCol + 1, range.LastRow + 1, range.LastCol + 1};
}

}  // namespace

// ---- Name, code name, visibility ----

std::u16string TXLSFile::GetActiveSheetName() { return Book().Globals().GetSheetName(Sheet0()); }

// The name is kept in the workbook globals, so it can be set on any kind of sheet.
void TXLSFile::SetActiveSheetName(const std::u16string& name) { Book().Globals().SetSheetName(Sheet0(), name); }

std::u16string TXLSFile::GetActiveSheetCodeName() {
  TSheet* sheet = AnySheet();
  return sheet ? sheet->CodeName() : std::u16string();
}

void TXLSFile::SetActiveSheetCodeName(const std::u16string& name) {
  TWorkbook& book = Book();
  TSheet* sheet = AnySheet();
  if (!sheet) return;
  // Code names are compared after WideUpperCase98, so "Sheet1" and "SHEET1" clash. The active
  // sheet is skipped, which lets it keep its own name or change its case. A clash raises before
  // SetCodeName, so nothing changes.
  const std::u16string upper = WideUpperCase98(name);
  for (int i = 0; i < book.SheetCount(); ++i)
    if (i != Sheet0() && WideUpperCase98(book.Sheet(i).CodeName()) == upper)
      RaiseXls(XlsMessage::SheetNameExists, {WideToUtf8(name)});
  sheet->SetCodeName(name);
}

XlsSheetVisible TXLSFile::GetActiveSheetVisible() {
  // The globals keep visibility as an int, which is cast straight to the enum.
  return static_cast<XlsSheetVisible>(Book().Globals().GetSheetVisible(Sheet0()));
}

void TXLSFile::SetActiveSheetVisible(XlsSheetVisible visible) {
  Book().Globals().SetSheetVisible(Sheet0(), static_cast<int>(visible));
}

// ---- Widths, heights, hidden rows and columns ----

int TXLSFile::GetColumnWidth(int col) {
  TWorkSheet* sheet = Ws();
  // Getters subtract 1 without any check.
  return sheet ? sheet->ColumnWidth(col - 1) : 0;
}

void TXLSFile::SetColumnWidth(int col, int width) {
  // Setters call Col0 or Row0 before looking up the worksheet, so a bad column or row is refused
  // even on a sheet that is not a worksheet.
  const int col0 = Col0(col);
  if (TWorkSheet* sheet = Ws()) sheet->SetColumnWidth(col0, width);
}

int TXLSFile::GetRowHeight(int row) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->RowHeight(row - 1) : 0;
}

void TXLSFile::SetRowHeight(int row, int height) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->SetRowHeight(row0, height);
}

bool TXLSFile::GetRowHidden(int row) {
  TWorkSheet* sheet = Ws();
  return sheet && sheet->RowHidden(row - 1);
}

void TXLSFile::SetRowHidden(int row, bool hidden) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->SetRowHidden(row0, hidden);
}

bool TXLSFile::GetColumnHidden(int col) {
  TWorkSheet* sheet = Ws();
  // Only columns 1..256 are asked about; any other column answers false without reaching the
  // sheet.
  return sheet && col >= 1 && col <= 256 && sheet->ColumnHidden(col - 1);
}

void TXLSFile::SetColumnHidden(int col, bool hidden) {
  const int col0 = Col0(col);
  if (TWorkSheet* sheet = Ws()) sheet->SetColumnHidden(col0, hidden);
}

int TXLSFile::DefaultColWidth() {
  TWorkSheet* sheet = Ws();
  // With no worksheet the defaults are 10 for column width and 255 for row height.
  return sheet ? sheet->DefColWidth() : 10;
}

int TXLSFile::DefaultRowHeight() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->DefRowHeight() : 255;
}

bool TXLSFile::GetAutoRowHeight(int row) {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->RowHeightAutomatic(row - 1);
}

void TXLSFile::SetAutoRowHeight(int row, bool automatic) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->SetRowHeightAutomatic(row0, automatic);
}

// ---- Formats of columns, rows and cells ----

int TXLSFile::GetColumnFormat(int col) {
  TWorkSheet* sheet = Ws();
  // With no worksheet a column answers -1, while a row answers 0.
  return sheet ? sheet->ColumnXF(col - 1) : -1;
}

void TXLSFile::SetColumnFormat(int col, int xf) {
  const int col0 = Col0(col);
  if (TWorkSheet* sheet = Ws()) sheet->SetColumnXF(col0, xf);
}

int TXLSFile::GetRowFormat(int row) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->RowXF(row - 1) : 0;
}

void TXLSFile::SetRowFormat(int row, int xf) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->SetRowXF(row0, xf);
}

int TXLSFile::GetCellFormat(int row, int col) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->CellList().GetValue(row - 1, col - 1).XF : -1;
}

void TXLSFile::SetCellFormat(int row, int col, int xf) {
  const int row0 = Row0(row), col0 = Col0(col);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  // The format index is checked after the row and column and before the cell is changed.
  sheet->CheckFormat(xf, "CellFormat");
  sheet->CellList().SetFormat(row0, col0, xf);
}

// ---- Header, footer, window and print options ----

std::u16string TXLSFile::GetPageHeader() {
  TSheet* sheet = AnySheet();
  return sheet ? sheet->HeaderText() : std::u16string();
}

void TXLSFile::SetPageHeader(const std::u16string& text) {
  if (TSheet* sheet = AnySheet()) sheet->SetHeaderText(text);
}

std::u16string TXLSFile::GetPageFooter() {
  TSheet* sheet = AnySheet();
  return sheet ? sheet->FooterText() : std::u16string();
}

void TXLSFile::SetPageFooter(const std::u16string& text) {
  if (TSheet* sheet = AnySheet()) sheet->SetFooterText(text);
}

bool TXLSFile::GetShowGridLines() {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->ShowGridLines();
}

void TXLSFile::SetShowGridLines(bool show) {
  if (TWorkSheet* sheet = Ws()) sheet->SetShowGridLines(show);
}

bool TXLSFile::GetShowGridHeaders() {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->ShowHeadings();
}

void TXLSFile::SetShowGridHeaders(bool show) {
  if (TWorkSheet* sheet = Ws()) sheet->SetShowHeadings(show);
}

bool TXLSFile::GetPrintGridLines() {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->PrintGridLines();
}

void TXLSFile::SetPrintGridLines(bool print) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintGridLines(print);
}

int TXLSFile::GetSheetZoom() {
  // The zoom is read from any kind of sheet, with 100 by default, but it is set only on a
  // worksheet.
  TSheet* sheet = AnySheet();
  return sheet ? sheet->Zoom() : 100;
}

void TXLSFile::SetSheetZoom(int zoom) {
  if (TWorkSheet* sheet = Ws()) sheet->SetZoom(zoom);
}

double TXLSFile::GetMargin(int side) {
  TSheet* sheet = AnySheet();
  // Margins belong to every kind of sheet, and side is passed through unchanged.
  return sheet ? sheet->Margin(side) : 0;
}

void TXLSFile::SetMargin(int side, double inches) {
  if (TSheet* sheet = AnySheet()) sheet->SetMargin(side, inches);
}

int TXLSFile::GetPrintNumberOfHorizontalPages() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintFitWidth() : 1;
}

void TXLSFile::SetPrintNumberOfHorizontalPages(int pages) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintFitWidth(pages);
}

int TXLSFile::GetPrintNumberOfVerticalPages() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintFitHeight() : 1;
}

void TXLSFile::SetPrintNumberOfVerticalPages(int pages) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintFitHeight(pages);
}

int TXLSFile::GetPrintScale() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintScale() : 100;
}

void TXLSFile::SetPrintScale(int scale) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintScale(scale);
}

XlsPrintOptions TXLSFile::GetPrintOptions() {
  TWorkSheet* sheet = Ws();
  return sheet ? static_cast<XlsPrintOptions>(sheet->PrintOptions()) : 0;
}

void TXLSFile::SetPrintOptions(XlsPrintOptions options) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintOptions(options);
}

bool TXLSFile::GetPrintToFit() {
  TWorkSheet* sheet = Ws();
  return sheet && sheet->FitToPage();
}

void TXLSFile::SetPrintToFit(bool fit) {
  if (TWorkSheet* sheet = Ws()) sheet->SetFitToPage(fit);
}

int TXLSFile::GetPrintCopies() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintCopies() : 1;
}

void TXLSFile::SetPrintCopies(int copies) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintCopies(copies);
}

std::vector<uint8_t> TXLSFile::GetPrinterDriverSettings() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrinterDriverSettings() : std::vector<uint8_t>();
}

void TXLSFile::SetPrinterDriverSettings(const std::vector<uint8_t>& settings) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrinterDriverSettings(settings);
}

int TXLSFile::GetPrintPaperSize() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintPaperSize() : 0;
}

void TXLSFile::SetPrintPaperSize(int size) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintPaperSize(size);
}

int TXLSFile::GetPrintXResolution() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintXResolution() : 600;
}

void TXLSFile::SetPrintXResolution(int resolution) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintXResolution(resolution);
}

int TXLSFile::GetPrintYResolution() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->PrintYResolution() : 600;
}

void TXLSFile::SetPrintYResolution(int resolution) {
  if (TWorkSheet* sheet = Ws()) sheet->SetPrintYResolution(resolution);
}

// ---- Workbook options ----

bool TXLSFile::GetOptions1904Dates() { return Book().Globals().GetIs1904(); }

void TXLSFile::SetOptions1904Dates(bool on) { Book().Globals().SetIs1904(on); }

bool TXLSFile::GetOptionsR1C1() {
  // The R1C1 setting is read from the first worksheet, not the active one. The setter writes it to
  // every worksheet, so each worksheet ends up with the same value.
  TSheet* sheet = FirstWorkSheet();
  return sheet && sheet->RefModeR1C1();
}

void TXLSFile::SetOptionsR1C1(bool on) {
  TWorkbook& book = Book();
  for (int i = 0; i < book.SheetCount(); ++i)
    if (TWorkSheet* sheet = book.WorkSheet(i)) sheet->SetRefModeR1C1(on);
}

bool TXLSFile::GetOptionsSaveExternalLinkValues() { return Book().Globals().GetSaveExternalLinkValues(); }

void TXLSFile::SetOptionsSaveExternalLinkValues(bool on) { Book().Globals().SetSaveExternalLinkValues(on); }

bool TXLSFile::GetOptionsPrecisionAsDisplayed() { return Book().Globals().GetPrecisionAsDisplayed(); }

void TXLSFile::SetOptionsPrecisionAsDisplayed(bool on) { Book().Globals().SetPrecisionAsDisplayed(on); }

bool TXLSFile::GetOutlineSummaryColsRightOfDetail() {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->OutlineSummaryColsRight();
}

void TXLSFile::SetOutlineSummaryColsRightOfDetail(bool on) {
  if (TWorkSheet* sheet = Ws()) sheet->SetOutlineSummaryColsRight(on);
}

bool TXLSFile::GetOutlineSummaryRowsBelowDetail() {
  TWorkSheet* sheet = Ws();
  return !sheet || sheet->OutlineSummaryRowsBelow();
}

void TXLSFile::SetOutlineSummaryRowsBelowDetail(bool on) {
  if (TWorkSheet* sheet = Ws()) sheet->SetOutlineSummaryRowsBelow(on);
}

bool TXLSFile::GetOutlineAutomaticStyles() {
  TWorkSheet* sheet = Ws();
  return sheet && sheet->OutlineAutomaticStyles();
}

void TXLSFile::SetOutlineAutomaticStyles(bool on) {
  if (TWorkSheet* sheet = Ws()) sheet->SetOutlineAutomaticStyles(on);
}

// ---- Merged cells ----

TXlsRange TXLSFile::CellMergedBounds(int row, int col) {
  TWorkSheet* sheet = Ws();
  // With no worksheet the bounds are the cell itself.
  if (!sheet) return {row, col, row, col};
  return OneBased(sheet->Ranges().MergedRangeOf(row - 1, col - 1));
}

TXlsRange TXLSFile::CellMergedList(int index) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return {};
  const int count = sheet->Ranges().MergedCount();
  // Merged ranges are numbered 1..Count for callers.
  if (index < 1 || index > count)
    RaiseXls(XlsMessage::IndexOutOfRange,
             {static_cast<long long>(index), std::string("MergedCell"), 1LL, static_cast<long long>(count)});
  return OneBased(sheet->Ranges().MergedRange(index - 1));
}

int TXLSFile::CellMergedListCount() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->Ranges().MergedCount() : 0;
}

void TXLSFile::MergeCells(int firstRow, int firstCol, int lastRow, int lastCol) {
  // All four corners are converted and checked before the worksheet is looked up. These fields
  // hold 0-based values.
  const TXlsRange cells{Row0(firstRow), Col0(firstCol), Row0(lastRow), Col0(lastCol)};
  if (TWorkSheet* sheet = Ws()) sheet->Ranges().Merge(cells.FirstRow, cells.FirstCol, cells.LastRow, cells.LastCol);
}

void TXLSFile::UnMergeCells(int firstRow, int firstCol, int lastRow, int lastCol) {
  const TXlsRange cells{Row0(firstRow), Col0(firstCol), Row0(lastRow), Col0(lastCol)};
  if (TWorkSheet* sheet = Ws()) sheet->Ranges().Unmerge(cells.FirstRow, cells.FirstCol, cells.LastRow, cells.LastCol);
}

// ---- Page breaks ----

bool TXLSFile::HasHPageBreak(int row) {
  TWorkSheet* sheet = Ws();
  // The break getters take 1-based rows and columns without any check.
  return sheet && sheet->HPageBreaks().HasBreak(row - 1);
}

bool TXLSFile::HasVPageBreak(int col) {
  TWorkSheet* sheet = Ws();
  return sheet && sheet->VPageBreaks().HasBreak(col - 1);
}

void TXLSFile::DeleteHPageBreak(int row) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->HPageBreaks().Delete(row0);
}

void TXLSFile::DeleteVPageBreak(int col) {
  const int col0 = Col0(col);
  if (TWorkSheet* sheet = Ws()) sheet->VPageBreaks().Delete(col0);
}

void TXLSFile::InsertHPageBreak(int row) {
  const int row0 = Row0(row);
  if (TWorkSheet* sheet = Ws()) sheet->HPageBreaks().Add(row0);
}

void TXLSFile::InsertVPageBreak(int col) {
  const int col0 = Col0(col);
  if (TWorkSheet* sheet = Ws()) sheet->VPageBreaks().Add(col0);
}

// ---- Outlines and panes ----

int TXLSFile::GetRowOutlineLevel(int row) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->RowOutlineLevel(row - 1) : 0;
}

// Every argument is checked before the first row changes, so a refused call changes none.
void TXLSFile::SetRowOutlineLevel(int firstRow, int lastRow, int level) {
  // If firstRow is greater than lastRow, the loop sets no row.
  const int first = Row0(firstRow), last = Row0(lastRow);
  TWorkSheet::CheckOutlineLevel(level);
  if (TWorkSheet* sheet = Ws())
    for (int row = first; row <= last; ++row) sheet->SetRowOutlineLevel(row, level);
}

int TXLSFile::GetColOutlineLevel(int col) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->ColumnOutlineLevel(col - 1) : 0;
}

void TXLSFile::SetColOutlineLevel(int firstCol, int lastCol, int level) {
  const int first = Col0(firstCol), last = Col0(lastCol);
  TWorkSheet::CheckOutlineLevel(level);
  if (TWorkSheet* sheet = Ws())
    for (int col = first; col <= last; ++col) sheet->SetColumnOutlineLevel(col, level);
}

void TXLSFile::FreezePanes(int row, int col) {
  // The first cell that scrolls is (row, col): the rows and columns before it stay.
  const int rows = Row0(row), columns = Col0(col);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  // Freezing is on only when at least one row or column stays. For example FreezePanes(3, 2) keeps
  // two rows and one column, while FreezePanes(1, 1) turns freezing off with a zero split.
  sheet->SetFreezePanes(rows > 0 || columns > 0);
  sheet->SetSplit(rows, columns);
}

void TXLSFile::GetFrozenPanes(int& row, int& col) {
  int rows = 0, columns = 0;
  if (TWorkSheet* sheet = Ws()) sheet->GetSplit(rows, columns);
  // Adding 1 gives back the first cell that scrolls, so with no worksheet the answer is (1, 1).
  row = rows + 1;
  col = columns + 1;
}

void TXLSFile::GetSplitWindow(int& xOffset, int& yOffset) {
  int rows = 0, columns = 0;
  if (TWorkSheet* sheet = Ws()) sheet->GetSplit(rows, columns);
  // The x offset is the column part of the split and the y offset the row part. SplitWindow
  // therefore passes y first, and neither changes the freeze flag.
  xOffset = columns;
  yOffset = rows;
}

void TXLSFile::SplitWindow(int xOffset, int yOffset) {
  if (TWorkSheet* sheet = Ws()) sheet->SetSplit(yOffset, xOffset);
}

}  // namespace zav::xls
