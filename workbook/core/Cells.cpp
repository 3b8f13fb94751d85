/*
 * Keeps a sheet's ROW records and cells in step, and writes them. Edits that copy or delete rows
 * go to the ROW record list first and then to the cell list; edits to columns go only to the cell
 * list, and every ROW record's column span is then refitted. Write adds missing ROW records and
 * emits DIMENSIONS for the rows and columns inside the range. It then walks the rows in blocks of
 * 32, each block's ROW records before its cells; with no stream it only adds up sizes.
 */
#include "Cells.h"

#include <algorithm>

#include "CellRecords.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kDimensions = 0x0200;
constexpr int kRowsPerBlock = 32;

}  // namespace

TCells::TCells(TSST& sst, TColInfoList& columns) : cells_(sst, rows_, columns) {}

// Takes items until Eof; the row is read from the cell before the pointer is moved away.
void TCells::AddMultipleCells(TMultipleValueRecord& record) {
  while (!record.Eof()) {
    std::unique_ptr<TCellRecord> cell = record.ExtractOneRecord();
    const int row = cell->Row();
    cells_.AddRecord(std::move(cell), row);
  }
}

void TCells::Clear() {
  cells_.Clear();
  rows_.Clear();
}

void TCells::CopyFrom(const TCells& other) {
  // Clears first so that nothing of the old sheet survives; ROW records are copied before the
  // cells.
  Clear();
  rows_.CopyFrom(other.rows_);
  cells_.CopyFrom(other.cells_);
}

void TCells::ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos, int colCount) {
  // ROW records move only when rows are added on this very sheet; the cell list is always called,
  // so formulas that point at other sheets follow too.
  const bool ownSheet = sheetInfo.InsSheet >= 0 && sheetInfo.InsSheet == sheetInfo.FormulaSheet;
  if (ownSheet && rowCount > 0) rows_.InsertRows(rowPos, rowCount, sheetInfo);
  cells_.ArrangeInsertRange(rowPos, rowCount, sheetInfo, colPos, colCount);
}

void TCells::InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, const TSheetInfo& sheetInfo,
                               bool onlyFormulas) {
  rows_.InsertAndCopyRows(firstRow, lastRow, destRow, count, sheetInfo);
  cells_.InsertAndCopyRows(firstRow, lastRow, destRow, count, sheetInfo, onlyFormulas);
}

void TCells::InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, const TSheetInfo& sheetInfo,
                               bool onlyFormulas) {
  cells_.InsertAndCopyCols(firstCol, lastCol, destCol, count, sheetInfo, onlyFormulas);
  // Columns moved, so each ROW record's span is recomputed from the cells left.
  FitRowSpans();
}

void TCells::DeleteRows(int firstRow, int count, const TSheetInfo& sheetInfo) {
  rows_.DeleteRows(firstRow, count, sheetInfo);
  cells_.DeleteRows(firstRow, count, sheetInfo);
}

void TCells::DeleteCols(int firstCol, int count, const TSheetInfo& sheetInfo) {
  cells_.DeleteCols(firstCol, count, sheetInfo);
  FitRowSpans();
}

int TCells::LastUsedRow() const {
  int last = cells_.LastUsedRow();
  // A ROW record without cells can lie below the last cell, so the scan runs from the end down to
  // it: ROW records at 7 and 12, with cells up to row 9, give 12.
  for (int row = rows_.Count() - 1; row > last; --row)
    if (rows_.HasRow(row)) return row;
  return last;
}

// After columns moved, every ROW record spans the cells left in its row.
void TCells::FitRowSpans() {
  for (int row = 0; row < rows_.Count(); ++row) {
    if (!rows_.HasRow(row)) continue;
    TRowRecord* record = rows_.GetRow(row);
    TCellRecordList* cells = cells_.Row(row);
    // A row emptied of its cells keeps its ROW record, with the empty span 0..0.
    if (cells && cells->Count() > 0) {
      cells->EnsureSorted();
      record->SetFirstColumn(cells->Cell(0)->Column());
      record->SetLastColumnPlusOne(cells->Cell(cells->Count() - 1)->Column() + 1);
    } else {
      record->SetFirstColumn(0);
      record->SetLastColumnPlusOne(0);
    }
  }
}

void TCells::CompleteRowRecords() {
  for (int row = 0; row < cells_.Count(); ++row) {
    TCellRecordList* cells = cells_.Row(row);
    // Only rows that have cells but no ROW record are handled; existing records are left as they
    // are.
    if (!cells || cells->Count() == 0 || rows_.HasRow(row)) continue;
    rows_.AddRowIfMissing(row);
    cells->EnsureSorted();
    TRowRecord* record = rows_.GetRow(row);
    record->SetFirstColumn(cells->Cell(0)->Column());
    record->SetLastColumnPlusOne(cells->Cell(cells->Count() - 1)->Column() + 1);
  }
}

int64_t TCells::Write(TXlsStream* stream, const TXlsCellRange& range) {
  CompleteRowRecords();
  // Clips the range to the rows that exist.
  const int first = std::max(range.Top, 0);
  const int last = std::min(range.Bottom, rows_.Count() - 1);

  // DIMENSIONS: the rows and columns the ROW records span inside the range.
  int firstRow = -1, firstColumn = kMaxColumn + 1, lastColumnPlusOne = 0;
  for (int row = first; row <= last; ++row) {
    if (!rows_.HasRow(row)) continue;
    const TRowRecord* record = rows_.GetRow(row);
    if (firstRow < 0) firstRow = row;
    // Each span is clipped to the range's columns.
    firstColumn = std::min(firstColumn, std::max(record->FirstColumn(), range.Left));
    lastColumnPlusOne = std::max(lastColumnPlusOne, std::min(record->LastColumnPlusOne(), range.Right + 1));
  }
  if (stream) {
    uint8_t dimensions[18] = {};
    SetWord(dimensions, 0, kDimensions);
    SetWord(dimensions, 2, 14);
    SetCardinal(dimensions, 4, static_cast<uint32_t>(std::max(firstRow, 0)));
    // With no ROW record, the rows and the first column are written as zero; otherwise the row end
    // is last + 1, the clipped range end rather than the last ROW record. A last column + 1 of
    // zero is written as 1.
    SetCardinal(dimensions, 8, static_cast<uint32_t>(firstRow < 0 ? 0 : last + 1));
    SetWord(dimensions, 12, static_cast<uint16_t>(firstRow < 0 ? 0 : firstColumn));
    SetWord(dimensions, 14, static_cast<uint16_t>(lastColumnPlusOne == 0 ? 1 : lastColumnPlusOne));
    WriteChecked(*stream, dimensions, sizeof dimensions);
  }
  // The 18 DIMENSIONS bytes count even when only measuring.
  int64_t size = 18;
  if (firstRow < 0) return size;

  // Blocks start at the first ROW record: with rows 40..100 they are 40..71 and 72..100.
  for (int block = firstRow; block <= last; block += kRowsPerBlock) {
    const int blockLast = std::min(block + kRowsPerBlock - 1, last);
    for (int row = block; row <= blockLast; ++row) {
      if (!rows_.HasRow(row)) continue;
      const TRowRecord* record = rows_.GetRow(row);
      if (stream) record->SaveRangeToStream(*stream, range.Left, range.Right);
      size += record->TotalSize();
    }
    // The block's cells follow its ROW records; without a stream SaveRows only measures.
    size += cells_.SaveRows(stream, block, blockLast, range);
  }
  return size;
}

}  // namespace zav::xls
