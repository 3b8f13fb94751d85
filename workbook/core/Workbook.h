#pragma once
// The whole workbook in memory: the globals section and the sheets, read from and written to a
// "Workbook" stream, with the operations that touch the globals and every sheet at once:
// inserting, copying and deleting rows, columns and sheets, and the active sheet.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FormulaDecoder.h"
#include "Sheet.h"
#include "WorkSheet.h"
#include "WorkbookGlobals.h"

namespace zav::xls {

class TWorkbook {
 public:
  TWorkbook() = default;
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;
  /// The sheets go first: their text cells release their strings into the globals' table.
  ~TWorkbook();

  TWorkbookGlobals& Globals() { return globals_; }
  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  TSheet& Sheet(int index) const;

  /// Reads a whole workbook: the globals, then one section per sheet. A record between
  /// sections other than EOF raises "Error reading Excel records. File invalid".
  void LoadFromStream(TXlsStream& stream);
  /// Writes the whole workbook (see the checks of the visible sheets).
  void SaveToStream(TXlsStream& stream);
  /// Writes a workbook of the globals and one sheet limited to a range (what is copied).
  void SaveRangeToStream(TXlsStream& stream, int sheet, const TXlsCellRange& range);

  /// The 0-based active tab.
  int ActiveSheet() const { return globals_.ActiveSheet(); }
  void SetActiveSheet(int sheet);
  bool IsWorkSheet(int sheet) const;
  /// The worksheet at an index, or null when it is another kind of sheet.
  TWorkSheet* WorkSheet(int sheet) const;

  /// Inserts rowCopies copies of rows firstRow..lastRow at destRow and colCopies copies of
  /// columns firstCol..lastCol at destCol of a sheet, moving references everywhere. Bad
  /// arguments raise "Ivalid arguments to call InsertAndCopyRows"; a used area that would be
  /// pushed past the last row or column raises "Too many entries" before anything moves.
  void InsertAndCopyRows(int sheet, int firstRow, int lastRow, int destRow, int rowCopies, int firstCol, int lastCol,
                         int destCol, int colCopies, bool onlyFormulas);
  void DeleteRowsAndCols(int sheet, int row, int rowCount, int col, int colCount);
  /// count sheets before beforeSheet: copies of sheet copyFrom, or empty worksheets when it is
  /// negative.
  void InsertSheets(int copyFrom, int beforeSheet, int count);
  void DeleteSheets(int sheet, int count);

  /// The text of a cell's formula ("=..." or "{=...}"), empty for other cells.
  std::u16string FormulaText(int sheet, int row, int column) const;

 private:
  void Clear();
  void MakeCodeNamesUnique();
  void CheckVisibleSheets();
  void CheckSheetIndex(int sheet, int highest) const;
  void CopyNamesOfSheet(int original, int copy, std::vector<int>& nameMap);

  TWorkbookGlobals globals_;
  std::vector<std::unique_ptr<TSheet>> sheets_;
};

/// What the text of a sheet's formulas needs from the workbook: defined and external names,
/// the text of 3-D references (sheet names quoted), array formulas and data tables (an array
/// formula that points at itself is refused), the functions of add-in calls; and, for turning
/// text into formulas, sheets by name and the entries for ranges of sheets.
class TWorkbookFormulaContext : public TFormulaContext {
 public:
  TWorkbookFormulaContext(TWorkbook& workbook, int sheet) : workbook_(workbook), sheet_(sheet) {}
  int NameCount() const override;
  std::u16string NameText(int index) const override;
  std::u16string SheetPrefix(int externSheet) const override;
  std::u16string ExternNameText(int externSheet, int nameIndex) const override;
  std::u16string ArrayFormulaText(int row, int column) const override;
  std::u16string TableInputText(int row, int column) const override;
  /// The sheet whose name equals the text without regard to case, or -1.
  int SheetIndex(std::u16string_view name) const;
  /// The EXTERNSHEET entry for sheets first..last, added when missing.
  int ExternSheetOf(int firstSheet, int lastSheet) const;

 private:
  TWorkbook& workbook_;
  int sheet_;
  mutable bool readingArray_ = false;
};

/// The pictures of a worksheet by the row their anchor starts in (1-based rows).
class TRowComments {
 public:
  /// Notes that picture index sits in row.
  void Add(int row, int index);
  /// The indexes of the pictures of a row, ascending; none for a row without pictures.
  const std::vector<int>& GetRow(int row) const;
  int Count() const { return static_cast<int>(rows_.size()); }
  void Clear() { rows_.clear(); }

 private:
  struct Row {
    int Number;
    std::vector<int> Indexes;
  };
  std::vector<Row> rows_;  // by row
  std::vector<int> none_;
};

}  // namespace zav::xls
