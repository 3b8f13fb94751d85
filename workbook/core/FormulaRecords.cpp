/*
 * Reads and edits the bytes of the records that carry formula tokens. Each of these records finds
 * its token length word at a fixed offset (after the name for NAME) and checks, when built, that
 * the data holds all the tokens it announces, so later Tokens and Extra calls slice inside the
 * data. FORMULA keeps its cached result both in value_ and in the result bytes at 6..13. It owns
 * the ARRAY or TABLE attached after loading, and saves them and a STRING record for a text result
 * right after itself. Row, column and sheet changes go to the arranging functions, which rewrite
 * the token bytes in place. MixShared replaces a pointer token by a shared formula's tokens, and
 * single-area NAME formulas are read and rewritten one coordinate at a time.
 */
#include "FormulaRecords.h"

#include <algorithm>

#include "FormulaArrange.h"
#include "FormulaTokens.h"
#include "LabelRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Tokens of size bytes at offset, then the array constants up to the end of the data.
std::span<const uint8_t> TokensAt(const TBaseRecord& record, size_t sizeOffset, size_t tokensOffset) {
  // The u16 at sizeOffset is the token count in bytes; the size check comes before the subspan so
  // that the slice lies inside the data.
  const size_t size = record.GetWordAt(sizeOffset);
  record.RequireSize(tokensOffset + size);
  return std::span<const uint8_t>(record.Data()).subspan(tokensOffset, size);
}

std::span<const uint8_t> ExtraAfter(const TBaseRecord& record, size_t sizeOffset, size_t tokensOffset) {
  // Extra is whatever follows the tokens up to the end of the data; it is empty when the tokens
  // end the record.
  const size_t end = tokensOffset + record.GetWordAt(sizeOffset);
  return std::span<const uint8_t>(record.Data()).subspan(end);
}

// Walks every token so that a record whose tokens run past their length is refused at once.
void CheckTokens(const TBaseRecord& record, std::span<const uint8_t> tokens) {
  try {
    // TokenSize raises on an unknown token or one that runs past the span; walking to the end
    // proves every token fits.
    for (size_t position = 0; position < tokens.size();) position += TokenSize(tokens, position);
  } catch (const EExcelException& e) {
    // An unsupported token keeps its own message; any other failure is reported as an invalid
    // record of this kind.
    if (e.id() == XlsMessage::TokenNotSupported) throw;
    record.RaiseInvalid();
  }
}

}  // namespace

TArrayRecord::TArrayRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  // The length word is at 12 and the tokens start at 14; TokensAt is called here only for its size
  // check.
  RequireSize(14);
  TokensAt(*this, 12, 14);
}
std::span<const uint8_t> TArrayRecord::Tokens() const { return TokensAt(*this, 12, 14); }
std::span<const uint8_t> TArrayRecord::Extra() const { return ExtraAfter(*this, 12, 14); }

TTableRecord::TTableRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(16);
  // Bits 0 and 1 of the option word at 6 are set on every load, while other bits such as 0x08
  // (TwoInputs) are kept.
  SetWordAt(6, GetWordAt(6) | 0x0003);
}

void TTableRecord::MoveCells(int rowPos, int rowCount, int colPos, int colCount) {
  // Only values at or after the position move, clamped to 0..maximum: with position 5 and count
  // -10, a value of 7 becomes 0 rather than a negative.
  auto moveWord = [this](size_t offset, int position, int count, int maximum) {
    const int value = GetWordAt(offset);
    if (value >= position) SetWordAt(offset, static_cast<uint16_t>(std::clamp(value + count, 0, maximum)));
  };
  auto moveByte = [this](size_t offset, int position, int count) {
    const int value = GetByte(offset);
    if (value >= position) SetByte(offset, static_cast<uint8_t>(std::clamp(value + count, 0, kMaxColumn)));
  };
  // Row words are at 0, 2, 8 and 12; column bytes are at 4 and 5, and column words at 10 and 14.
  moveWord(0, rowPos, rowCount, kMaxRow);
  moveWord(2, rowPos, rowCount, kMaxRow);
  moveByte(4, colPos, colCount);
  moveByte(5, colPos, colCount);
  moveWord(8, rowPos, rowCount, kMaxRow);
  moveWord(10, colPos, colCount, kMaxColumn);
  moveWord(12, rowPos, rowCount, kMaxRow);
  moveWord(14, colPos, colCount, kMaxColumn);
}

TFormulaRecord::TFormulaRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {
  // FORMULA: cell fields, the result bytes at 6..13, the options at 14, the token length at 20 and
  // the tokens from 22.
  RequireSize(22);
  TokensAt(*this, 20, 22);
  ReadCachedValue();
}

// The attached ARRAY and TABLE are copied deeply, so that each formula owns its own.
TFormulaRecord::TFormulaRecord(const TFormulaRecord& other)
    : TCellRecord(other),
      value_(other.value_),
      array_(other.array_ ? std::make_unique<TArrayRecord>(*other.array_) : nullptr),
      table_(other.table_ ? std::make_unique<TTableRecord>(*other.table_) : nullptr) {}

void TFormulaRecord::ReadCachedValue() {
  // A last result word other than 0xFFFF means the eight bytes are the double; otherwise byte 6 is
  // the kind and byte 8 its value.
  if (GetWordAt(12) != 0xFFFF) {
    value_ = GetDoubleAt(6);
    return;
  }
  switch (GetByte(6)) {
    case 0: value_ = std::u16string(); break;  // the text follows in a STRING record
    case 1: value_ = GetByte(8) == 1; break;
    case 2: value_ = XlsError{GetByte(8)}; break;
    // Any other kind reads as an empty value.
    default: value_ = std::monostate{}; break;
  }
}

void TFormulaRecord::SetCachedValue(const XlsVariant& value) {
  // Result bytes 6..13: a double, or a kind byte, a value byte and 0xFFFF in the last word.
  uint8_t result[8] = {};
  // A date is stored as its serial number, so reading the record back gives a double. A text keeps
  // kind 0 with 0xFFFF, and an empty value leaves all eight bytes zero, which reads as the number
  // 0.
  if (const auto* number = std::get_if<double>(&value)) {
    SetDouble(result, 0, *number);
  } else if (const auto* date = std::get_if<XlsDateTime>(&value)) {
    SetDouble(result, 0, date->serial);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    result[0] = 1;
    result[2] = *flag ? 1 : 0;
    SetWord(result, 6, 0xFFFF);
  } else if (const auto* error = std::get_if<XlsError>(&value)) {
    result[0] = 2;
    result[2] = error->code;
    SetWord(result, 6, 0xFFFF);
  } else if (std::holds_alternative<std::u16string>(value)) {
    SetWord(result, 6, 0xFFFF);
  }
  std::copy(std::begin(result), std::end(result), MutableData() + 6);
  value_ = value;
}

void TFormulaRecord::SetStringResult(std::u16string text) {
  // If the result is already text, only value_ changes and the result bytes stay as read.
  if (HasStringResult()) {
    value_ = std::move(text);
  } else {
    SetCachedValue(std::move(text));
  }
}

std::unique_ptr<TFormulaRecord> TFormulaRecord::CreateFromData(int row, int column, int xf,
                                                               std::span<const uint8_t> tokens,
                                                               const XlsVariant& value,
                                                               std::span<const uint8_t> extra) {
  // The 22 fixed bytes count against the 0xFFFF limit: 65513 bytes of tokens and extra give 65535
  // bytes of data, and one more raises.
  if (tokens.size() + extra.size() > 0xFFFF - 22) RaiseXls(XlsMessage::LogicalError);
  auto data = MakeCellData(row, column, xf, 22 + tokens.size() + extra.size());
  SetWord(data.data(), 20, static_cast<uint16_t>(tokens.size()));
  std::copy(tokens.begin(), tokens.end(), data.begin() + 22);
  std::copy(extra.begin(), extra.end(), data.begin() + 22 + static_cast<std::ptrdiff_t>(tokens.size()));
  auto record = std::make_unique<TFormulaRecord>(RecordId::Formula, std::move(data));
  record->SetCachedValue(value);
  // The cached value given is not worked out here, so readers are told to calculate the formula.
  record->MarkForRecalculation();
  return record;
}

// Option bit 0 of the FORMULA record: calculate the formula at the next calculation, which
// the programs that open the file make; without it, some show the cached result as it is.
constexpr uint16_t kAlwaysCalc = 0x0001;

void TFormulaRecord::MarkForRecalculation() { SetWordAt(14, static_cast<uint16_t>(GetWordAt(14) | kAlwaysCalc)); }

std::span<const uint8_t> TFormulaRecord::Tokens() const { return TokensAt(*this, 20, 22); }
std::span<const uint8_t> TFormulaRecord::Extra() const { return ExtraAfter(*this, 20, 22); }

std::u16string TFormulaRecord::FormulaText(const TFormulaContext& context) const {
  return RPNToString(Tokens(), Extra(), context);
}

bool TFormulaRecord::IsExp(uint32_t& key) const {
  // A pointer-only formula has five token bytes (the Exp id, a row word and a column word), making
  // 22 + 5 = 27 bytes of data.
  if (DataSize() != 27 || GetWordAt(20) != 5 || GetByte(22) != Token::Exp) return false;
  key = GetWordAt(23) | (static_cast<uint32_t>(GetWordAt(25)) << 16);
  return true;
}

void TFormulaRecord::MixShared(const TBaseRecord& sharedFormula) {
  const size_t n = sharedFormula.DataSize();
  sharedFormula.RequireSize(10);
  // The cell's first 20 bytes are kept, and the shared formula's data from byte 8 (its length
  // word, then its tokens and extra) is appended, so the length word lands at 20 as a FORMULA
  // needs.
  std::vector<uint8_t> data(Data().begin(), Data().begin() + 20);
  data.insert(data.end(), sharedFormula.Data().begin() + 8, sharedFormula.Data().end());
  data.resize(n + 12);
  // Relative references of the shared formula become absolute ones for this cell.
  const size_t tokenCount = GetWord(data.data(), 20);
  // A length word promising more tokens than the shared data holds is refused before any token is
  // read.
  if (22 + tokenCount > data.size()) sharedFormula.RaiseInvalid();
  std::span<uint8_t> tokens(data.data() + 22, tokenCount);
  for (size_t position = 0; position < tokens.size();) {
    const size_t size = TokenSize(tokens, position);
    uint8_t& id = tokens[position];
    const uint8_t folded = FoldTokenId(id);
    if (folded == Token::RefN || folded == Token::AreaN) {
      const int areas = folded == Token::AreaN ? 2 : 1;
      uint8_t* p = tokens.data() + position + 1;
      for (int k = 0; k < areas; ++k) {
        const size_t rowAt = 2 * k;
        // In an area the rows are at 0 and 2 and the columns at 4 and 6; in a single reference the
        // row is at 0 and the column at 2.
        const size_t columnAt = 2 * areas + 2 * k;
        uint16_t columnWord = GetWord(p, columnAt);
        // Bit 15 of the column word marks a relative row, which holds an offset. Adding the cell's
        // row in 16 bits makes it absolute: 0xFFFF (-1) in row 10 gives 9.
        if (columnWord & 0x8000) SetWord(p, rowAt, static_cast<uint16_t>(GetWord(p, rowAt) + Row()));
        if (columnWord & 0x4000)
          columnWord = static_cast<uint16_t>((columnWord & 0xFF00) | ((columnWord + Column()) & 0xFF));
        SetWord(p, columnAt, columnWord);
      }
      // Each RefN or AreaN id becomes the matching Ref or Area id, eight lower within its token
      // class.
      id = static_cast<uint8_t>(id - 8);
    }
    position += size;
  }
  SetData(std::move(data));
}

void TFormulaRecord::ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount,
                                   int colPos) {
  TCellRecord::ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
  const size_t length = Tokens().size();
  TArrangeChange change;
  change.RowPos = rowPos;
  change.RowCount = rowCount;
  change.ColPos = colPos;
  change.ColCount = colCount;
  ArrangeTokensInsertRowsAndCols(std::span<uint8_t>(MutableData() + 22, length), sheetInfo, change);
  // The data table moves only when the change is on the formula's own sheet; a negative InsSheet
  // never counts as that sheet.
  const bool ownSheet = sheetInfo.InsSheet >= 0 && sheetInfo.InsSheet == sheetInfo.FormulaSheet;
  if (table_ && ownSheet) table_->MoveCells(rowPos, rowCount, colPos, colCount);
}

void TFormulaRecord::ArrangeCopy(int rowOffset, int colOffset) {
  const size_t length = Tokens().size();
  TArrangeChange change;
  // Positions past the last row and column leave no reference after an insertion point, so only
  // the copy offsets apply.
  change.RowPos = kMaxRow + 1;
  change.ColPos = kMaxColumn + 1;
  change.RowOffset = rowOffset;
  change.ColOffset = colOffset;
  change.CopyMode = true;
  ArrangeTokensInsertRowsAndCols(std::span<uint8_t>(MutableData() + 22, length), TSheetInfo(), change);
  // Position 0 puts every table cell at or after the insertion point, so all of them move by the
  // offsets, clamped to the sheet.
  if (table_) table_->MoveCells(0, rowOffset, 0, colOffset);
  TCellRecord::ArrangeCopy(rowOffset, colOffset);
  // The copy's cached result is its original's, worked out from other cells.
  MarkForRecalculation();
}

void TFormulaRecord::ArrangeInsertSheets(const TSheetChange& change) {
  ArrangeTokensInsertSheets(std::span<uint8_t>(MutableData() + 22, Tokens().size()), change);
}

void TFormulaRecord::AttachArray(std::unique_ptr<TBaseRecord> array) {
  // A record of another type is refused; ownership passes to array_ only after the cast has
  // succeeded.
  auto* typed = dynamic_cast<TArrayRecord*>(array.get());
  if (!typed) RaiseXls(XlsMessage::InvalidRecords);
  array.release();
  array_.reset(typed);
}

void TFormulaRecord::AttachTable(std::unique_ptr<TBaseRecord> table) {
  auto* typed = dynamic_cast<TTableRecord*>(table.get());
  if (!typed) RaiseXls(XlsMessage::InvalidRecords);
  table.release();
  table_.reset(typed);
}

// A text result longer than one record continues in CONTINUE records, each starting with the
// option byte of the characters it holds.
std::unique_ptr<TBaseRecord> TFormulaRecord::StringResultRecord() const {
  // A new STRING record is built on each call, so SaveToStream and both size methods each build
  // their own.
  if (!HasStringResult()) return nullptr;
  return MakeStringRecord(std::get<std::u16string>(value_));
}

void TFormulaRecord::SaveToStream(TXlsStream& stream) const {
  TCellRecord::SaveToStream(stream);
  if (array_) array_->SaveToStream(stream);
  if (table_) table_->SaveToStream(stream);
  if (const auto text = StringResultRecord()) text->SaveToStream(stream);
}

int64_t TFormulaRecord::TotalSize() const {
  const auto text = StringResultRecord();
  return TCellRecord::TotalSize() + (array_ ? array_->TotalSize() : 0) + (table_ ? table_->TotalSize() : 0) +
         (text ? text->TotalSize() : 0);
}

int64_t TFormulaRecord::TotalSizeNoHeaders() const {
  const auto text = StringResultRecord();
  return TCellRecord::TotalSizeNoHeaders() + (array_ ? array_->TotalSizeNoHeaders() : 0) +
         (table_ ? table_->TotalSizeNoHeaders() : 0) + (text ? text->TotalSizeNoHeaders() : 0);
}

TShrFmlaRecord::TShrFmlaRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(10);
  CheckTokens(*this, TokensAt(*this, 8, 10));
  // The key is the row word at 0 with the first column byte at 4 shifted by 16, the same form as
  // IsExp's key.
  key_ = GetWordAt(0) | (static_cast<uint32_t>(GetByte(4)) << 16);
}

std::span<const uint8_t> TShrFmlaRecord::Tokens() const { return TokensAt(*this, 8, 10); }

namespace {

constexpr const char16_t* kBuiltInNames[] = {
    u"Consolidate_Area", u"Auto_Open",  u"Auto_Close",      u"Extract",        u"Database",
    u"Criteria",         u"Print_Area", u"Print_Titles",    u"Recorder",       u"Data_Form",
    u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title", u"_FilterDatabase"};

}  // namespace

TNameRecord::TNameRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(15);
  TokensAt(*this, 4, TokensOffset());
}

size_t TNameRecord::TokensOffset() const {
  // Byte 3 is the name's character count, and bit 0 of byte 14 marks two-byte characters; the name
  // starts at 15.
  const size_t characters = GetByte(3);
  const bool wide = GetByte(14) & 0x01;
  return 15 + characters * (wide ? 2 : 1);
}

std::u16string TNameRecord::Name() const {
  const size_t characters = GetByte(3);
  const bool wide = GetByte(14) & 0x01;
  RequireSize(TokensOffset());
  std::u16string name(characters, u'\0');
  for (size_t i = 0; i < characters; ++i) name[i] = wide ? GetWordAt(15 + 2 * i) : GetByte(15 + i);
  const bool builtIn = GetWordAt(0) & 0x0020;
  // A built-in name is one character indexing kBuiltInNames; an index beyond the table reads as
  // that raw character.
  if (builtIn && characters == 1 && name[0] < std::size(kBuiltInNames)) return kBuiltInNames[name[0]];
  return name;
}

std::span<const uint8_t> TNameRecord::Tokens() const { return TokensAt(*this, 4, TokensOffset()); }
std::span<const uint8_t> TNameRecord::Extra() const { return ExtraAfter(*this, 4, TokensOffset()); }

bool TNameRecord::SingleArea(int& externSheet, int& r1, int& r2, int& c1, int& c2) const {
  const auto tokens = Tokens();
  if (tokens.empty()) return false;
  const uint8_t folded = FoldTokenId(tokens[0]);
  // A Ref3d token is 7 bytes (id, EXTERNSHEET index, row, column word) and Area3d is 11; only the
  // low column byte is the column.
  if (folded == Token::Ref3d && tokens.size() == 7) {
    externSheet = GetWord(tokens.data(), 1);
    r1 = r2 = GetWord(tokens.data(), 3);
    c1 = c2 = GetWord(tokens.data(), 5) & 0xFF;
    return true;
  }
  if (folded == Token::Area3d && tokens.size() == 11) {
    externSheet = GetWord(tokens.data(), 1);
    r1 = GetWord(tokens.data(), 3);
    r2 = GetWord(tokens.data(), 5);
    c1 = GetWord(tokens.data(), 7) & 0xFF;
    c2 = GetWord(tokens.data(), 9) & 0xFF;
    return true;
  }
  return false;
}

void TNameRecord::ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos) {
  const size_t offset = TokensOffset();
  const size_t length = Tokens().size();
  TArrangeChange change;
  change.RowPos = rowPos;
  change.RowCount = rowCount;
  change.ColPos = colPos;
  change.ColCount = colCount;
  ArrangeTokensInsertRowsAndCols(std::span<uint8_t>(MutableData() + offset, length), sheetInfo, change);
}

void TNameRecord::ArrangeInsertSheets(const TSheetChange& change) {
  const size_t offset = TokensOffset();
  ArrangeTokensInsertSheets(std::span<uint8_t>(MutableData() + offset, Tokens().size()), change);
}

void TNameRecord::ArrangeSheets(int position, int count) {
  const int sheet = GetWordAt(8);  // 1-based, 0 for a global name
  // Global names and names of sheets before the position stay put.
  if (sheet == 0 || sheet - 1 < position) return;
  const long long moved = static_cast<long long>(sheet) + count;
  // A moved index outside 1..65001 raises instead of wrapping in the u16.
  if (moved > 65001 || moved < 1) RaiseXls(XlsMessage::TooManyEntries, {moved, 65001LL});
  SetWordAt(8, static_cast<uint16_t>(moved));
}

void TNameRecord::SetCoordinate(int which, int value) {
  const size_t offset = TokensOffset();
  const auto tokens = Tokens();
  if (tokens.empty()) return;
  const uint8_t folded = FoldTokenId(tokens[0]);
  const bool reference = folded == Token::Ref3d && tokens.size() == 7;
  const bool area = folded == Token::Area3d && tokens.size() == 11;
  if (!reference && !area) return;
  std::vector<uint8_t> data(Data());
  if (reference) {
    // ixti, row, column becomes ixti, row, row, column, column.
    uint8_t* token = data.data() + offset;
    const uint16_t row = GetWord(token, 3), column = GetWord(token, 5);
    // A Ref3d id plus one gives the Area3d id of the same class.
    token[0] = static_cast<uint8_t>(token[0] + 1);
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(offset + 7), 4, 0);
    // The insert may reallocate, so the pointer is taken again.
    token = data.data() + offset;
    SetWord(token, 3, row);
    SetWord(token, 5, row);
    SetWord(token, 7, column);
    SetWord(token, 9, column);
    // The token length word at 4 becomes 11 for the widened area.
    SetWord(data.data(), 4, 11);
  }
  uint8_t* token = data.data() + offset;
  // For the values 0..3 of which, the word edited is the first row at 3, the last row at 5, the
  // first column at 7 or the last column at 9.
  const size_t at = 3 + 2 * static_cast<size_t>(which);
  if (which < 2) {
    SetWord(token, at, static_cast<uint16_t>(value));
  } else {
    // For a column only the low byte is replaced, keeping the relative flags of the high byte.
    SetWord(token, at, static_cast<uint16_t>((GetWord(token, at) & 0xFF00) | (value & 0xFF)));
  }
  SetData(std::move(data));
}

int TNameRecord::FirstRow() const {
  // Each getter decodes the tokens again through SingleArea; -1 means the name is not a single 3-D
  // reference or area.
  int s, r1, r2, c1, c2;
  return SingleArea(s, r1, r2, c1, c2) ? r1 : -1;
}
int TNameRecord::LastRow() const {
  int s, r1, r2, c1, c2;
  return SingleArea(s, r1, r2, c1, c2) ? r2 : -1;
}
int TNameRecord::FirstColumn() const {
  int s, r1, r2, c1, c2;
  return SingleArea(s, r1, r2, c1, c2) ? c1 : -1;
}
int TNameRecord::LastColumn() const {
  int s, r1, r2, c1, c2;
  return SingleArea(s, r1, r2, c1, c2) ? c2 : -1;
}
int TNameRecord::ExternSheet() const {
  int s, r1, r2, c1, c2;
  return SingleArea(s, r1, r2, c1, c2) ? s : -1;
}

}  // namespace zav::xls
