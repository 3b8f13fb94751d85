/*
 * Implements the row-and-column records: each constructor refuses data shorter than its type
 * needs, ArrangeInsert and ArrangeCopy move a record's position, and the ROW helpers build, read
 * and clip the words at fixed offsets that hold options, XF and column span.
 */
#include "RowColRecords.h"

#include <algorithm>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

TBaseRowColRecord::TBaseRowColRecord(uint16_t id, TRecordBytes data) : TBaseRecord(id, std::move(data)) {
  RequireSize(4);
}

void TBaseRowColRecord::ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos) {
  RequireSize(4);
  // Nothing moves unless the change happens on the same sheet whose records are being arranged.
  if (sheetInfo.InsSheet < 0 || sheetInfo.InsSheet != sheetInfo.FormulaSheet) return;
  if (Row() >= rowPos) {
    // Counts may be negative; the sum is taken in long long and must stay within 0..kMaxRow, so
    // row 65530 plus 10 raises instead of wrapping.
    const long long row = static_cast<long long>(Row()) + rowCount;
    if (row < 0 || row > kMaxRow) RaiseXls(XlsMessage::TooManyEntries, {row, static_cast<long long>(kMaxRow)});
    SetRow(static_cast<int>(row));
  }
  if (Column() >= colPos) {
    const long long column = static_cast<long long>(Column()) + colCount;
    if (column < 0 || column > kMaxColumn)
      RaiseXls(XlsMessage::TooManyEntries, {column, static_cast<long long>(kMaxColumn)});
    SetColumn(static_cast<int>(column));
  }
}

void TBaseRowColRecord::ArrangeCopy(int rowOffset, int colOffset) {
  SetRow(static_cast<uint16_t>(Row() + rowOffset));
  SetColumn(static_cast<uint16_t>(Column() + colOffset));
}

TCellRecord::TCellRecord(uint16_t id, TRecordBytes data) : TBaseRowColRecord(id, std::move(data)) {
  RequireSize(6);
}

TRecordBytes TCellRecord::MakeCellData(int row, int column, int xf, size_t dataSize) {
  // The buffer is never shorter than the 6 bytes of row, column and XF; extra bytes stay zero, so
  // dataSize 10 leaves bytes 6..9 zero.
  TRecordBytes data(std::max<size_t>(dataSize, 6));
  SetWord(data.data(), 0, static_cast<uint16_t>(row));
  SetWord(data.data(), 2, static_cast<uint16_t>(column));
  SetWord(data.data(), 4, static_cast<uint16_t>(xf));
  return data;
}

TRowRecord::TRowRecord(uint16_t id, TRecordBytes data) : TBaseRowColRecord(id, std::move(data)) {
  RequireSize(16);
  SetWordAt(8, 0);
}

std::unique_ptr<TRowRecord> TRowRecord::CreateStandard(int row) {
  TRecordBytes data(16);
  SetWord(data.data(), 0, static_cast<uint16_t>(row));
  SetWord(data.data(), 6, 255);
  SetWord(data.data(), 12, 0x0100);
  SetWord(data.data(), 14, 15);
  return std::make_unique<TRowRecord>(RecordId::Row, std::move(data));
}

// Bit 0x80 of the options marks a formatted row; without it the stored XF word is ignored.
int TRowRecord::GetXF() const { return (Options() & 0x80) ? (GetWordAt(14) & 0x0FFF) : 15; }

void TRowRecord::SetXF(int xf) {
  SetOptions(Options() | 0x80 | 0x100);
  SetWordAt(14, static_cast<uint16_t>(xf));
}

// The options word must be exactly 0x0100 to count as unmodified, so a hidden, outlined or
// formatted row counts as modified.
bool TRowRecord::IsModified() const { return !(GetByte(12) == 0x00 && GetByte(13) == 0x01); }

void TRowRecord::SaveRangeToStream(TXlsStream& stream, int left, int right) const {
  // A copy is clipped so this record keeps its span; columns 0..10 (last-plus-one 11) with left 3
  // and right 5 are written as 3 and 6.
  TRowRecord clipped(*this);
  clipped.SetFirstColumn(std::max(FirstColumn(), left));
  clipped.SetLastColumnPlusOne(std::min(LastColumnPlusOne(), right + 1));
  clipped.SaveToStream(stream);
}

}  // namespace zav::xls
