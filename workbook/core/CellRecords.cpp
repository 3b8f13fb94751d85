/*
 * Reads and writes the value bytes of single-value cell records and converts numbers to and from
 * the 32-bit RK form. DecodeRK and EncodeRK are the pair every RK cell uses: SetValue encodes and
 * GetValue decodes. BLANK and RK cells answer CanJoinNext, so that a run of neighbours can be
 * written as one joined record: SaveFirstMul writes the header and first item, SaveMidMul each
 * inner item, and SaveLastMul the final item and the closing column. Loaded joined records go the
 * other way, handing out one single cell per item until Eof.
 */
#include "CellRecords.h"

#include <cmath>
#include <cstring>

#include "FormulaDecoder.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kMulRK = 0x00BD;
constexpr uint16_t kMulBlank = 0x00BE;

// The upper 32 bits of the double's IEEE bit pattern; memcpy reads the bits without breaking
// aliasing rules.
uint32_t HighWord(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<uint32_t>(bits >> 32);
}

uint32_t LowWord(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<uint32_t>(bits);
}

// The number as formula text, so that RaiseXls messages can show it.
std::string NumberText(double value) { return WideToUtf8(FmlaFloatToStr(value)); }

// Writes the header and the first cell of a joined record: id, size, row, first column.
void WriteJoinedHeader(TXlsStream& stream, uint16_t id, int joinedSize, const TCellRecord& first) {
  // Eight bytes: the 4-byte record header, then row and first column; the caller's joinedSize is
  // written as the record size.
  uint8_t bytes[8];
  SetWord(bytes, 0, id);
  SetWord(bytes, 2, static_cast<uint16_t>(joinedSize));
  SetWord(bytes, 4, static_cast<uint16_t>(first.Row()));
  SetWord(bytes, 6, static_cast<uint16_t>(first.Column()));
  WriteChecked(stream, bytes, sizeof bytes);
}

void WriteWord(TXlsStream& stream, int value) {
  uint8_t bytes[2];
  SetWord(bytes, 0, static_cast<uint16_t>(value));
  WriteChecked(stream, bytes, sizeof bytes);
}

// The next cell of a run: the same kind of record in the next column, inside the range.
template <class Cell>
bool JoinsNext(const TCellRecord& cell, const TCellRecord* next, int maxColumn) {
  // The typeid must match exactly, so a subclass never joins, and the column must be exactly one
  // more and within maxColumn: cells at columns 3, 4 and 6 give a run of 3..4 only.
  return next && typeid(*next) == typeid(Cell) && next->Row() == cell.Row() && next->Column() == cell.Column() + 1 &&
         next->Column() <= maxColumn;
}

struct ErrorCode {
  uint8_t code;
  const char16_t* text;
};
// Matched both ways: GetValue looks up by code, SetValue by exact text.
constexpr ErrorCode kErrorCodes[] = {{0x00, u"#NULL!"}, {0x07, u"#DIV/0!"}, {0x0F, u"#VALUE!"}, {0x17, u"#REF!"},
                                     {0x1D, u"#NAME?"}, {0x24, u"#NUM!"},   {0x2A, u"#N/A"}};

}  // namespace

double DecodeRK(uint32_t rk) {
  double value;
  // Bit 1 marks the integer form and bit 0 a value stored times 100; the float form masks both
  // flags off.
  if (rk & 0x02) {
    // Shifting the signed value drops the flags and keeps the sign: 0xFFFFFFFE gives -1.
    value = static_cast<double>(static_cast<int32_t>(rk) >> 2);
  } else {
    // The upper 30 bits become the high half of a double whose low half is zero: 0x3FF80000
    // decodes to 1.5.
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

// Both forms, for the multipliers 1 and 100; a form counts only when it decodes to the very
// same number (a product by 100 that rounds to a whole number may stand for another one).
std::optional<uint32_t> EncodeRK(double value) {
  // Tries the value itself first, then value * 100 with bit 0 set.
  for (uint32_t divided : {0u, 1u}) {
    const double scaled = divided ? value * 100 : value;
    std::optional<uint32_t> rk;
    // The direct form needs a double whose low word is zero and whose two lowest high-word bits
    // are free for the flags, as 1.5 is.
    if (LowWord(scaled) == 0 && (HighWord(scaled) & 0x03) == 0) {
      rk = HighWord(scaled) + divided;
    } else if (std::floor(scaled) == scaled && scaled >= -0x20000000 && scaled <= 0x1FFFFFFF) {
      rk = static_cast<uint32_t>(static_cast<int32_t>(scaled) * 4) + 2 + divided;
    }
    // Decoding back guards the *100 case. If value * 100 gives 314, rk = 314*4 + 2 + 1 = 1259 is
    // kept only when 314 / 100 equals value. Signbit keeps a negative zero from passing as a
    // positive one.
    if (rk && DecodeRK(*rk) == value && std::signbit(DecodeRK(*rk)) == std::signbit(value)) return rk;
  }
  // With no form left, callers such as TRKRecord::SetValue raise Invalid cell value.
  return std::nullopt;
}

TBlankRecord::TBlankRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {}

std::unique_ptr<TBlankRecord> TBlankRecord::Create(int row, int column, int xf) {
  // A new BLANK of 6 data bytes, holding only its position and XF.
  return std::make_unique<TBlankRecord>(0x0201, MakeCellData(row, column, xf, 6));
}

bool TBlankRecord::CanJoinNext(const TCellRecord* next, int maxColumn) const {
  return JoinsNext<TBlankRecord>(*this, next, maxColumn);
}

// Opens a MULBLANK: header, row and first column, then this cell's XF as the first item.
void TBlankRecord::SaveFirstMul(TXlsStream& stream, int joinedSize) const {
  WriteJoinedHeader(stream, kMulBlank, joinedSize, *this);
  SaveMidMul(stream);
}

void TBlankRecord::SaveMidMul(TXlsStream& stream) const { WriteWord(stream, XF()); }

// Closes the run with the last XF, then the last column word that the loader checks against the
// item count.
void TBlankRecord::SaveLastMul(TXlsStream& stream) const {
  SaveMidMul(stream);
  WriteWord(stream, Column());
}

// Needs 8 bytes: the value in byte 6 and the is-error flag in byte 7.
TBoolErrRecord::TBoolErrRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {
  RequireSize(8);
}

std::unique_ptr<TBoolErrRecord> TBoolErrRecord::Create(int row, int column, int xf) {
  return std::make_unique<TBoolErrRecord>(0x0205, MakeCellData(row, column, xf, 8));
}

XlsVariant TBoolErrRecord::GetValue() const {
  // When byte 7 is zero, byte 6 is the boolean.
  if (GetByte(7) == 0) return GetByte(6) != 0;
  for (const auto& error : kErrorCodes)
    if (error.code == GetByte(6)) return XlsError{error.code};
  return XlsError{0x00};
}

void TBoolErrRecord::SetValue(const XlsVariant& value) {
  if (const auto* flag = std::get_if<bool>(&value)) {
    SetByte(6, *flag ? 1 : 0);
    SetByte(7, 0);
  } else if (const auto* error = std::get_if<XlsError>(&value)) {
    SetByte(6, error->code);
    SetByte(7, 1);
  } else if (const auto* text = std::get_if<std::u16string>(&value)) {
    // Only the exact text from the table is accepted, so "#n/a" raises Invalid cell error code.
    for (const auto& known : kErrorCodes) {
      if (*text == known.text) {
        SetByte(6, known.code);
        SetByte(7, 1);
        return;
      }
    }
    RaiseXls(XlsMessage::InvalidCellErrorCode, {WideToUtf8(*text)});
  } else if (const auto* number = std::get_if<double>(&value)) {
    // A number cannot go into BOOLERR; its text goes into the message.
    RaiseXls(XlsMessage::InvalidCellValue, {NumberText(*number)});
  } else {
    RaiseXls(XlsMessage::InvalidCellValue, {std::string()});
  }
}

TNumberRecord::TNumberRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {
  // Needs 14 bytes: the 8-byte double starts at byte 6.
  RequireSize(14);
}

std::unique_ptr<TNumberRecord> TNumberRecord::Create(int row, int column, int xf) {
  return std::make_unique<TNumberRecord>(0x0203, MakeCellData(row, column, xf, 14));
}

void TNumberRecord::SetValue(const XlsVariant& value) {
  // Dates store their serial number and booleans 1 or 0; anything else raises.
  if (const auto* number = std::get_if<double>(&value)) SetDoubleAt(6, *number);
  else if (const auto* date = std::get_if<XlsDateTime>(&value)) SetDoubleAt(6, date->serial);
  else if (const auto* flag = std::get_if<bool>(&value)) SetDoubleAt(6, *flag ? 1 : 0);
  else RaiseXls(XlsMessage::InvalidCellValue, {std::string()});
}

TRKRecord::TRKRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) { RequireSize(10); }

std::unique_ptr<TRKRecord> TRKRecord::Create(int row, int column, int xf, uint32_t rk) {
  auto data = MakeCellData(row, column, xf, 10);
  SetCardinal(data.data(), 6, rk);
  return std::make_unique<TRKRecord>(0x027E, std::move(data));
}

void TRKRecord::SetValue(const XlsVariant& value) {
  double number = 0;
  if (const auto* n = std::get_if<double>(&value)) number = *n;
  else if (const auto* date = std::get_if<XlsDateTime>(&value)) number = date->serial;
  else RaiseXls(XlsMessage::InvalidCellValue, {std::string()});
  // Dates go through the RK form too; a number with no exact RK form raises with its text instead
  // of being rounded.
  const auto rk = EncodeRK(number);
  if (!rk) RaiseXls(XlsMessage::InvalidCellValue, {NumberText(number)});
  SetCardinalAt(6, *rk);
}

bool TRKRecord::CanJoinNext(const TCellRecord* next, int maxColumn) const {
  return JoinsNext<TRKRecord>(*this, next, maxColumn);
}

void TRKRecord::SaveFirstMul(TXlsStream& stream, int joinedSize) const {
  WriteJoinedHeader(stream, kMulRK, joinedSize, *this);
  SaveMidMul(stream);
}

// One item is the XF word, then the 4-byte RK: 6 bytes, as SizeMidMul says.
void TRKRecord::SaveMidMul(TXlsStream& stream) const {
  uint8_t bytes[6];
  SetWord(bytes, 0, static_cast<uint16_t>(XF()));
  SetCardinal(bytes, 2, RK());
  WriteChecked(stream, bytes, sizeof bytes);
}

void TRKRecord::SaveLastMul(TXlsStream& stream) const {
  SaveMidMul(stream);
  WriteWord(stream, Column());
}

// Row, first column, at least one item, last column; the last column must agree with the items.
TMultipleValueRecord::TMultipleValueRecord(uint16_t id, std::vector<uint8_t> data, size_t itemSize)
    : TBaseRecord(id, std::move(data)), itemSize_(itemSize) {
  RequireSize(6 + itemSize_);
  // The items must exactly fill the space between the 4 leading and the 2 trailing bytes.
  if ((DataSize() - 6) % itemSize_ != 0) RaiseInvalid();
  const size_t items = (DataSize() - 6) / itemSize_;
  const size_t lastColumn = GetWordAt(DataSize() - 2);
  // Example: first column 2 with 3 RK items gives 6 + 18 = 24 bytes, and the word at offset 22
  // must be 4.
  if (lastColumn != GetWordAt(2) + items - 1 || lastColumn > static_cast<size_t>(kMaxColumn)) RaiseInvalid();
}

// With those 24 bytes, index 2 gives 22 < 24, so the third item is still read; index 3 gives 28,
// which ends the record.
bool TMultipleValueRecord::Eof() const { return (index_ + 1) * itemSize_ + 4 >= DataSize(); }

std::unique_ptr<TCellRecord> TMulBlankRecord::ExtractOneRecord() {
  // Each MULBLANK item is just the XF word for column first + index.
  auto cell = TBlankRecord::Create(Row(), ItemColumn(), GetWordAt(ItemOffset()));
  Advance();
  return cell;
}

std::unique_ptr<TCellRecord> TMulRKRecord::ExtractOneRecord() {
  // A MULRK item is an XF word followed by the 4-byte RK.
  auto cell = TRKRecord::Create(Row(), ItemColumn(), GetWordAt(ItemOffset()), GetCardinalAt(ItemOffset() + 2));
  Advance();
  return cell;
}

}  // namespace zav::xls
