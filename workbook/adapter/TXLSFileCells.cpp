// The file object's cells: values with and without formats and rich-text runs, formulas, text
// typed into a cell, and the cells of a row.

#include "NumberFormat.h"
#include "TXLSFile.h"
#include "WorkSheet.h"
#include "WorkbookParseContext.h"
#include "XlsArguments.h"
#include "XlsCellText.h"
#include "XlsMessages.h"

namespace zav::xls {

namespace {

std::vector<TXlsRichRun> ShiftRuns(const std::vector<TXlsRichRun>& runs, int delta) {
  std::vector<TXlsRichRun> shifted = runs;
  for (TXlsRichRun& run : shifted) run.FirstChar = static_cast<uint16_t>(run.FirstChar + delta);
  return shifted;
}

}  // namespace

// ---- 1-based cells: the column is range-relative below, so it cancels out here ----

XlsVariant TXLSFile::GetCellValue(int row, int col) { return GetCellValue0(row - 1, col - 1 - rangeFirstCol_); }

void TXLSFile::SetCellValue(int row, int col, const XlsVariant& value) {
  SetCellValue0(Row0(row), Col0(col) - rangeFirstCol_, value);
}

TXlsCellValue TXLSFile::GetCellValueX(int row, int col) { return GetCellValueX0(row - 1, col - 1 - rangeFirstCol_); }

void TXLSFile::SetCellValueX(int row, int col, const TXlsCellValue& value) {
  SetCellValueX0(Row0(row), Col0(col) - rangeFirstCol_, value);
}

// ---- 0-based cells, relative to the remembered range's first column ----

XlsVariant TXLSFile::GetCellValue0(int row, int col) { return GetCellValueX0(row, col).Value; }

TXlsCellValue TXLSFile::GetCellValueX0(int row, int col) {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->CellList().GetValue(row, col + rangeFirstCol_) : TXlsCellValue{};
}

TXlsCellValue TXLSFile::GetCellValueRich0(int row, int col, std::vector<TXlsRichRun>& runs) {
  runs.clear();
  TWorkSheet* sheet = Ws();
  if (!sheet) return {};
  const TXlsCellValue value = sheet->CellList().GetValueX2(row, col + rangeFirstCol_, runs);
  runs = ShiftRuns(runs, 1);
  return value;
}

// The value goes to the cell list as it is: a report sets every cell through here, and a copy
// of each text would cost more than the rest of the path.
void TXLSFile::SetCellValue0(int row, int col, const XlsVariant& value) {
  CheckRow(row);
  const int column = RangeCol0(col);
  if (TWorkSheet* sheet = Ws()) sheet->CellList().SetValue(row, column, value, -1);
}

void TXLSFile::SetCellValueX0(int row, int col, const TXlsCellValue& value) {
  SetCellValueRich0(row, col, value, {});
}

void TXLSFile::SetCellValueRich0(int row, int col, const TXlsCellValue& value, const std::vector<TXlsRichRun>& runs) {
  CheckRow(row);
  const int column = RangeCol0(col);
  CheckCellFormat(value.XF);
  if (TWorkSheet* sheet = Ws()) sheet->CellList().SetValue(row, column, value.Value, value.XF, ShiftRuns(runs, -1));
}

XlsVariant TXLSFile::GetCellValueAlias0(int row, int col) { return GetCellValue0(row, col); }

void TXLSFile::SetCellValueAlias0(int row, int col, const XlsVariant& value) { SetCellValue0(row, col, value); }

// ---- Formulas ----

std::u16string TXLSFile::GetCellFormula(int row, int col) { return Book().FormulaText(Sheet0(), row - 1, col - 1); }

void TXLSFile::SetCellFormula(int row, int col, const std::u16string& formula) {
  SetCellFormulaWithResult(row, col, formula, {});
}

void TXLSFile::SetCellFormulaWithResult(int row, int col, const std::u16string& formula, const XlsVariant& result) {
  const int row0 = Row0(row), col0 = Col0(col);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  TWorkbookParseContext context(Book(), Sheet0());
  TParseString parser(formula, context);
  parser.Parse();
  // An array formula needs its ARRAY record, which cells set here do not make.
  if (parser.IsArrayFormula()) RaiseXls(XlsMessage::ArrayFormulasNotSupported);
  sheet->CellList().SetFormula(row0, col0, parser.Tokens(), result, -1, parser.Extra());
}

// ---- Text typed into a cell ----

TXlsFormat TXLSFile::FormatOfCell(int row0, int col0) {
  TWorkSheet* sheet = Ws();
  int xf = sheet->CellList().GetValue(row0, col0).XF;
  if (xf < 0) xf = sheet->CellList().DefaultFormat(row0, col0);
  return GetFormatList(xf);
}

void TXLSFile::ApplyCellText(int row, int col, const std::u16string& text, const std::u16string* dateFormat) {
  Row0(row);
  Col0(col);
  if (!Ws()) return;
  const TXlsTextValue read = ReadCellText(text);
  if (read.dateFormat.empty()) {
    SetCellValue(row, col, read.value);
    return;
  }
  // A date keeps the cell's format with the number format of the kind of date it is.
  TXlsFormat format = FormatOfCell(row - 1, col - 1);
  format.Format = dateFormat && !dateFormat->empty() ? *dateFormat : read.dateFormat;
  SetCellValueX(row, col, {read.value, AddFormat(format), false});
}

void TXLSFile::SetCellString(int row, int col, const std::u16string& text) { ApplyCellText(row, col, text, nullptr); }

void TXLSFile::SetCellString(int row, int col, const std::u16string& text, const std::u16string& dateFormat) {
  ApplyCellText(row, col, text, &dateFormat);
}

// ---- Rows and their cells ----

int TXLSFile::MaxRow() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->CellList().Count() : 0;
}

int TXLSFile::MaxCol() {
  TWorkSheet* sheet = Ws();
  if (!sheet) return 0;
  int last = 0;
  const TRowRecordList& rows = sheet->Cells().Rows();
  // Rows without a ROW record hold no cells: a sheet may leave empty rows out.
  for (int r = 0; r < sheet->CellList().Count(); ++r)
    if (rows.HasRow(r)) last = std::max(last, rows.GetRow(r)->LastColumnPlusOne());
  return last;
}

bool TXLSFile::IsEmptyRow(int row) {
  TWorkSheet* sheet = Ws();
  return !sheet || row - 1 >= sheet->CellList().Count() || !sheet->Cells().Rows().HasRow(row - 1);
}

namespace {

TCellRecordList* SortedRow(TWorkSheet* sheet, int row0) {
  if (!sheet || row0 < 0 || row0 >= sheet->CellList().Count()) return nullptr;
  TCellRecordList* cells = sheet->CellList().Row(row0);
  if (cells) cells->EnsureSorted();
  return cells;
}

}  // namespace

int TXLSFile::ColByIndex(int row, int index) {
  TCellRecordList* cells = SortedRow(Ws(), row - 1);
  if (!cells || index < 1 || index > cells->Count()) return 0;
  return cells->Cell(index - 1)->Column() + 1;
}

int TXLSFile::ColCountInRow(int row) {
  TCellRecordList* cells = SortedRow(Ws(), row - 1);
  return cells ? cells->Count() : 0;
}

int TXLSFile::ColIndexInRow(int row, int col) {
  TCellRecordList* cells = SortedRow(Ws(), row - 1);
  int index = 0;
  return cells && cells->Find(col - 1, index) ? index + 1 : 0;
}

void TXLSFile::DeleteMarkedRows(const std::u16string& mark) {
  for (int row = MaxRow(); row >= 1; --row)
    if (XlsValueText(GetCellValue(row, 1)) == mark) DeleteRows(row, 1);
}

void TXLSFile::MakePageBreaks(const std::u16string& mark) {
  for (int row = MaxRow(); row >= 1; --row) {
    if (XlsValueText(GetCellValue(row, 1)) != mark) continue;
    SetCellValue(row, 1, XlsVariant{});
    InsertHPageBreak(row);
  }
}

}  // namespace zav::xls
