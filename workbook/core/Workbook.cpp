/*
 * Loads a stream of records into one globals section and a list of sheet sections, and saves them
 * back: the globals are written first, then each sheet, then the sheets' offsets. Edits that cross
 * sheets start on one sheet and are then passed on. Inserting or deleting rows and columns changes
 * the target sheet, then asks every other sheet and the globals to rearrange references by the
 * same signed counts. Inserting sheets clones a sheet or builds empty worksheets and copies the
 * sheet-local names; deleting sheets renumbers the names through a map. TWorkbookFormulaContext
 * answers the questions that formula text needs, and TRowComments keeps row numbers sorted, each
 * row with its indexes.
 */
#include "Workbook.h"

#include <algorithm>
#include <set>

#include "BufferedStream.h"
#include "EmptyWorkbook.h"
#include "FormulaRecords.h"
#include "RecordLoader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Any BOF type other than worksheet or chart becomes a TXlsUnsupportedSheet.
std::unique_ptr<TSheet> MakeSection(int bofType, TWorkbookGlobals& globals) {
  switch (bofType) {
    case TBOFRecord::Worksheet: return std::make_unique<TWorkSheet>(globals);
    case TBOFRecord::Chart: return std::make_unique<TXlsChart>(globals);
    default: return std::make_unique<TXlsUnsupportedSheet>(globals);
  }
}

// The decimal digits of the whole number after the one the digits write (leading zeros dropped,
// none meaning 0), however many digits it has.
std::u16string NextNumber(std::u16string_view digits) {
  // find_first_not_of gives npos for an all-zero or empty string, so min clamps it to size and the
  // result is empty; "009" becomes "9".
  std::u16string next(digits.substr(std::min(digits.find_first_not_of(u'0'), digits.size())));
  // Adds one from the last digit with carry: "129" gives "130", and "9" turns into "0" and
  // carries.
  for (size_t i = next.size(); i-- > 0;) {
    if (next[i] != u'9') {
      ++next[i];
      return next;
    }
    next[i] = u'0';
  }
  // Reached only when every digit was 9, or there were none: "99" gives "100", and "" gives "1".
  return u'1' + next;
}

}  // namespace

// The cells go before their table of texts: they no longer count their uses of it, which would
// reach every text once more for nothing.
TWorkbook::~TWorkbook() {
  globals_.Sst().StopCounting();
  sheets_.clear();
}

void TWorkbook::Clear() {
  sheets_.clear();
  globals_.Clear();
}

TSheet& TWorkbook::Sheet(int index) const {
  // On an empty workbook the message names the range 0 to -1.
  if (index < 0 || index >= SheetCount())
    RaiseXls(XlsMessage::InvalidSheetNumber, {static_cast<long long>(index), 0LL, static_cast<long long>(SheetCount() - 1)});
  return *sheets_[static_cast<size_t>(index)];
}

bool TWorkbook::IsWorkSheet(int sheet) const {
  // False for an index out of range, and for a chart or an unsupported section.
  return sheet >= 0 && sheet < SheetCount() && dynamic_cast<TWorkSheet*>(sheets_[static_cast<size_t>(sheet)].get());
}

TWorkSheet* TWorkbook::WorkSheet(int sheet) const {
  return IsWorkSheet(sheet) ? static_cast<TWorkSheet*>(sheets_[static_cast<size_t>(sheet)].get()) : nullptr;
}

// ---- Loading ----

void TWorkbook::LoadFromStream(TXlsStream& stream) {
  Clear();
  stream.Seek(0);
  bool globalsRead = false;
  TRecordHeader header;
  // Reading stops at the end of the stream or at a record whose id is 0.
  while (ReadRecordHeader(stream, header) && header.Id != 0) {
    auto record = LoadRecord(stream, header);
    // EOF records between sections are skipped; any other top-level record must be a BOF.
    if (record->Id() == RecordId::Eof) continue;
    auto* bof = dynamic_cast<TBOFRecord*>(record.get());
    if (!bof) RaiseXls(XlsMessage::InvalidRecords);
    if (bof->BOFType() == TBOFRecord::Globals) {
      // The sheets' texts live in the globals' table: a second globals section is refused.
      if (globalsRead) RaiseXls(XlsMessage::InvalidRecords);
      globals_.LoadFromStream(stream, std::move(record));
      globalsRead = true;
      continue;
    }
    // Every other BOF starts a new section, which reads its own records from the stream.
    auto sheet = MakeSection(bof->BOFType(), globals_);
    sheet->LoadFromStream(stream, std::move(record));
    sheets_.push_back(std::move(sheet));
  }
  // The text table is sorted only after every section has loaded.
  globals_.Sst().Sort();
}

// ---- Saving ----

// In a workbook with macros every sheet has a code name: a sheet without one gets its name,
// made unique (the trailing digits counting up) among the code names without regard to case.
void TWorkbook::MakeCodeNamesUnique() {
  // Workbooks without macros keep their code names unchanged.
  if (!globals_.HasMacros()) return;
  std::set<std::u16string> taken;
  // The set holds upper-cased names, so a new code name never matches an existing one in any case.
  if (!globals_.CodeName().empty()) taken.insert(WideUpperCase98(globals_.CodeName()));
  for (const auto& sheet : sheets_)
    if (!sheet->CodeName().empty()) taken.insert(WideUpperCase98(sheet->CodeName()));
  for (int i = 0; i < SheetCount(); ++i) {
    TSheet& sheet = *sheets_[static_cast<size_t>(i)];
    // Sheets that already have a code name are skipped, as are sheets past the globals' count,
    // which have no sheet name.
    if (!sheet.CodeName().empty() || i >= globals_.SheetCount()) continue;
    const std::u16string name = globals_.GetSheetName(i);
    // Splits off the trailing digits: "Sheet12" gives base "Sheet" and suffix "12". If "SHEET12"
    // is taken, the suffix goes to "13". "Data" gets suffix "" and then "Data1".
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9') --digits;
    const std::u16string base = name.substr(0, digits);
    std::u16string suffix = name.substr(digits);
    while (taken.count(WideUpperCase98(base + suffix))) suffix = NextNumber(suffix);
    sheet.SetCodeName(base + suffix);
    // Recorded so that later sheets in the loop avoid this name too.
    taken.insert(WideUpperCase98(base + suffix));
  }
}

// The first visible sheet becomes the first tab shown; a hidden sheet may not be the selected one.
void TWorkbook::CheckVisibleSheets() {
  int firstVisible = -1;
  // Walks backwards so that the last assignment is the lowest visible index. With visibilities
  // hidden, visible, visible it ends at 1.
  for (int i = SheetCount() - 1; i >= 0; --i) {
    // A visibility of 0 means visible; a hidden sheet that is selected raises at once.
    if (globals_.GetSheetVisible(i) == 0) firstVisible = i;
    else if (sheets_[static_cast<size_t>(i)]->Selected()) RaiseXls(XlsMessage::MustSelectVisibleSheet);
  }
  if (firstVisible < 0) RaiseXls(XlsMessage::NoVisibleSheets);
  globals_.SetFirstSheetVisible(firstVisible);
}

// The sheets' offsets are known once they are written: the BOUNDSHEET records, written before
// them, are written again with their offsets (rather than every part measured beforehand).
void TWorkbook::SaveToStream(TXlsStream& stream) {
  MakeCodeNamesUnique();
  globals_.Sst().ClearUnused();
  // Each sheet section needs its own BOUNDSHEET entry, so differing counts are refused before
  // anything is written.
  if (globals_.SheetCount() != SheetCount()) RaiseXls(XlsMessage::InvalidRecords);
  CheckVisibleSheets();
  TBufferedXlsStream buffered(stream);
  const uint64_t start = buffered.Position();
  globals_.SaveToStream(buffered);
  std::vector<uint32_t> offsets;
  for (const auto& sheet : sheets_) {
    // Each offset is taken before the sheet writes its BOF and counts bytes from where the globals
    // began.
    offsets.push_back(static_cast<uint32_t>(buffered.Position() - start));
    sheet->SaveToStream(buffered);
  }
  globals_.WriteSheetOffsets(buffered, offsets);
  buffered.Flush();
}

void TWorkbook::SaveRangeToStream(TXlsStream& stream, int sheet, const TXlsCellRange& range) {
  CheckSheetIndex(sheet, SheetCount() - 1);
  MakeCodeNamesUnique();
  globals_.Sst().ClearUnused();
  // Only one sheet follows the globals here, so its offset is simply the size of the globals as
  // written for this range. It is computed before writing.
  globals_.SetSheetOffset(sheet, static_cast<uint32_t>(globals_.TotalRangeSize(sheet)));
  TBufferedXlsStream buffered(stream);
  globals_.SaveRangeToStream(buffered, sheet);
  sheets_[static_cast<size_t>(sheet)]->SaveRangeToStream(buffered, range);
  buffered.Flush();
}

void TWorkbook::SetActiveSheet(int sheet) {
  // Clears every selection so that at most one sheet ends up selected. An out-of-range index still
  // reaches the globals but selects no sheet.
  for (const auto& section : sheets_) section->SetSelected(false);
  globals_.SetActiveSheet(sheet);
  if (sheet >= 0 && sheet < SheetCount()) sheets_[static_cast<size_t>(sheet)]->SetSelected(true);
}

// ---- Rows and columns ----

void TWorkbook::CheckSheetIndex(int sheet, int highest) const {
  // The caller chooses the highest index allowed; InsertSheets passes SheetCount so that a sheet
  // can be appended.
  if (sheet < 0 || sheet > highest)
    RaiseXls(XlsMessage::InvalidSheetNumber, {static_cast<long long>(sheet), 0LL, static_cast<long long>(highest)});
}

void TWorkbook::InsertAndCopyRows(int sheet, int firstRow, int lastRow, int destRow, int rowCopies, int firstCol,
                                  int lastCol, int destCol, int colCopies, bool onlyFormulas) {
  // Uses 64-bit arithmetic so the product cannot overflow int. Rows 2..4 copied 3 times inserts 9
  // rows.
  const long long rowsInserted = static_cast<long long>(lastRow - firstRow + 1) * rowCopies;
  const long long colsInserted = static_cast<long long>(lastCol - firstCol + 1) * colCopies;
  // The destination may not fall strictly inside the source: rows 10..12 with destRow 11 is
  // refused. Destination plus inserted rows must also end by kMaxRow+1.
  const bool rowsValid = firstRow >= 0 && firstRow <= lastRow && lastRow <= kMaxRow && destRow >= 0 &&
                         (destRow <= firstRow || destRow > lastRow) && rowCopies >= 0 &&
                         destRow + rowsInserted <= kMaxRow + 1;
  const bool colsValid = firstCol >= 0 && firstCol <= lastCol && lastCol <= kMaxColumn && destCol >= 0 &&
                         (destCol <= firstCol || destCol > lastCol) && colCopies >= 0 &&
                         destCol + colsInserted <= kMaxColumn + 1;
  if (!rowsValid || !colsValid) RaiseXls(XlsMessage::InvalidInsertAndCopyRowsArguments);
  CheckSheetIndex(sheet, SheetCount() - 1);
  TSheet& changed = Sheet(sheet);
  // The used area must still fit once it has moved, before anything moves.
  if (rowCopies > 0 && changed.LastUsedRow() >= destRow && changed.LastUsedRow() + rowsInserted > kMaxRow)
    RaiseXls(XlsMessage::TooManyEntries, {changed.LastUsedRow() + rowsInserted, static_cast<long long>(kMaxRow)});
  if (colCopies > 0 && changed.LastUsedColumn() >= destCol && changed.LastUsedColumn() + colsInserted > kMaxColumn)
    RaiseXls(XlsMessage::TooManyEntries,
             {changed.LastUsedColumn() + colsInserted, static_cast<long long>(kMaxColumn)});

  // The first field is the sheet that changed and the second the sheet being adjusted; -1 for the
  // globals.
  TSheetInfo info{sheet, sheet, &globals_.References()};
  changed.InsertAndCopyRowsAndCols(firstRow, lastRow, firstCol, lastCol, destRow, destCol, rowCopies, colCopies, info,
                                   onlyFormulas);
  const int rowCount = static_cast<int>(rowsInserted), colCount = static_cast<int>(colsInserted);
  // The other sheets do not move cells; they only rearrange references that point into the changed
  // sheet.
  for (int i = 0; i < SheetCount(); ++i) {
    if (i == sheet) continue;
    TSheetInfo other{sheet, i, &globals_.References()};
    sheets_[static_cast<size_t>(i)]->ArrangeInsertRange(destRow, rowCount, destCol, colCount, other);
  }
  globals_.ArrangeInsertRange(destRow, rowCount, TSheetInfo{sheet, -1, &globals_.References()}, destCol, colCount);
}

void TWorkbook::DeleteRowsAndCols(int sheet, int row, int rowCount, int col, int colCount) {
  CheckSheetIndex(sheet, SheetCount() - 1);
  // Only the start is checked against the limits; the counts need only be non-negative.
  if (row < 0 || rowCount < 0 || row > kMaxRow) RaiseXls(XlsMessage::InvalidRow, {static_cast<long long>(row)});
  if (col < 0 || colCount < 0 || col > kMaxColumn) RaiseXls(XlsMessage::InvalidColumn, {static_cast<long long>(col)});
  TSheetInfo info{sheet, sheet, &globals_.References()};
  sheets_[static_cast<size_t>(sheet)]->DeleteRowsAndCols(row, rowCount, col, colCount, info);
  for (int i = 0; i < SheetCount(); ++i) {
    if (i == sheet) continue;
    TSheetInfo other{sheet, i, &globals_.References()};
    // Negative counts make the insertion rearrangement act as a deletion.
    sheets_[static_cast<size_t>(i)]->ArrangeInsertRange(row, -rowCount, col, -colCount, other);
  }
  globals_.ArrangeInsertRange(row, -rowCount, TSheetInfo{sheet, -1, &globals_.References()}, col, -colCount);
}

// ---- Sheets ----

// The names local to the original sheet get copies local to the copy, their references to the
// original pointed at the copy; nameMap tells the copy's formulas which name to use.
void TWorkbook::CopyNamesOfSheet(int original, int copy, std::vector<int>& nameMap) {
  TNameRecordList& names = globals_.Names();
  const int count = names.Count();
  // The map is 1-based: slot 0 stays 0 and slot i+1 starts as i+1, so names that are not copied
  // keep their own index.
  nameMap.assign(static_cast<size_t>(count) + 1, 0);
  for (int i = 0; i < count; ++i) nameMap[static_cast<size_t>(i) + 1] = i + 1;
  TSheetChange change{original, copy, &globals_.References(), nullptr};
  // The bound is the count taken before any copies were added, so the new copies are never
  // visited.
  for (int i = 0; i < count; ++i) {
    if (names.Name(i)->SheetIndex() != original) continue;
    auto duplicate = std::unique_ptr<TNameRecord>(static_cast<TNameRecord*>(names.Name(i)->DoCopyTo().release()));
    duplicate->SetSheetIndex(copy);
    duplicate->ArrangeInsertSheets(change);
    // Add returns a 0-based index, stored plus one to match the 1-based map.
    nameMap[static_cast<size_t>(i) + 1] = names.Add(std::move(duplicate)) + 1;
  }
}

void TWorkbook::InsertSheets(int copyFrom, int beforeSheet, int count) {
  // A negative copyFrom means a new blank worksheet, so only the upper bound is checked here.
  if (copyFrom >= SheetCount())
    RaiseXls(XlsMessage::InvalidSheetNumber, {static_cast<long long>(copyFrom), -1LL, static_cast<long long>(SheetCount() - 1)});
  // beforeSheet may equal SheetCount, which appends after the last sheet.
  CheckSheetIndex(beforeSheet, SheetCount());
  if (count <= 0) return;
  // Every copy is made from the original sheet, wherever the insertions move it.
  const TSheet* original = copyFrom >= 0 ? &Sheet(copyFrom) : nullptr;
  const int options = copyFrom >= 0 ? globals_.BoundSheets().Sheet(copyFrom).GetOptions() : 0;
  globals_.InsertSheets(beforeSheet, count, Utf8ToWide(MessageText(XlsMessage::SheetBaseName)), options);
  // Where the original sits after the insertions: copyFrom 2, beforeSheet 1 and count 3 give 5.
  const int originalNow = copyFrom >= beforeSheet ? copyFrom + count : copyFrom;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TSheet> sheet;
    if (original) {
      sheet = original->Clone();
    } else {
      auto worksheet = std::make_unique<TWorkSheet>(globals_);
      LoadEmptyWorksheet(*worksheet);
      sheet = std::move(worksheet);
    }
    // Each insertion goes at the same index, so the copies fill beforeSheet..beforeSheet+count-1.
    sheets_.insert(sheets_.begin() + beforeSheet, std::move(sheet));
  }
  if (!original) return;
  for (int i = 0; i < count; ++i) {
    const int copy = beforeSheet + count - 1 - i;
    std::vector<int> nameMap;
    // Each copy gets its own set of local names and a map that its formulas use in the
    // rearrangement below.
    CopyNamesOfSheet(originalNow, copy, nameMap);
    TSheetChange change{originalNow, copy, &globals_.References(), &nameMap};
    sheets_[static_cast<size_t>(copy)]->ArrangeInsertSheets(change);
  }
}

void TWorkbook::DeleteSheets(int sheet, int count) {
  CheckSheetIndex(sheet, SheetCount());
  // Trims the count to the sheets that exist: 5 sheets, starting at 3, count 10 deletes 2. A
  // negative count deletes none.
  const int deleted = std::clamp(count, 0, SheetCount() - sheet);
  // The globals remove the sheets' entries and return the map that renumbers the remaining names.
  const std::vector<int> nameMap = globals_.DeleteSheets(sheet, deleted);
  for (int i = 0; i < deleted; ++i) {
    sheets_[static_cast<size_t>(sheet)]->Clear();
    sheets_.erase(sheets_.begin() + sheet);
  }
  // Only the name map is set, and every remaining sheet and every name is rearranged with it.
  TSheetChange change;
  change.NameMap = &nameMap;
  for (const auto& section : sheets_) section->ArrangeInsertSheets(change);
  for (int i = 0; i < globals_.Names().Count(); ++i) globals_.Names().Name(i)->ArrangeInsertSheets(change);
}

std::u16string TWorkbook::FormulaText(int sheet, int row, int column) const {
  const TWorkSheet* worksheet = WorkSheet(sheet);
  if (!worksheet) return {};
  // Returns empty for a chart or unsupported section. The context takes a non-const workbook,
  // hence the const_cast.
  TWorkbookFormulaContext context(const_cast<TWorkbook&>(*this), sheet);
  return const_cast<TWorkSheet*>(worksheet)->CellList().GetFormula(row, column, context);
}

// ---- Formula context ----

int TWorkbookFormulaContext::NameCount() const { return workbook_.Globals().Names().Count(); }

std::u16string TWorkbookFormulaContext::NameText(int index) const {
  // Name indexes in formulas are 1-based, as in the name map.
  return workbook_.Globals().Names().Name(index - 1)->Name();
}

std::u16string TWorkbookFormulaContext::SheetPrefix(int externSheet) const {
  TWorkbookGlobals& globals = workbook_.Globals();
  // An extern sheet index out of range gives "#REF!".
  if (externSheet < 0 || externSheet >= globals.References().Count()) return u"#REF!";
  return globals.References().SheetRefName(externSheet, [&globals](int sheet) {
    // A sheet index past the sheet count gives an empty name.
    return sheet < globals.SheetCount() ? globals.GetSheetName(sheet) : std::u16string();
  });
}

std::u16string TWorkbookFormulaContext::ExternNameText(int externSheet, int nameIndex) const {
  return workbook_.Globals().References().ExternNameText(externSheet, nameIndex);
}

std::u16string TWorkbookFormulaContext::ArrayFormulaText(int row, int column) const {
  const TWorkSheet* sheet = workbook_.WorkSheet(sheet_);
  if (!sheet) RaiseXls(XlsMessage::CantFindSharedFormula);
  const auto* array =
      dynamic_cast<const TArrayRecord*>(&const_cast<TWorkSheet*>(sheet)->CellList().FormulaArrayOrTable(row, column));
  // An array formula read inside the reading of an array formula points at itself.
  if (!array || readingArray_)
    RaiseXls(XlsMessage::FormulaNotSupported, {static_cast<long long>(row), static_cast<long long>(column), 1LL});
  // The flag is cleared on both the normal path and the throwing path, so a failed read does not
  // block later ones.
  readingArray_ = true;
  try {
    const std::u16string text = RPNToString(array->Tokens(), array->Extra(), *this);
    readingArray_ = false;
    return text;
  } catch (...) {
    readingArray_ = false;
    throw;
  }
}

std::u16string TWorkbookFormulaContext::TableInputText(int row, int column) const {
  const TWorkSheet* sheet = workbook_.WorkSheet(sheet_);
  if (!sheet) RaiseXls(XlsMessage::CantFindSharedFormula);
  const auto* table =
      dynamic_cast<const TTableRecord*>(&const_cast<TWorkSheet*>(sheet)->CellList().FormulaArrayOrTable(row, column));
  if (!table) RaiseXls(XlsMessage::FormulaNotSupported, {static_cast<long long>(row), static_cast<long long>(column), 2LL});
  const auto cell = [](int r, int c) { return CellReferenceText(r, static_cast<uint16_t>(0xC000 | (c & 0xFF))); };
  std::u16string text = cell(table->RowInputRow(), table->RowInputColumn());
  // A table with two inputs lists both cells, joined by a comma.
  if (table->TwoInputs()) text += u"," + cell(table->ColInputRow(), table->ColInputColumn());
  return text;
}

int TWorkbookFormulaContext::SheetIndex(std::u16string_view name) const {
  TWorkbookGlobals& globals = workbook_.Globals();
  // Compares upper-cased names, so the lookup ignores case; -1 when no sheet matches.
  const std::u16string upper = WideUpperCase98(name);
  for (int i = 0; i < globals.SheetCount(); ++i)
    if (WideUpperCase98(globals.GetSheetName(i)) == upper) return i;
  return -1;
}

int TWorkbookFormulaContext::ExternSheetOf(int firstSheet, int lastSheet) const {
  return workbook_.Globals().References().AddSheetRange(firstSheet, lastSheet);
}

// ---- Pictures by row ----

void TRowComments::Add(int row, int index) {
  // rows_ is kept sorted by Number, so a binary search finds the row or the place to insert it.
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& r, int value) { return r.Number < value; });
  if (at != rows_.end() && at->Number == row) {
    // A row already present appends the index, keeping the order of the calls.
    at->Indexes.push_back(index);
    return;
  }
  rows_.insert(at, Row{row, {index}});
}

const std::vector<int>& TRowComments::GetRow(int row) const {
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), row, [](const Row& r, int value) { return r.Number < value; });
  // A row that is not present returns the empty member none_, so the reference stays valid after
  // the call.
  return at != rows_.end() && at->Number == row ? at->Indexes : none_;
}

}  // namespace zav::xls
