#pragma once
// The cells of a worksheet: for every row, the list of its cell records sorted by column.
// Setting a value picks the record kind from the value; rows are inserted, copied and deleted
// with the references of the formulas moved along.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FormulaIndex.h"
#include "RecordLists.h"
#include "Sst.h"
#include "XlsCellValue.h"

namespace zav::xls {

class TColInfoList;
class TFormulaContext;
class TFormulaRecord;
class TShrFmlaRecordList;
struct TSheetChange;

class TCellList {
 public:
  /// The cells of a sheet whose texts live in sst and whose default formats come from its ROW
  /// records and column information (neither owned).
  TCellList(TSST& sst, TRowRecordList& rows, TColInfoList& columns);
  TCellList(const TCellList&) = delete;
  TCellList& operator=(const TCellList&) = delete;
  ~TCellList();

  /// Number of row slots (the last row with a list + 1).
  int Count() const { return static_cast<int>(rows_.size()); }
  /// The cells of a row, or null.
  TCellRecordList* Row(int row) const;
  /// The cell at (row, column), or null.
  TCellRecord* Cell(int row, int column) const;
  /// Every formula cell of the sheet (in no particular order).
  std::vector<TFormulaRecord*> Formulas() const { return formulas_.All(); }
  TSST& Sst() const { return sst_; }

  /// Adds a loaded cell to its row (the row's list sorts itself when searched).
  void AddRecord(std::unique_ptr<TCellRecord> cell, int row);
  void Clear();

  /// Value, XF and whether it is a formula; an empty value and XF -1 for a missing cell. Rows
  /// outside 0..65535 raise "Invalid Row (%d)", columns outside 0..255 "Invalid Column (%d)".
  TXlsCellValue GetValue(int row, int column) const;
  /// The same, with the rich-text runs of a text cell.
  TXlsCellValue GetValueX2(int row, int column, std::vector<TXlsRichRun>& runs) const;
  /// Creates, replaces or removes the cell for the value; an XF of 0 or more replaces the
  /// cell's format.
  void SetValue(int row, int column, const TXlsCellValue& value);
  /// The same with the value and the XF apart, so that a text is not copied on its way in.
  void SetValue(int row, int column, const XlsVariant& value, int xf, const std::vector<TXlsRichRun>& runs = {});
  /// The formula text of a formula cell; empty for other or missing cells.
  std::u16string GetFormula(int row, int column, const TFormulaContext& context) const;
  /// Makes the cell a formula of the given tokens (without their length word), the array
  /// constants that follow them, and cached value; no tokens remove the cell.
  void SetFormula(int row, int column, std::span<const uint8_t> tokens, const XlsVariant& cachedValue, int xf = -1,
                  std::span<const uint8_t> extra = {});
  /// Sets a cell's XF; a missing cell becomes a BLANK when the XF differs from the default.
  void SetFormat(int row, int column, int xf);
  /// The format a new cell gets: the row's, else the column's, else 15.
  int DefaultFormat(int row, int column) const;
  /// The ARRAY or TABLE record of a formula cell; a missing cell raises "can't find shared
  /// formula", a formula without either record "formula not supported".
  const TBaseRecord& FormulaArrayOrTable(int row, int column) const;

  /// After load: formulas that point at a shared formula take its tokens.
  void FixFormulaTokens(TShrFmlaRecordList& shared);
  /// Moves cells and formula references for rows (columns) inserted or deleted at a position.
  void ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos, int colCount);
  /// Moves the 3-D references and name tokens of every formula for a change of sheets.
  void ArrangeInsertSheets(const TSheetChange& change);
  void InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, const TSheetInfo& sheetInfo,
                         bool onlyFormulas);
  void InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, const TSheetInfo& sheetInfo,
                         bool onlyFormulas);
  void DeleteRows(int firstRow, int count, const TSheetInfo& sheetInfo);
  void DeleteCols(int firstCol, int count, const TSheetInfo& sheetInfo);
  /// The last row that holds a cell, -1 when none.
  int LastUsedRow() const;
  /// The last column that holds a cell, -1 when none.
  int LastUsedColumn() const;

  /// Copies of every cell of another list (texts count one more use each).
  void CopyFrom(const TCellList& other);
  /// Writes (or, without a stream, measures) the cells of rows first..last inside the range.
  int64_t SaveRows(TXlsStream* stream, int first, int last, const TXlsCellRange& range) const;
  int64_t TotalSize() const { return SaveRows(nullptr, 0, Count() - 1, TXlsCellRange::WholeSheet()); }

 private:
  TCellRecordList& RowForWriting(int row);
  /// Takes the cell at (row, column) out of its row; null when there is none.
  std::unique_ptr<TCellRecord> Extract(int row, int column);
  void Insert(std::unique_ptr<TCellRecord> cell);
  void Track(TCellRecord* cell);
  void Untrack(TCellRecord* cell);
  void UntrackRow(TCellRecordList* row);
  /// Moves a row's cells and references, filing its formulas again.
  void ArrangeRow(TCellRecordList& row, int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos,
                  int colCount);
  void FitRowRecord(int row);
  void DropTrailingRows(int row);
  void WidenRowRecord(int row, int column);
  std::unique_ptr<TCellRecord> MakeCell(int row, int column, int xf, const XlsVariant& value,
                                        const std::vector<TXlsRichRun>& runs) const;
  void Replace(int row, int column, std::unique_ptr<TCellRecord> cell);
  void CheckCell(int row, int column) const;

  TSST& sst_;
  TRowRecordList& rowRecords_;
  TColInfoList& columns_;
  std::vector<std::unique_ptr<TCellRecordList>> rows_;
  TFormulaIndex formulas_;
  // The reaches of a row's formulas before the row moves, kept from one row to the next.
  std::vector<std::pair<TFormulaRecord*, TFormulaReach>> reachesBefore_;
};

}  // namespace zav::xls
