/*
 * Holds a sheet's cells as a vector indexed by row, where each slot is a per-row cell list or
 * null. These lists are kept in step with the sheet's ROW records and with formulas_, an index of
 * formula cells. Every add, extract, replace and delete passes through Track or Untrack, so the
 * index follows the formula cells. SetValue and SetFormula build the new record first, then fit
 * the ROW record's column span, then drop empty trailing rows. Row and column insertion and
 * deletion shift rows_ and rewrite references through ArrangeInsertRange, which uses the index to
 * visit only the formulas a change can reach.
 */
#include "CellList.h"

#include <algorithm>

#include "CellRecords.h"
#include "ColInfo.h"
#include "FormulaArrange.h"
#include "FormulaRecords.h"
#include "LabelRecords.h"
#include "SheetRecordLists.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr int kDefaultXF = 15;

// The downcast is unchecked; it is used only on records taken out of a cell list or copied from a
// cell.
std::unique_ptr<TCellRecord> TakeCell(std::unique_ptr<TBaseRecord> record) {
  return std::unique_ptr<TCellRecord>(static_cast<TCellRecord*>(record.release()));
}

}  // namespace

TCellList::TCellList(TSST& sst, TRowRecordList& rows, TColInfoList& columns)
    : sst_(sst), rowRecords_(rows), columns_(columns) {}

TCellList::~TCellList() = default;

TCellRecordList* TCellList::Row(int row) const {
  // A negative row, a row past the end, or a row never written gives null.
  return row >= 0 && row < Count() ? rows_[static_cast<size_t>(row)].get() : nullptr;
}

TCellRecord* TCellList::Cell(int row, int column) const {
  TCellRecordList* list = Row(row);
  int index = 0;
  if (!list || !list->Find(column, index)) return nullptr;
  return list->Cell(index);
}

TCellRecordList& TCellList::RowForWriting(int row) {
  // Growing the vector fills the gap with null slots. For example, writing row 5 into 2 rows adds
  // slots 2 to 5, and only slot 5 gets a list.
  if (row >= Count()) rows_.resize(static_cast<size_t>(row) + 1);
  auto& slot = rows_[static_cast<size_t>(row)];
  if (!slot) slot = std::make_unique<TCellRecordList>();
  return *slot;
}

void TCellList::Track(TCellRecord* cell) {
  if (TFormulaRecord* formula = cell ? cell->AsFormula() : nullptr) formulas_.Add(formula);
}

void TCellList::Untrack(TCellRecord* cell) {
  if (TFormulaRecord* formula = cell ? cell->AsFormula() : nullptr) formulas_.Remove(formula);
}

void TCellList::UntrackRow(TCellRecordList* row) {
  if (!row) return;
  for (int i = 0; i < row->Count(); ++i) Untrack(row->Cell(i));
}

void TCellList::ArrangeRow(TCellRecordList& row, int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos,
                           int colCount) {
  // A member vector is reused to save an allocation per row. Reaches are taken before the move
  // because Moved needs each formula's old reach to find it in the index.
  std::vector<std::pair<TFormulaRecord*, TFormulaReach>>& before = reachesBefore_;
  before.clear();
  for (int i = 0; i < row.Count(); ++i)
    if (TFormulaRecord* formula = row.Cell(i)->AsFormula()) before.emplace_back(formula, TFormulaIndex::ReachOf(*formula));
  row.ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
  for (const auto& [formula, reach] : before) formulas_.Moved(formula, reach);
}

void TCellList::AddRecord(std::unique_ptr<TCellRecord> cell, int row) {
  // A cell past the last column could be neither read nor written back: the file is refused.
  CheckCell(row, cell->Column());
  TCellRecord* added = cell.get();
  RowForWriting(row).Add(std::move(cell));
  Track(added);
}

void TCellList::Clear() {
  rows_.clear();
  formulas_.Clear();
}

void TCellList::CheckCell(int row, int column) const {
  if (row < 0 || row > kMaxRow) RaiseXls(XlsMessage::InvalidRow, {static_cast<long long>(row)});
  if (column < 0 || column > kMaxColumn) RaiseXls(XlsMessage::InvalidColumn, {static_cast<long long>(column)});
}

TXlsCellValue TCellList::GetValueX2(int row, int column, std::vector<TXlsRichRun>& runs) const {
  CheckCell(row, column);
  runs.clear();
  const TCellRecord* cell = Cell(row, column);
  // A missing cell gives a default value and leaves the runs empty.
  if (!cell) return {};
  TXlsCellValue value;
  value.XF = cell->XF();
  value.IsFormula = cell->AsFormula() != nullptr;
  // Shared-string labels give their text and their rich-text runs; every other kind gives its
  // value through GetValue, with no runs.
  if (const auto* label = dynamic_cast<const TLabelSSTRecord*>(cell)) {
    value.Value = label->Text();
    runs = label->RichRuns();
  } else {
    value.Value = cell->GetValue();
  }
  return value;
}

TXlsCellValue TCellList::GetValue(int row, int column) const {
  std::vector<TXlsRichRun> runs;
  return GetValueX2(row, column, runs);
}

int TCellList::DefaultFormat(int row, int column) const {
  if (rowRecords_.HasRow(row)) {
    const TRowRecord* record = rowRecords_.GetRow(row);
    // A row whose options have that flag set gives its own format; otherwise the column's format
    // is used, and kDefaultXF when neither applies.
    if (record->Options() & 0x80) return record->GetXF();
  }
  int index = 0;
  if (columns_.Find(column, index)) return columns_.GetItems(index).XF;
  return kDefaultXF;
}

std::unique_ptr<TCellRecord> TCellList::MakeCell(int row, int column, int xf, const XlsVariant& value,
                                                 const std::vector<TXlsRichRun>& runs) const {
  auto blankOrNothing = [&]() -> std::unique_ptr<TCellRecord> {
    // A blank is needed only when its format differs from the row or column default. Otherwise no
    // record is made, and the cell is removed.
    return xf != DefaultFormat(row, column) ? TBlankRecord::Create(row, column, xf) : nullptr;
  };
  auto text = [&](std::u16string_view content) -> std::unique_ptr<TCellRecord> {
    auto label = TLabelSSTRecord::CreateFromData(row, column, xf, &sst_);
    label->SetRichText(content, runs);
    return label;
  };
  if (const auto* number = std::get_if<double>(&value)) {
    // A number that EncodeRK can pack goes into the compact RK record; any other number takes a
    // full NUMBER record.
    if (const auto rk = EncodeRK(*number)) return TRKRecord::Create(row, column, xf, *rk);
    auto cell = TNumberRecord::Create(row, column, xf);
    cell->SetValue(*number);
    return cell;
  }
  // Dates are stored as shared-string text made from their serial number, not as numbers.
  if (const auto* date = std::get_if<XlsDateTime>(&value)) return text(DateTimeToText(date->serial));
  // An empty string is treated like no value: a blank or nothing.
  if (const auto* string = std::get_if<std::u16string>(&value)) return string->empty() ? blankOrNothing() : text(*string);
  if (std::holds_alternative<bool>(value) || std::holds_alternative<XlsError>(value)) {
    auto cell = TBoolErrRecord::Create(row, column, xf);
    cell->SetValue(value);
    return cell;
  }
  return blankOrNothing();
}

// The new cell is made before anything changes, so a value the cell cannot hold changes nothing.
void TCellList::SetValue(int row, int column, const XlsVariant& value, int xf, const std::vector<TXlsRichRun>& runs) {
  CheckCell(row, column);
  const TCellRecord* existing = Cell(row, column);
  // A negative xf keeps the existing cell's format, or the row or column default when there is no
  // cell.
  if (xf < 0) xf = existing ? existing->XF() : DefaultFormat(row, column);
  std::unique_ptr<TCellRecord> cell = MakeCell(row, column, xf, value, runs);
  // The ROW record must exist before Replace, because WidenRowRecord reads it through GetRow.
  rowRecords_.AddRowIfMissing(row);
  Replace(row, column, std::move(cell));
}

void TCellList::SetValue(int row, int column, const TXlsCellValue& value) { SetValue(row, column, value.Value, value.XF); }

std::unique_ptr<TCellRecord> TCellList::Extract(int row, int column) {
  TCellRecordList* list = Row(row);
  int index = 0;
  if (!list || !list->Find(column, index)) return nullptr;
  // The cell leaves both the row and the formula index; the caller owns it.
  auto cell = TakeCell(list->Extract(index));
  Untrack(cell.get());
  return cell;
}

void TCellList::Insert(std::unique_ptr<TCellRecord> cell) {
  TCellRecord* added = cell.get();
  // The cell's own Row() chooses the list, and AddSorted keeps that list ordered by column.
  RowForWriting(cell->Row()).AddSorted(std::move(cell));
  Track(added);
}

// The new cell goes in before the old one is freed, so a text both use keeps its entry. A cell
// that takes the place of another takes its slot in the row, which stays in order.
void TCellList::Replace(int row, int column, std::unique_ptr<TCellRecord> cell) {
  if (cell) {
    WidenRowRecord(row, column);
    TCellRecordList& cells = RowForWriting(row);
    TCellRecord* added = cell.get();
    int index = 0;
    std::unique_ptr<TCellRecord> old;
    // Exchange puts the new cell in the old one's slot and hands back the old cell.
    if (cells.Find(column, index)) old = TakeCell(cells.Exchange(index, std::move(cell)));
    else cells.AddSorted(std::move(cell));
    Untrack(old.get());
    Track(added);
    old.reset();
    // This row now holds a cell, so only rows after it can have become empty trailing rows.
    DropTrailingRows(row + 1);
    return;
  }
  // A null cell means removal: a missing cell gives a null, which is simply freed.
  std::unique_ptr<TCellRecord> old = Extract(row, column);
  old.reset();
  FitRowRecord(row);
  // The search starts at 0 because the removed cell may have been the last one of this row and of
  // every row after it.
  DropTrailingRows(0);
}

void TCellList::WidenRowRecord(int row, int column) {
  TRowRecord* record = rowRecords_.GetRow(row);
  // An empty span (last not past first, or last zero) is replaced by this column alone. For
  // example, column 7 gives first 7 and last-plus-one 8.
  if (record->LastColumnPlusOne() <= record->FirstColumn() || record->LastColumnPlusOne() == 0) {
    record->SetFirstColumn(column);
    record->SetLastColumnPlusOne(column + 1);
    return;
  }
  // Otherwise the span only grows. For example, first 3 and last-plus-one 6 with column 9 become 3
  // and 10.
  if (record->LastColumnPlusOne() < column + 1) record->SetLastColumnPlusOne(column + 1);
  if (record->FirstColumn() > column) record->SetFirstColumn(column);
}

// The ROW record of a row spans its cells; a row left without cells keeps its record only when
// the record says something of its own (height, format, outline), with an empty span.
void TCellList::FitRowRecord(int row) {
  if (!rowRecords_.HasRow(row)) return;
  TRowRecord* record = rowRecords_.GetRow(row);
  TCellRecordList* cells = Row(row);
  if (cells && cells->Count() > 0) {
    // The row is sorted so that its first and last cells give the span.
    cells->EnsureSorted();
    record->SetFirstColumn(cells->Cell(0)->Column());
    record->SetLastColumnPlusOne(cells->Cell(cells->Count() - 1)->Column() + 1);
  } else if (record->IsModified()) {
    record->SetFirstColumn(0);
    record->SetLastColumnPlusOne(0);
  } else {
    // A record with nothing of its own is removed together with its last cell.
    rowRecords_.Set(row, nullptr);
  }
}

// From the last row back (not before row), rows with neither cells nor a ROW record of their
// own are dropped from both lists, so the sheet's used area shrinks with its content.
void TCellList::DropTrailingRows(int row) {
  // The walk starts at the highest row of either list, because the two lists can differ in length.
  for (int last = std::max(Count(), rowRecords_.Count()) - 1; last >= row && last >= 0; --last) {
    const bool hasCells = Row(last) && Row(last)->Count() > 0;
    const TRowRecord* record = rowRecords_.HasRow(last) ? rowRecords_.GetRow(last) : nullptr;
    if (hasCells || (record && record->IsModified())) break;
    // Each list is shortened only when it ends at this row.
    if (Count() == last + 1) rows_.pop_back();
    if (rowRecords_.Count() == last + 1) rowRecords_.Delete(last);
  }
}

std::u16string TCellList::GetFormula(int row, int column, const TFormulaContext& context) const {
  CheckCell(row, column);
  const auto* formula = dynamic_cast<const TFormulaRecord*>(Cell(row, column));
  return formula ? formula->FormulaText(context) : std::u16string();
}

void TCellList::SetFormula(int row, int column, std::span<const uint8_t> tokens, const XlsVariant& cachedValue,
                           int xf, std::span<const uint8_t> extra) {
  CheckCell(row, column);
  const TCellRecord* existing = Cell(row, column);
  const int format = xf >= 0 ? xf : existing ? existing->XF() : DefaultFormat(row, column);
  std::unique_ptr<TFormulaRecord> formula =
      tokens.empty() ? nullptr : TFormulaRecord::CreateFromData(row, column, format, tokens, cachedValue, extra);
  rowRecords_.AddRowIfMissing(row);
  Replace(row, column, std::move(formula));
}

void TCellList::SetFormat(int row, int column, int xf) {
  CheckCell(row, column);
  if (TCellRecord* cell = Cell(row, column)) {
    cell->SetXF(xf);
    return;
  }
  // With no cell there, SetValue makes a blank of that format. If xf equals the default, MakeCell
  // returns null and nothing is added.
  SetValue(row, column, {std::monostate{}, xf, false});
}

const TBaseRecord& TCellList::FormulaArrayOrTable(int row, int column) const {
  // Only the row is checked here; a missing or non-formula cell raises the shared-formula error
  // below.
  if (row < 0 || row >= Count()) RaiseXls(XlsMessage::InvalidRow, {static_cast<long long>(row)});
  const auto* formula = dynamic_cast<const TFormulaRecord*>(Cell(row, column));
  if (!formula) RaiseXls(XlsMessage::CantFindSharedFormula);
  if (formula->Array()) return *formula->Array();
  if (formula->Table()) return *formula->Table();
  const auto tokens = formula->Tokens();
  // A formula that is neither an array nor a table raises, naming its row, its column and its
  // first token byte (0 when there are no tokens).
  RaiseXls(XlsMessage::FormulaNotSupported, {static_cast<long long>(row), static_cast<long long>(column),
                                             static_cast<long long>(tokens.empty() ? 0 : tokens[0])});
}

void TCellList::FixFormulaTokens(TShrFmlaRecordList& shared) {
  for (TFormulaRecord* formula : formulas_.All()) {
    uint32_t key = 0;
    int index = 0;
    // Only formulas that point to a shared formula, and whose key is found in shared, are changed.
    if (!formula->IsExp(key) || !shared.Find(key, index)) continue;
    // The reach is taken before mixing, because mixing changes the tokens the index is keyed on.
    const TFormulaReach before = TFormulaIndex::ReachOf(*formula);
    formula->MixShared(*shared.Formula(index));
    formulas_.Moved(formula, before);
  }
}

// Cells on the changed sheet at or after the changed rows (every row when columns change) move
// with their references. Above them only the formulas that reach the changed rows are visited
// (on another sheet, the formulas that name a sheet), so inserting near the end of a long sheet
// costs little however many formulas stand above.
void TCellList::ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos,
                                   int colCount) {
  const bool ownSheet = sheetInfo.InsSheet >= 0 && sheetInfo.InsSheet == sheetInfo.FormulaSheet;
  // The row loop starts at Count() for another sheet (so it does nothing), at 0 when columns
  // change, and otherwise at rowPos.
  const int firstMoved = !ownSheet ? Count() : colCount != 0 ? 0 : std::max(rowPos, 0);
  const std::vector<TFormulaRecord*> above =
      !ownSheet ? formulas_.NamingSheets() : firstMoved > 0 ? formulas_.Reaching(rowPos) : std::vector<TFormulaRecord*>();
  for (TFormulaRecord* formula : above) {
    // Formulas inside the moved rows are skipped here because the row loop arranges them, and
    // visiting them twice would shift them twice.
    if (formula->Row() >= firstMoved) continue;
    const TFormulaReach before = TFormulaIndex::ReachOf(*formula);
    formula->ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
    formulas_.Moved(formula, before);
  }
  for (int row = firstMoved; row < Count(); ++row)
    if (TCellRecordList* cells = Row(row)) ArrangeRow(*cells, rowPos, rowCount, sheetInfo, colPos, colCount);
  // Empty slots shift the rows down to match. A negative rowCount (deletion) adds nothing here,
  // since DeleteRows has already erased those rows.
  if (ownSheet && rowCount > 0 && rowPos < Count())
    InsertEmptySlots(rows_, static_cast<size_t>(rowPos), static_cast<size_t>(rowCount));
}

void TCellList::ArrangeInsertSheets(const TSheetChange& change) {
  for (TFormulaRecord* formula : formulas_.All()) formula->ArrangeInsertSheets(change);
}

void TCellList::InsertAndCopyRows(int firstRow, int lastRow, int destRow, int count, const TSheetInfo& sheetInfo,
                                  bool onlyFormulas) {
  const int block = lastRow - firstRow + 1;
  const int inserted = block * count;
  // Room is made first, which moves the source rows that lie at or after destRow.
  ArrangeInsertRange(destRow, inserted, sheetInfo, 0, 0);
  for (int copy = 0; copy < count; ++copy) {
    for (int k = 0; k < block; ++k) {
      // Source rows at or after destRow have moved down by inserted. For example, copying rows 2
      // to 3 twice to row 2 gives block 2 and inserted 4, so source row 2 is read from row 6.
      const int source = firstRow + k >= destRow ? firstRow + k + inserted : firstRow + k;
      const int landing = destRow + copy * block + k;
      const TCellRecordList* cells = Row(source);
      if (!cells || cells->Count() == 0) continue;
      TCellRecordList& copies = RowForWriting(landing);
      copies.Reserve(copies.Count() + cells->Count());
      for (int i = 0; i < cells->Count(); ++i) {
        const TCellRecord* cell = cells->Cell(i);
        if (onlyFormulas && !cell->AsFormula()) continue;
        auto duplicate = TakeCell(cell->DoCopyTo());
        // The copy's references shift by the distance from the source row to its landing row.
        duplicate->ArrangeCopy(landing - cell->Row(), 0);
        TCellRecord* added = duplicate.get();
        copies.AddInOrder(std::move(duplicate));
        Track(added);
      }
    }
  }
}

void TCellList::InsertAndCopyCols(int firstCol, int lastCol, int destCol, int count, const TSheetInfo& sheetInfo,
                                  bool onlyFormulas) {
  const int block = lastCol - firstCol + 1;
  const int inserted = block * count;
  ArrangeInsertRange(0, 0, sheetInfo, destCol, inserted);
  for (int row = 0; row < Count(); ++row) {
    TCellRecordList* cells = Row(row);
    if (!cells) continue;
    // Copies are gathered first and inserted only after the scan, so the scan never meets its own
    // new cells.
    std::vector<std::unique_ptr<TCellRecord>> copies;
    for (int i = 0; i < cells->Count(); ++i) {
      const TCellRecord* cell = cells->Cell(i);
      // Cells past the inserted block have moved right by inserted; subtracting it gives back
      // their column before the insertion.
      const int original = cell->Column() >= destCol + inserted ? cell->Column() - inserted : cell->Column();
      if (original < firstCol || original > lastCol) continue;
      if (onlyFormulas && !cell->AsFormula()) continue;
      for (int copy = 0; copy < count; ++copy) {
        auto duplicate = TakeCell(cell->DoCopyTo());
        // For example, with firstCol 1, block 2 and destCol 5, original column 2 lands at 6, then
        // at 8.
        duplicate->ArrangeCopy(0, destCol + copy * block + (original - firstCol) - cell->Column());
        copies.push_back(std::move(duplicate));
      }
    }
    for (auto& duplicate : copies) Insert(std::move(duplicate));
  }
}

void TCellList::DeleteRows(int firstRow, int count, const TSheetInfo& sheetInfo) {
  const int end = std::min(firstRow + count, Count());
  if (firstRow < end) {
    for (int row = firstRow; row < end; ++row) UntrackRow(Row(row));
    // Erasing shifts every later row up by count, ahead of the reference update.
    rows_.erase(rows_.begin() + firstRow, rows_.begin() + end);
  }
  ArrangeInsertRange(firstRow, -count, sheetInfo, 0, 0);
}

void TCellList::DeleteCols(int firstCol, int count, const TSheetInfo& sheetInfo) {
  for (int row = 0; row < Count(); ++row) {
    TCellRecordList* cells = Row(row);
    if (!cells) continue;
    // The scan runs backwards so that deleting a cell does not skip the cell after it.
    for (int i = cells->Count() - 1; i >= 0; --i) {
      const int column = cells->Cell(i)->Column();
      if (column >= firstCol && column < firstCol + count) {
        Untrack(cells->Cell(i));
        cells->Delete(i);
      }
    }
  }
  ArrangeInsertRange(0, 0, sheetInfo, firstCol, -count);
}

// Gives -1 when no row holds a cell.
int TCellList::LastUsedRow() const {
  for (int row = Count() - 1; row >= 0; --row)
    if (Row(row) && Row(row)->Count() > 0) return row;
  return -1;
}

// Every cell is scanned, because rows need not be sorted here and the widest row can be anywhere;
// the result is -1 when empty.
int TCellList::LastUsedColumn() const {
  int last = -1;
  for (const auto& cells : rows_) {
    if (!cells) continue;
    for (int i = 0; i < cells->Count(); ++i) last = std::max(last, cells->Cell(i)->Column());
  }
  return last;
}

void TCellList::CopyFrom(const TCellList& other) {
  Clear();
  for (int row = 0; row < other.Count(); ++row) {
    const TCellRecordList* cells = other.Row(row);
    if (!cells) continue;
    // Copies go through AddRecord, so each one is checked and tracked in the formula index.
    for (int i = 0; i < cells->Count(); ++i) AddRecord(TakeCell(cells->Cell(i)->DoCopyTo()), row);
  }
}

// With a null stream, nothing is written and only the size is counted. Rows are clamped to 0 and
// to Count(), and each row is sorted before it is saved or sized.
int64_t TCellList::SaveRows(TXlsStream* stream, int first, int last, const TXlsCellRange& range) const {
  int64_t size = 0;
  for (int row = std::max(first, 0); row <= last && row < Count(); ++row) {
    TCellRecordList* cells = Row(row);
    if (!cells) continue;
    cells->EnsureSorted();
    if (stream) cells->SaveRangeToStream(*stream, range);
    size += cells->TotalRangeSize(range);
  }
  return size;
}

}  // namespace zav::xls
