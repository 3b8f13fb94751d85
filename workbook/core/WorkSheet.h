#pragma once
// A worksheet: the parts the engine edits (cells, column information, page breaks, merged cells
// and conditional formats, notes, hyperlinks, drawing) and the records it keeps as read, in
// three lists (before the cells, after the cells up to WINDOW2, from WINDOW2 on), so that a save
// writes the kept records in their order around the parts it makes anew.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Cells.h"
#include "ColInfo.h"
#include "Drawing.h"
#include "HLinkRecord.h"
#include "Notes.h"
#include "PageBreaks.h"
#include "RangeEntries.h"
#include "Sheet.h"

namespace zav::xls {

class TWorkSheet : public TSheet {
 public:
  explicit TWorkSheet(TWorkbookGlobals& globals);

  void Clear() override;
  void LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) override;
  void SaveToStream(TXlsStream& stream) override { Write(stream, TXlsCellRange::WholeSheet(), true); }
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) override { Write(stream, range, false); }
  int64_t TotalSize() override { return Size(TXlsCellRange::WholeSheet(), true); }
  int64_t TotalRangeSize(const TXlsCellRange& range) override { return Size(range, false); }
  std::unique_ptr<TSheet> Clone() const override;
  void FixSpecialRecords() override { Remember({&head_, &middle_, &tail_}); }

  void InsertAndCopyRowsAndCols(int firstRow, int lastRow, int firstCol, int lastCol, int destRow, int destCol,
                                int rowCount, int colCount, const TSheetInfo& sheetInfo, bool onlyFormulas) override;
  void DeleteRowsAndCols(int row, int rowCount, int col, int colCount, const TSheetInfo& sheetInfo) override;
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) override;
  void ArrangeInsertSheets(const TSheetChange& change) override;
  int LastUsedRow() const override;
  int LastUsedColumn() const override;

  TCells& Cells() { return cells_; }
  TCellList& CellList() { return cells_.Cells(); }
  TColInfoList& ColInfo() { return colInfo_; }
  THPageBreakList& HPageBreaks() { return hPageBreaks_; }
  TVPageBreakList& VPageBreaks() { return vPageBreaks_; }
  TRangeList& Ranges() { return ranges_; }
  TNoteList& Notes() { return notes_; }
  THLinkList& HLinks() { return hLinks_; }
  TDrawing& Drawing() { return drawing_; }
  TBaseRecordList& HeadRecords() { return head_; }
  /// Records read after the cells and before WINDOW2 (data validation, for one), written after
  /// the cells, the drawing and the notes.
  TBaseRecordList& MiddleRecords() { return middle_; }
  TBaseRecordList& TailRecords() { return tail_; }
  int DefRowHeight() const { return defRowHeight_; }
  int DefColWidth() const { return defColWidth_; }

  /// The tallest row in twips (409.6 points) and the deepest outline level.
  static constexpr int kMaxRowHeight = 8192;
  static constexpr int kMaxOutlineLevel = 7;

  // The setters below check every argument before they change anything: a row outside
  // 0..65,535 raises "Invalid Row (%d)", a column outside 0..255 "Invalid Column (%d)", and a
  // width (0..65,535), height (0..8,192), format (an XF of the workbook) or outline level (0..7)
  // out of its range "The index "%d" of the property "%s" is not in the range %d-%d".

  /// Width in 1/256 of a character: the column's, else the default; a hidden column reads 0
  /// when asked so.
  int ColumnWidth(int column, bool hiddenAsZero = false);
  void SetColumnWidth(int column, int width);
  bool ColumnHidden(int column);
  /// Showing a column of width 0 gives it width 10 characters.
  void SetColumnHidden(int column, bool hidden);
  /// The column's XF, -1 without column information.
  int ColumnXF(int column);
  void SetColumnXF(int column, int xf);
  int ColumnOutlineLevel(int column);
  void SetColumnOutlineLevel(int column, int level);

  /// Height in twips: the row's, else the default; a hidden row reads 0 when asked so.
  int RowHeight(int row, bool hiddenAsZero = false) const;
  void SetRowHeight(int row, int height);
  bool RowHidden(int row) const;
  void SetRowHidden(int row, bool hidden);
  /// The row's XF, -1 unless the row is formatted.
  int RowXF(int row) const;
  /// Formats the row and every cell of it.
  void SetRowXF(int row, int xf);
  int RowOutlineLevel(int row) const;
  void SetRowOutlineLevel(int row, int level);
  /// True when the row has no ROW record of its own.
  bool RowHeightAutomatic(int row) const;
  void SetRowHeightAutomatic(int row, bool automatic);

  /// The parts a sheet writes itself that may stand among the kept records: where the file had
  /// them (a placeholder in a kept list), else after the records from WINDOW2 on.
  enum class Part { Ranges, HLinks };
  void WritePart(Part part, TXlsStream& stream) const;

  /// Freezing inserts a PANE record after WINDOW2; unfreezing removes it.
  void SetFreezePanes(bool frozen);
  /// The split position (rows and columns frozen, each a row or column number); both 0
  /// unfreeze.
  void SetSplit(int rows, int columns);
  void GetSplit(int& rows, int& columns) const;

  /// An XF index of the workbook, else the range message naming the property.
  void CheckFormat(int xf, std::string_view property) const;
  /// An outline level, else the range message naming "OutlineLevel".
  static void CheckOutlineLevel(int level);

 protected:
  TBaseRecordList& SpecialRecords() override { return head_; }
  TBaseRecordList& WindowRecords() override { return tail_; }

 private:
  /// The outline levels of the GUTS record, when they changed.
  void UpdateGuts();
  int64_t Size(const TXlsCellRange& range, bool withDrawing);
  void Write(TXlsStream& stream, const TXlsCellRange& range, bool withDrawing);
  void ReadChart(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof);
  /// Puts the placeholder of a part at the end of a list, once.
  void PlacePart(Part part, TBaseRecordList& list);
  /// Points the placeholders of copied lists at this sheet.
  void RebindParts();
  TColInfo& ColumnEntry(int column, int defaultXF);
  /// Makes the GUTS record when missing and marks it to be worked out again at the save.
  void RecalcGuts();

  TBaseRecordList head_;
  TBaseRecordList middle_;
  TBaseRecordList tail_;
  THPageBreakList hPageBreaks_;
  TVPageBreakList vPageBreaks_;
  TDrawing drawing_;
  TColInfoList colInfo_;
  TCells cells_;
  TRangeList ranges_;
  TNoteList notes_;
  THLinkList hLinks_;
  int defRowHeight_ = 255;
  int defColWidth_ = 10 * 293;
  bool placed_[2] = {false, false};
  TXlsCellRange writingRange_;
};

}  // namespace zav::xls
