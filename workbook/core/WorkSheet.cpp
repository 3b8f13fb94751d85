/*
 * Loads a worksheet's records from a stream and writes them back, whole or for one cell range, in
 * a fixed order that Size counts in the same parts. While loading, records before the cells go to
 * head_, those after the cells up to WINDOW2 to middle_, and those from WINDOW2 on to tail_.
 * Cells, rows, column information, page breaks, notes, the drawing, merged cells, conditional
 * formats and hyperlinks go to their own lists. A placeholder record keeps the read position of
 * the range entries and of the hyperlinks. Row and column insertions and deletions are passed on
 * to every list, and the row, column, outline and pane setters edit row records, column entries,
 * GUTS and PANE.
 */
#include "WorkSheet.h"

#include <algorithm>

#include "CellRecords.h"
#include "FormulaRecords.h"
#include "LabelRecords.h"
#include "RecordLoader.h"
#include "XlsArguments.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

namespace Id {
// Record identifiers this sheet compares against; the others it uses come from RecordId.
constexpr uint16_t Note = 0x001C, VPageBreak = 0x001A, HPageBreak = 0x001B, Obj = 0x005D, DefColWidth = 0x0055,
                   ColInfo = 0x007D, Guts = 0x0080, StandardWidth = 0x0099, MulRK = 0x00BD, MulBlank = 0x00BE,
                   MergedCells = 0x00E5, Drawing = 0x00EC, CondFmt = 0x01B0, Txo = 0x01B6, Dimensions = 0x0200,
                   DefaultRowHeight = 0x0225, Window2 = 0x023E, Pane = 0x0041, CodeName = 0x01BA,
                   PrintHeaders = 0x002A, PrintGridLines = 0x002B, GridSet = 0x0082;
}  // namespace Id

// A new column width is given as a multiple of this, as in the ten characters an unhidden
// zero-width column gets.
constexpr int kCharacterWidth = 256;

// The cast is not checked: the caller must already know the record's type, from its id or a
// dynamic_cast.
template <class T>
std::unique_ptr<T> Take(std::unique_ptr<TBaseRecord> record) {
  return std::unique_ptr<T>(static_cast<T*>(record.release()));
}

}  // namespace

/// Stands in a kept list for a part the sheet writes itself; its size is counted by the sheet.
class TSheetPartRecord : public TBaseRecord {
 public:
  // It holds no bytes of its own; only its place in head_, middle_ or tail_ matters.
  TSheetPartRecord(const TWorkSheet* sheet, TWorkSheet::Part part) : TBaseRecord(0, {}), sheet_(sheet), part_(part) {}
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TSheetPartRecord>(*this); }
  // Write sets writingRange_ before saving any list, so the part is written for the same range as
  // the rest of the sheet.
  void SaveToStream(TXlsStream& stream) const override { sheet_->WritePart(part_, stream); }
  // Zero, because the sheet's Size already adds the whole ranges_ and hLinks_ totals; counting
  // them here would count them twice.
  int64_t TotalSize() const override { return 0; }
  // A copied placeholder still points at the sheet it was copied from, so Clone calls RebindParts
  // to point it at the copy.
  void Rebind(const TWorkSheet* sheet) { sheet_ = sheet; }

 private:
  const TWorkSheet* sheet_;
  TWorkSheet::Part part_;
};

// cells_ works with the workbook's shared string table and with this sheet's column list.
TWorkSheet::TWorkSheet(TWorkbookGlobals& globals)
    : TSheet(globals), drawing_(globals.DrawingGroup()), cells_(globals.Sst(), colInfo_) {}

void TWorkSheet::Clear() {
  TSheet::Clear();
  head_.Clear();
  middle_.Clear();
  tail_.Clear();
  hPageBreaks_ = THPageBreakList();
  vPageBreaks_ = TVPageBreakList();
  drawing_.Clear();
  colInfo_ = TColInfoList();
  cells_.Clear();
  ranges_.Clear();
  notes_.Clear();
  hLinks_.Clear();
  // Defaults for a sheet with no DEFAULTROWHEIGHT or DEFCOLWIDTH: the width is ten DEFCOLWIDTH
  // units, scaled by 293 as the loader scales them.
  defRowHeight_ = 255;
  defColWidth_ = 10 * 293;
  // Cleared so that the next load places the range and hyperlink placeholders again.
  placed_[0] = placed_[1] = false;
}

// Only the first MERGEDCELLS, CONDFMT or HLINK of a part adds a placeholder, so every entry of
// that part is written together where the first one was read.
void TWorkSheet::PlacePart(Part part, TBaseRecordList& list) {
  if (placed_[static_cast<int>(part)]) return;
  list.Add(std::make_unique<TSheetPartRecord>(this, part));
  placed_[static_cast<int>(part)] = true;
}

void TWorkSheet::RebindParts() {
  for (TBaseRecordList* list : {&head_, &middle_, &tail_})
    for (int i = 0; i < list->Count(); ++i)
      if (auto* part = dynamic_cast<TSheetPartRecord*>(list->Get(i))) part->Rebind(this);
}

// Part::Ranges writes the merged cells and conditional formats; any other part writes the
// hyperlinks.
void TWorkSheet::WritePart(Part part, TXlsStream& stream) const {
  if (part == Part::Ranges) ranges_.SaveRangeToStream(stream, writingRange_);
  else hLinks_.SaveRangeToStream(stream, writingRange_);
}

// ---- Loading ----

void TWorkSheet::LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) {
  // Clear resets the defaults and placed_, so nothing from an earlier load stays.
  Clear();
  TakeBof(std::move(bof));
  TBaseRecordList* current = &head_;
  TFormulaRecord* lastFormula = nullptr;
  TShrFmlaRecordList shared;
  // Also the value before any DEFCOLWIDTH is seen, so a STANDARDWIDTH read first is taken.
  int lastDefColWidth = 8;  // DEFCOLWIDTH's own default
  bool standardWidthTaken = false;
  bool objectsKeptAsRead = false;
  TRecordHeader header;
  while (ReadRecordHeader(stream, header)) {
    auto record = LoadRecord(stream, header);
    const uint16_t id = record->Id();
    // WINDOW2 switches the list before the cell test, so WINDOW2 itself is the first record of
    // tail_.
    if (id == Id::Window2) current = &tail_;
    // The cells begin with DIMENSIONS, a ROW or a cell; what follows them up to WINDOW2 stays
    // after them.
    const bool cellBlock = id == Id::Dimensions || id == RecordId::Row || id == Id::MulRK || id == Id::MulBlank ||
                           dynamic_cast<TCellRecord*>(record.get()) != nullptr;
    // Only head_ moves on to middle_: a cell found after WINDOW2 does not take current back.
    if (cellBlock && current == &head_) current = &middle_;
    // At EOF the drawing is finished first; then formulas are resolved against the shared formulas
    // gathered during the load, row records are completed and the special records are fixed.
    if (id == RecordId::Eof) {
      eof_ = std::move(record);
      drawing_.FinishLoad();
      cells_.Cells().FixFormulaTokens(shared);
      cells_.CompleteRowRecords();
      FixSpecialRecords();
      return;
    }
    // A BOF inside the sheet starts an embedded chart and is accepted only when the drawing
    // expects one.
    if (id == RecordId::Bof) {
      if (!drawing_.ExpectsChart()) RaiseXls(XlsMessage::InvalidRecords);
      ReadChart(stream, std::move(record));
      continue;
    }
    // Ignored records are dropped and written nowhere.
    if (dynamic_cast<TIgnoreRecord*>(record.get())) continue;
    // The label is attached to the workbook's table before any list takes it.
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) label->AttachToSST(&globals_->Sst());
    // Every cell goes to cells_ under its row, not into current; a formula cell is also remembered
    // for the SHRFMLA, STRING and ARRAY records that follow it.
    if (auto* cell = dynamic_cast<TCellRecord*>(record.get())) {
      if (auto* formula = dynamic_cast<TFormulaRecord*>(cell)) lastFormula = formula;
      const int row = cell->Row();
      cells_.AddRecord(Take<TCellRecord>(std::move(record)), row);
      continue;
    }
    switch (id) {
      // DIMENSIONS is not kept: Write puts it out with the rows and cells.
      case Id::Dimensions: continue;
      case RecordId::Row: cells_.AddRow(Take<TRowRecord>(std::move(record))); continue;
      case Id::MulRK:
      // The values are added to cells_ one cell at a time; the multiple-value record itself is not
      // kept.
      case Id::MulBlank: cells_.AddMultipleCells(static_cast<TMultipleValueRecord&>(*record)); continue;
      case Id::Note: notes_.AddRecord(Take<TNoteRecord>(std::move(record))); continue;
      case Id::ColInfo: colInfo_.AddRecord(std::move(record)); continue;
      case Id::HPageBreak: hPageBreaks_.AddRecord(std::move(record)); continue;
      case Id::VPageBreak: vPageBreaks_.AddRecord(std::move(record)); continue;
      // The placeholder goes into the current list before the hyperlink is stored, so the
      // hyperlinks are written at the position of the first one read.
      case RecordId::HLink:
        PlacePart(Part::HLinks, *current);
        hLinks_.Add(Take<THLinkRecord>(std::move(record)));
        continue;
      case Id::Drawing:
        // Objects kept as read would be written after the drawing and then taken for its own.
        if (objectsKeptAsRead) RaiseXls(XlsMessage::EscherLoadError);
        drawing_.AddEscherRecord(*record);
        continue;
      case Id::Obj:
      case Id::Txo:
        // Without Escher data the record breaks out of the switch and stays in the current list as
        // read; a DRAWING record after it then raises an error.
        if (!drawing_.HasEscherData()) {  // an object without Escher records stays as read
          objectsKeptAsRead = true;
          break;
        }
        if (id == Id::Obj) drawing_.AddObj(std::move(record));
        else drawing_.AddTxo(std::move(record));
        continue;
      case Id::MergedCells:
      case Id::CondFmt: {
        // The entry is built from the record and the stream, and stored in ranges_; the record
        // itself is not kept in the current list.
        PlacePart(Part::Ranges, *current);
        std::unique_ptr<TRangeEntry> entry;
        if (id == Id::MergedCells) entry = std::make_unique<TMergedCells>();
        else entry = std::make_unique<TCondFmt>();
        entry->LoadFromStream(stream, *record);
        ranges_.Add(std::move(entry));
        continue;
      }
      case RecordId::ShrFmla:
        // Keyed by the cell of the formula read just before it: row 5 and column 2 give 5 | (2 <<
        // 16) = 131077. The shared formulas are only resolved at EOF.
        if (!lastFormula) RaiseXls(XlsMessage::InvalidRecords);
        static_cast<TShrFmlaRecord&>(*record).SetKey(static_cast<uint32_t>(lastFormula->Row()) |
                                                     (static_cast<uint32_t>(lastFormula->Column()) << 16));
        shared.Add(std::move(record));
        continue;
      case RecordId::String:
        if (!lastFormula) RaiseXls(XlsMessage::InvalidRecords);
        // STRING carries the text result of the formula just read; without one before it the
        // records are invalid.
        lastFormula->SetStringResult(static_cast<TStringRecord&>(*record).Value());
        continue;
      case RecordId::Array:
        if (!lastFormula) RaiseXls(XlsMessage::InvalidRecords);
        lastFormula->AttachArray(std::move(record));
        continue;
      case Id::CodeName: codeName_ = Take<TCodeNameRecord>(std::move(record)); continue;
      case Id::DefColWidth: {
        const int width = static_cast<TDefColWidthRecord&>(*record).Width();
        // A DEFCOLWIDTH of 8 does not override a STANDARDWIDTH already taken: after STANDARDWIDTH
        // 2500, width 8 leaves 2500, while width 10 gives 2930.
        if (!(standardWidthTaken && width == 8)) defColWidth_ = width * 293;
        lastDefColWidth = width;
        // break, not continue: DEFCOLWIDTH is also kept in the current list.
        break;
      }
      case Id::StandardWidth:
        // STANDARDWIDTH counts only while the last DEFCOLWIDTH was 8 or none has been read.
        if (lastDefColWidth == 8) {
          defColWidth_ = static_cast<TStandardWidthRecord&>(*record).Width();
          standardWidthTaken = true;
        }
        break;
      case Id::DefaultRowHeight: defRowHeight_ = static_cast<TDefRowHeightRecord&>(*record).Height(); break;
      default: break;
    }
    // Every record that breaks out of the switch is kept, in order, in the part it was read in.
    current->Add(std::move(record));
  }
  // The stream ended without the sheet's EOF.
  RaiseXls(XlsMessage::InvalidRecords);
}

// The substream of an embedded chart, from its BOF to its EOF, goes to the chart's object.
void TWorkSheet::ReadChart(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) {
  drawing_.AddChartRecord(std::move(bof));
  // Nested charts are counted: BOF raises the depth and EOF lowers it, so BOF, BOF, EOF, EOF
  // returns on the fourth record, with every record handed to the drawing.
  int depth = 1;
  TRecordHeader header;
  while (ReadRecordHeader(stream, header)) {
    auto record = LoadRecord(stream, header);
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) label->AttachToSST(&globals_->Sst());
    if (record->Id() == RecordId::Bof) ++depth;
    if (record->Id() == RecordId::Eof) --depth;
    drawing_.AddChartRecord(std::move(record));
    if (depth == 0) return;
  }
  // The stream ended before the chart's own EOF.
  RaiseXls(XlsMessage::InvalidRecords);
}

// ---- Saving ----

void TWorkSheet::UpdateGuts() {
  // GUTS is rebuilt only after an outline level has changed: rows from their largest outline
  // level, columns through the column list.
  if (!guts_ || !guts_->Recalc) return;
  guts_->SetRowLevel(cells_.Rows().MaxOutlineLevel());
  colInfo_.CalcGuts(*guts_);
  guts_->Recalc = false;
}

int64_t TWorkSheet::Size(const TXlsCellRange& range, bool withDrawing) {
  // The frame is required and GUTS updated first, so the size counted matches what Write then
  // writes.
  RequireFrame();
  UpdateGuts();
  int64_t size = FrameSize() + head_.TotalSize() + middle_.TotalSize() + tail_.TotalSize() +
                 (codeName_ ? codeName_->TotalSize() : 0);
  size += hPageBreaks_.TotalRangeSize(range.Top, range.Bottom) + vPageBreaks_.TotalRangeSize(range.Left, range.Right);
  size += colInfo_.TotalRangeSize(range) + cells_.TotalRangeSize(range) + notes_.TotalRangeSize(range);
  size += ranges_.TotalRangeSize(range) + hLinks_.TotalRangeSize(range);
  // The drawing is counted only when Write is asked to write it.
  if (withDrawing) size += drawing_.TotalSize();
  return size;
}

// BOF, the records before the cells, page breaks, column information, DIMENSIONS with rows and
// cells, the drawing, notes, the records after the cells, the records from WINDOW2 on, merged
// cells and conditional formats, hyperlinks, the code name, EOF: the parts Size counts.
void TWorkSheet::Write(TXlsStream& stream, const TXlsCellRange& range, bool withDrawing) {
  RequireFrame();
  UpdateGuts();
  // Set before any list is saved, because placeholders in head_, middle_ and tail_ call WritePart
  // with this range.
  writingRange_ = range;
  SaveBof(stream);
  head_.SaveToStream(stream);
  hPageBreaks_.SaveRangeToStream(stream, range.Top, range.Bottom);
  vPageBreaks_.SaveRangeToStream(stream, range.Left, range.Right);
  colInfo_.SaveRangeToStream(stream, range);
  cells_.SaveRangeToStream(stream, range);
  if (withDrawing) drawing_.SaveToStream(stream);
  notes_.SaveRangeToStream(stream, range);
  middle_.SaveToStream(stream);
  tail_.SaveToStream(stream);
  // Without a placeholder, the part is written at this fixed place instead.
  if (!placed_[static_cast<int>(Part::Ranges)]) ranges_.SaveRangeToStream(stream, range);
  if (!placed_[static_cast<int>(Part::HLinks)]) hLinks_.SaveRangeToStream(stream, range);
  if (codeName_) codeName_->SaveToStream(stream);
  SaveEof(stream);
}

std::unique_ptr<TSheet> TWorkSheet::Clone() const {
  auto copy = std::make_unique<TWorkSheet>(*globals_);
  // The copied BOF comes back as a base record and is cast back to TBOFRecord.
  copy->bof_.reset(static_cast<TBOFRecord*>(TBaseRecord::CopyTo(bof_.get()).release()));
  copy->eof_ = TBaseRecord::CopyTo(eof_.get());
  copy->head_.CopyFrom(head_);
  copy->middle_.CopyFrom(middle_);
  copy->tail_.CopyFrom(tail_);
  copy->hPageBreaks_.CopyFrom(&hPageBreaks_);
  copy->vPageBreaks_.CopyFrom(&vPageBreaks_);
  copy->drawing_.CopyFrom(drawing_);
  copy->colInfo_.CopyFrom(colInfo_);
  copy->cells_.CopyFrom(cells_);
  copy->ranges_.CopyFrom(ranges_);
  copy->notes_.CopyFrom(notes_);
  copy->hLinks_.CopyFrom(hLinks_);
  copy->defRowHeight_ = defRowHeight_;
  copy->defColWidth_ = defColWidth_;
  // placed_ is copied so the copy writes each part either through its placeholders or at the fixed
  // place, as the original does.
  copy->placed_[0] = placed_[0];
  copy->placed_[1] = placed_[1];
  // Must run after head_, middle_ and tail_ are copied, so the copied placeholders write the
  // copy's own ranges and hyperlinks.
  copy->RebindParts();
  copy->CopyCodeName(*this);
  copy->FixSpecialRecords();
  return copy;
}

// ---- Rows and columns ----

void TWorkSheet::InsertAndCopyRowsAndCols(int firstRow, int lastRow, int firstCol, int lastCol, int destRow,
                                          int destCol, int rowCount, int colCount, const TSheetInfo& sheetInfo,
                                          bool onlyFormulas) {
  if (rowCount > 0) {
    // The number of rows made: three source rows copied twice give six.
    const int inserted = (lastRow - firstRow + 1) * rowCount;
    // The source rows, where the insertion leaves them.
    const int first = firstRow >= destRow ? firstRow + inserted : firstRow;
    // For source rows 2 to 4, destination row 1 and count 2, six rows are inserted above the
    // sources, so the copies are taken from rows 8 to 10.
    const int last = first + (lastRow - firstRow);
    // Each part first moves its items for the insertion, then copies from the moved source rows;
    // the notes copy last, taking the drawing their objects live in.
    cells_.InsertAndCopyRows(firstRow, lastRow, destRow, rowCount, sheetInfo, onlyFormulas);
    ranges_.ArrangeInsertRange(destRow, inserted, 0, 0, sheetInfo);
    ranges_.InsertAndCopyRowsOrCols(first, last, destRow, rowCount, 0, -1, 0, 0);
    notes_.ArrangeInsertRange(destRow, inserted, 0, 0, sheetInfo, drawing_);
    hPageBreaks_.ArrangeInsert(destRow, inserted);
    hLinks_.ArrangeInsertRange(destRow, inserted, 0, 0);
    hLinks_.InsertAndCopyRange(first, last, destRow, rowCount, 0, -1, 0, 0);
    drawing_.ArrangeInsertRange(destRow, inserted, 0, 0);
    drawing_.ArrangeChartFormulas(sheetInfo, destRow, inserted, 0, 0);
    drawing_.InsertAndCopyRange(first, last, destRow, rowCount, 0, -1, 0, 0);
    notes_.InsertAndCopyRange(first, last, destRow, rowCount, 0, -1, 0, 0, drawing_);
  }
  if (colCount > 0) {
    // The same as for rows, with columns: the column list inserts the new columns and then copies
    // the source columns' entries into them.
    const int inserted = (lastCol - firstCol + 1) * colCount;
    const int first = firstCol >= destCol ? firstCol + inserted : firstCol;
    const int last = first + (lastCol - firstCol);
    cells_.InsertAndCopyCols(firstCol, lastCol, destCol, colCount, sheetInfo, onlyFormulas);
    colInfo_.InsertColumns(destCol, inserted);
    colInfo_.CopyColumns(first, last, destCol, colCount);
    ranges_.ArrangeInsertRange(0, 0, destCol, inserted, sheetInfo);
    ranges_.InsertAndCopyRowsOrCols(0, -1, 0, 0, first, last, destCol, colCount);
    notes_.ArrangeInsertRange(0, 0, destCol, inserted, sheetInfo, drawing_);
    vPageBreaks_.ArrangeInsert(destCol, inserted);
    hLinks_.ArrangeInsertRange(0, 0, destCol, inserted);
    hLinks_.InsertAndCopyRange(0, -1, 0, 0, first, last, destCol, colCount);
    drawing_.ArrangeInsertRange(0, 0, destCol, inserted);
    drawing_.ArrangeChartFormulas(sheetInfo, 0, 0, destCol, inserted);
    drawing_.InsertAndCopyRange(0, -1, 0, 0, first, last, destCol, colCount);
    notes_.InsertAndCopyRange(0, -1, 0, 0, first, last, destCol, colCount, drawing_);
  }
}

// Deletion passes negative counts to the same arrange calls that insertion uses; nothing is
// copied.
void TWorkSheet::DeleteRowsAndCols(int row, int rowCount, int col, int colCount, const TSheetInfo& sheetInfo) {
  if (rowCount > 0) {
    cells_.DeleteRows(row, rowCount, sheetInfo);
    ranges_.ArrangeInsertRange(row, -rowCount, 0, 0, sheetInfo);
    notes_.ArrangeInsertRange(row, -rowCount, 0, 0, sheetInfo, drawing_);
    // Page breaks inside the deleted rows are removed, not only moved.
    hPageBreaks_.DeletePositions(row, rowCount);
    hLinks_.ArrangeInsertRange(row, -rowCount, 0, 0);
    drawing_.ArrangeInsertRange(row, -rowCount, 0, 0);
    drawing_.ArrangeChartFormulas(sheetInfo, row, -rowCount, 0, 0);
  }
  if (colCount > 0) {
    cells_.DeleteCols(col, colCount, sheetInfo);
    colInfo_.DeleteColumns(col, colCount);
    ranges_.ArrangeInsertRange(0, 0, col, -colCount, sheetInfo);
    notes_.ArrangeInsertRange(0, 0, col, -colCount, sheetInfo, drawing_);
    vPageBreaks_.DeletePositions(col, colCount);
    hLinks_.ArrangeInsertRange(0, 0, col, -colCount);
    drawing_.ArrangeInsertRange(0, 0, col, -colCount);
    drawing_.ArrangeChartFormulas(sheetInfo, 0, 0, col, -colCount);
  }
}

// Only formulas are adjusted here, in the cells and in the charts; no item of the sheet moves.
void TWorkSheet::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {
  cells_.ArrangeInsertRange(rowPos, rowCount, sheetInfo, colPos, colCount);
  drawing_.ArrangeChartFormulas(sheetInfo, rowPos, rowCount, colPos, colCount);
}

void TWorkSheet::ArrangeInsertSheets(const TSheetChange& change) {
  cells_.Cells().ArrangeInsertSheets(change);
  drawing_.ArrangeChartSheets(change);
}

// Notes count as well, so a note below the last cell makes its row the last used.
int TWorkSheet::LastUsedRow() const {
  int last = cells_.LastUsedRow();
  for (int i = 0; i < notes_.Count(); ++i) last = std::max(last, notes_.Item(i).Row());
  return last;
}

int TWorkSheet::LastUsedColumn() const {
  int last = cells_.Cells().LastUsedColumn();
  for (int i = 0; i < notes_.Count(); ++i) last = std::max(last, notes_.Item(i).Column());
  return last;
}

// ---- Columns ----

TColInfo& TWorkSheet::ColumnEntry(int column, int defaultXF) {
  // A missing column gets an entry with the default width, the given XF and no options.
  int index = 0;
  if (!colInfo_.Find(column, index)) {
    colInfo_.Add({static_cast<uint16_t>(column), static_cast<uint16_t>(defColWidth_), static_cast<uint16_t>(defaultXF), 0});
    // Looked up again, since the new entry's position in the list is only known after Add.
    colInfo_.Find(column, index);
  }
  // GetItems gives a const entry; the entry is changed in place through it.
  return const_cast<TColInfo&>(colInfo_.GetItems(index));
}

int TWorkSheet::ColumnWidth(int column, bool hiddenAsZero) {
  int index = 0;
  if (!colInfo_.Find(column, index)) return defColWidth_;
  const TColInfo& info = colInfo_.GetItems(index);
  // Bit 1 of the options marks a hidden column; its stored width stays as it was.
  return hiddenAsZero && (info.Options & 1) ? 0 : info.Width;
}

void TWorkSheet::SetColumnWidth(int column, int width) {
  CheckColumn(column);
  CheckProperty(width, "ColumnWidth", 0, 65535);
  // A column without an entry gets one with XF 15 before its width is set.
  ColumnEntry(column, 15).Width = static_cast<uint16_t>(width);
}

bool TWorkSheet::ColumnHidden(int column) {
  int index = 0;
  return colInfo_.Find(column, index) && (colInfo_.GetItems(index).Options & 1);
}

void TWorkSheet::SetColumnHidden(int column, bool hidden) {
  CheckColumn(column);
  TColInfo& info = ColumnEntry(column, 15);
  info.Options = static_cast<uint16_t>(hidden ? info.Options | 1 : info.Options & ~1);
  // Unhiding a column whose width is 0 gives it ten characters: 10 × 256 = 2560.
  if (!hidden && info.Width == 0) info.Width = 10 * kCharacterWidth;
}

int TWorkSheet::ColumnXF(int column) {
  int index = 0;
  // -1 means the column has no entry of its own.
  return colInfo_.Find(column, index) ? colInfo_.GetItems(index).XF : -1;
}

void TWorkSheet::SetColumnXF(int column, int xf) {
  CheckColumn(column);
  CheckFormat(xf, "ColumnFormat");
  ColumnEntry(column, xf).XF = static_cast<uint16_t>(xf);
}

int TWorkSheet::ColumnOutlineLevel(int column) {
  int index = 0;
  return colInfo_.Find(column, index) ? colInfo_.GetItems(index).OutlineLevel() : 0;
}

void TWorkSheet::SetColumnOutlineLevel(int column, int level) {
  CheckColumn(column);
  CheckOutlineLevel(level);
  TColInfo& info = ColumnEntry(column, 15);
  // The level takes option bits 8 to 10: level 3 clears 0x0700 and sets 0x0300. GUTS is then
  // marked for recalculation.
  info.Options = static_cast<uint16_t>((info.Options & ~0x0700) | (level << 8));
  RecalcGuts();
}

// ---- Rows ----

int TWorkSheet::RowHeight(int row, bool hiddenAsZero) const {
  // A row without a record has the sheet's default height.
  if (!cells_.Rows().HasRow(row)) return defRowHeight_;
  const TRowRecord* record = cells_.Rows().GetRow(row);
  return hiddenAsZero && record->Hidden() ? 0 : record->Height();
}

void TWorkSheet::SetRowHeight(int row, int height) {
  CheckRow(row);
  CheckProperty(height, "RowHeight", 0, kMaxRowHeight);
  cells_.Rows().AddRowIfMissing(row);
  TRowRecord* record = cells_.Rows().GetRow(row);
  record->SetHeight(height);
  // An explicit height turns automatic height off, so the row keeps the value set.
  record->SetAutoHeight(false);
}

bool TWorkSheet::RowHidden(int row) const { return cells_.Rows().HasRow(row) && cells_.Rows().GetRow(row)->Hidden(); }

void TWorkSheet::SetRowHidden(int row, bool hidden) {
  CheckRow(row);
  cells_.Rows().AddRowIfMissing(row);
  cells_.Rows().GetRow(row)->SetHidden(hidden);
}

int TWorkSheet::RowXF(int row) const {
  if (!cells_.Rows().HasRow(row)) return -1;
  const TRowRecord* record = cells_.Rows().GetRow(row);
  // A row's XF counts only when option bit 0x80 is set; otherwise -1.
  return (record->Options() & 0x80) ? record->GetXF() : -1;
}

void TWorkSheet::SetRowXF(int row, int xf) {
  CheckRow(row);
  CheckFormat(xf, "RowFormat");
  cells_.Rows().AddRowIfMissing(row);
  cells_.Rows().GetRow(row)->SetXF(xf);
  // Every cell already in the row takes the row's new XF as well.
  if (TCellRecordList* cells = cells_.Cells().Row(row))
    for (int i = 0; i < cells->Count(); ++i) cells->Cell(i)->SetXF(xf);
}

int TWorkSheet::RowOutlineLevel(int row) const {
  return cells_.Rows().HasRow(row) ? cells_.Rows().GetRow(row)->OutlineLevel() : 0;
}

void TWorkSheet::SetRowOutlineLevel(int row, int level) {
  CheckRow(row);
  CheckOutlineLevel(level);
  cells_.Rows().AddRowIfMissing(row);
  TRowRecord* record = cells_.Rows().GetRow(row);
  // The row's outline level takes the low three option bits.
  record->SetOptions((record->Options() & ~0x07) | level);
  RecalcGuts();
}

void TWorkSheet::RecalcGuts() {
  if (!guts_) {
    // A new GUTS starts as eight zero bytes and goes after the last of PRINTHEADERS,
    // PRINTGRIDLINES and GRIDSET; guts_ only points at it.
    auto created = std::make_unique<TGutsRecord>(Id::Guts, std::vector<uint8_t>(8, 0));
    guts_ = created.get();
    InsertAfterLast(std::move(created), {Id::PrintHeaders, Id::PrintGridLines, Id::GridSet});
  }
  // The values are filled in only when the sheet is next sized or written.
  guts_->Recalc = true;
}

void TWorkSheet::CheckFormat(int xf, std::string_view property) const {
  // An XF must index an existing format: 0 up to the count minus one.
  CheckProperty(xf, property, 0, globals_->XF().Count() - 1);
}

void TWorkSheet::CheckOutlineLevel(int level) { CheckProperty(level, "OutlineLevel", 0, kMaxOutlineLevel); }

bool TWorkSheet::RowHeightAutomatic(int row) const {
  // A row without a record counts as automatic height.
  return !cells_.Rows().HasRow(row) || cells_.Rows().GetRow(row)->AutoHeight();
}

void TWorkSheet::SetRowHeightAutomatic(int row, bool automatic) {
  CheckRow(row);
  cells_.Rows().AddRowIfMissing(row);
  cells_.Rows().GetRow(row)->SetAutoHeight(automatic);
}

// ---- Panes ----

void TWorkSheet::SetFreezePanes(bool frozen) {
  if (!frozen) {
    // Walked from the end, so a deletion does not shift a PANE not yet checked.
    for (int i = tail_.Count() - 1; i >= 0; --i)
      if (tail_.Get(i) && tail_.Get(i)->Id() == Id::Pane) tail_.Delete(i);
    pane_ = nullptr;
    if (window2_) window2_->SetFrozenPanes(false);
    return;
  }
  // An existing pane is left as it is; with fewer than two records in tail_ none is made.
  if (pane_ || tail_.Count() < 2) return;
  auto created = std::make_unique<TPaneRecord>(Id::Pane, std::vector<uint8_t>(10, 0));
  pane_ = created.get();
  // Inserted at position 1, right after the first record of tail_, which is WINDOW2 after a load.
  tail_.Insert(1, std::move(created));
}

void TWorkSheet::SetSplit(int rows, int columns) {
  CheckRow(rows);
  CheckColumn(columns);
  // A split of no rows and no columns removes the pane.
  if (rows == 0 && columns == 0) {
    SetFreezePanes(false);
    return;
  }
  SetFreezePanes(true);
  // SetFreezePanes makes no pane when tail_ is too short; then the split is not stored.
  if (!pane_) return;
  pane_->SetXSplit(columns);
  pane_->SetYSplit(rows);
  pane_->SetFirstRow(rows);
  pane_->SetFirstColumn(columns);
  pane_->SetActivePane(0);
  // The active pane is reset to 0 and then adjusted to the split just set.
  pane_->FixActivePane();
  if (window2_) {
    window2_->SetFrozenPanes(true);
    window2_->SetFrozenNoSplit(true);
  }
}

void TWorkSheet::GetSplit(int& rows, int& columns) const {
  // Without a pane the split reads as no rows and no columns.
  rows = pane_ ? pane_->YSplit() : 0;
  columns = pane_ ? pane_->XSplit() : 0;
}

}  // namespace zav::xls
