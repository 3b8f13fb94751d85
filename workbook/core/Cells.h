#pragma once
// A worksheet's ROW records and cells together: what the sheet's load fills and its save writes
// as DIMENSIONS, then blocks of 32 rows (their ROW records, then their cells).

#include <cstdint>
#include <memory>

#include "CellList.h"
#include "RecordLists.h"

namespace zav::xls {

class TMultipleValueRecord;

class TCells {
 public:
  TCells(TSST& sst, TColInfoList& columns);

  TRowRecordList& Rows() { return rows_; }
  const TRowRecordList& Rows() const { return rows_; }
  TCellList& Cells() { return cells_; }
  const TCellList& Cells() const { return cells_; }

  void AddRecord(std::unique_ptr<TCellRecord> cell, int row) { cells_.AddRecord(std::move(cell), row); }
  /// Every cell of a loaded MULBLANK or MULRK, each at its own place.
  void AddMultipleCells(TMultipleValueRecord& record);
  /// A loaded ROW record; a second one for the same row raises "Duplicated ROW record".
  void AddRow(std::unique_ptr<TRowRecord> row) { rows_.AddRow(std::move(row)); }
  void Clear();
  void CopyFrom(const TCells& other);

  /// Moves ROW records and cells for rows inserted on this sheet, or the formulas' references
  /// for rows or columns changed on another sheet.
  void ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos, int colCount);
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, const TSheetInfo& sheetInfo,
                         bool onlyFormulas);
  void InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, const TSheetInfo& sheetInfo,
                         bool onlyFormulas);
  void DeleteRows(int firstRow, int count, const TSheetInfo& sheetInfo);
  void DeleteCols(int firstCol, int count, const TSheetInfo& sheetInfo);
  /// The last row holding a cell or a ROW record, -1 when none.
  int LastUsedRow() const;

  /// Gives every row that holds cells a ROW record spanning them (done after load and before
  /// every save, so that sizes and the written records agree).
  void CompleteRowRecords();

  void SaveToStream(TXlsStream& stream) { Write(&stream, TXlsCellRange::WholeSheet()); }
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) { Write(&stream, range); }
  int64_t TotalSize() { return Write(nullptr, TXlsCellRange::WholeSheet()); }
  int64_t TotalRangeSize(const TXlsCellRange& range) { return Write(nullptr, range); }

 private:
  /// Writes (or measures, without a stream) DIMENSIONS, ROW records and cells inside a range.
  int64_t Write(TXlsStream* stream, const TXlsCellRange& range);
  void FitRowSpans();

  TRowRecordList rows_;
  TCellList cells_;
};

}  // namespace zav::xls
