/*
 * Implements the text cells. A LABELSST cell holds an offset into the shared string table rather
 * than text, and counts one use of that table entry. Copying, destruction, AttachToSST and each
 * text change add or release that use. A loaded LABELSST cell reads as empty text until
 * AttachToSST binds it. LABEL and STRING records decode a string stored in their own bytes.
 * MakeStringRecord builds a STRING record and splits long text into CONTINUE records.
 */
#include "LabelRecords.h"

#include <array>
#include <charconv>

#include "ExcelString.h"
#include "FormulaDecoder.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

TLabelSSTRecord::TLabelSSTRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {
  // 10 bytes hold the 6 bytes of row, column and XF, plus the u32 string index at 6.
  RequireSize(10);
}

std::unique_ptr<TLabelSSTRecord> TLabelSSTRecord::CreateFromData(int row, int column, int xf, TSST* sst) {
  // position_ stays -1, so the new cell reads as empty text and holds no table entry until SetText
  // or SetRichText.
  auto record = std::make_unique<TLabelSSTRecord>(RecordId::LabelSst, MakeCellData(row, column, xf, 10));
  record->sst_ = sst;
  return record;
}

TLabelSSTRecord::TLabelSSTRecord(const TLabelSSTRecord& other)
    : TCellRecord(other), sst_(other.sst_), position_(other.position_) {
  // The extra use keeps the count balanced, since each of the two records releases the entry in
  // its destructor.
  if (sst_ && position_ >= 0) sst_->AddRef(static_cast<uint32_t>(position_));
}

TLabelSSTRecord::~TLabelSSTRecord() {
  if (sst_ && position_ >= 0) sst_->Release(static_cast<uint32_t>(position_));
}

void TLabelSSTRecord::AttachToSST(TSST* sst) {
  // This is an index in file order; OffsetAt turns it into the offset kept in position_.
  const uint32_t index = GetCardinalAt(6);
  if (!sst || index >= static_cast<uint32_t>(sst->Count())) RaiseXls(XlsMessage::InvalidRecords);
  // Re-attaching gives back the entry held before, so that use is not left counted.
  if (sst_ && position_ >= 0) sst_->Release(static_cast<uint32_t>(position_));
  sst_ = sst;
  position_ = sst->OffsetAt(static_cast<int>(index));
  sst->AddRef(static_cast<uint32_t>(position_));
}

XlsVariant TLabelSSTRecord::GetValue() const { return Text(); }

void TLabelSSTRecord::SetValue(const XlsVariant& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    SetText(*text);
  } else if (const auto* number = std::get_if<double>(&value)) {
    char digits[32];
    // Without a format, std::to_chars writes the shortest text that reads back as the same double:
    // 0.1 gives "0.1".
    const auto end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
    SetText(Utf8ToWide(std::string_view(digits, end - digits)));
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    SetText(*flag ? u"TRUE" : u"FALSE");
  } else if (const auto* date = std::get_if<XlsDateTime>(&value)) {
    SetText(DateTimeToText(date->serial));
  } else if (const auto* error = std::get_if<XlsError>(&value)) {
    SetText(ErrorCodeText(error->code));
  } else {
    // Any other value still takes a table entry, holding the empty string.
    SetText(u"");
  }
}

void TLabelSSTRecord::SetText(std::u16string_view text) { SetRichText(text, {}); }

void TLabelSSTRecord::SetRichText(std::u16string_view text, const std::vector<TXlsRichRun>& runs) {
  // A loaded record that was never attached has no table to add to.
  if (!sst_) RaiseXls(XlsMessage::LogicalError);
  // The new entry is taken before the old one is released, so an entry shared by both stays.
  const uint32_t offset = sst_->AddString(text, runs);
  if (position_ >= 0) sst_->Release(static_cast<uint32_t>(position_));
  position_ = offset;
}

std::u16string TLabelSSTRecord::Text() const {
  return sst_ && position_ >= 0 ? sst_->Text(static_cast<uint32_t>(position_)) : std::u16string{};
}

std::vector<TXlsRichRun> TLabelSSTRecord::RichRuns() const {
  return sst_ && position_ >= 0 ? sst_->RichText(static_cast<uint32_t>(position_)) : std::vector<TXlsRichRun>{};
}

// A record of the usual 10 data bytes is put together on the stack: every text cell of a
// sheet passes through here.
void TLabelSSTRecord::SaveToStream(TXlsStream& stream) const {
  // 4 bytes of record header (id and size) plus the usual 10 data bytes.
  constexpr size_t kUsual = 4 + 10;
  std::array<uint8_t, kUsual> usual;
  std::vector<uint8_t> larger;
  const size_t size = 4 + DataSize();
  uint8_t* bytes = usual.data();
  // Only a record with more data than usual is built on the heap.
  if (size > kUsual) {
    larger.resize(size);
    bytes = larger.data();
  }
  SetWord(bytes, 0, Id());
  SetWord(bytes, 2, DataSize());
  std::copy(Data().begin(), Data().end(), bytes + 4);
  // The index copied from Data() is overwritten with the entry's index in the table as saved.
  if (sst_ && position_ >= 0) SetCardinal(bytes, 4 + 6, sst_->SavedIndex(static_cast<uint32_t>(position_)));
  WriteChecked(stream, bytes, size);
  if (Continue()) Continue()->SaveToStream(stream);
}

TLabelRecord::TLabelRecord(uint16_t id, TRecordBytes data) : TCellRecord(id, std::move(data)) {
  // 9 bytes are the 6 cell bytes, the 2-byte character count and 1 option byte.
  RequireSize(9);
}

XlsVariant TLabelRecord::GetValue() const {
  TRecordCursor cursor{this, 6};
  return TExcelString::CreateFromData(2, cursor).Value();
}

std::u16string TStringRecord::Value() const {
  TRecordCursor cursor{this, 0};
  return TExcelString::CreateFromData(2, cursor).Value();
}

std::unique_ptr<TBaseRecord> MakeStringRecord(std::u16string_view text) {
  // This is the most data bytes put in one record.
  constexpr size_t kMaxData = 8224;
  if (text.size() > kMaxCellTextLength) RaiseXls(XlsMessage::InvalidStringRecord);
  // If any character needs 16 bits, every piece stores the whole text with 2 bytes per character.
  const bool wide = IsWide(text);
  const size_t width = wide ? 2 : 1;
  auto piece = [&](size_t& next, std::vector<uint8_t>& data) {
    data.push_back(wide ? StringOption::SixteenBit : 0);
    // Each piece starts with its own option byte. A wide first record has 3 bytes taken (count and
    // option), so it holds (8224-3)/2 = 4110 characters, and each CONTINUE holds (8224-1)/2 =
    // 4111. Narrow text gives 8221 and 8223.
    const size_t count = std::min(text.size() - next, (kMaxData - data.size()) / width);
    for (size_t i = 0; i < count; ++i, ++next) {
      data.push_back(static_cast<uint8_t>(text[next]));
      // The low byte is written first, then the high byte.
      if (wide) data.push_back(static_cast<uint8_t>(text[next] >> 8));
    }
  };
  size_t next = 0;
  std::vector<uint8_t> first(2);
  // Only the first record carries the total character count.
  SetWord(first.data(), 0, static_cast<uint16_t>(text.size()));
  piece(next, first);
  auto record = std::make_unique<TBaseRecord>(RecordId::String, std::move(first));
  while (next < text.size()) {
    std::vector<uint8_t> more;
    piece(next, more);
    record->AppendContinue(std::make_unique<TContinueRecord>(RecordId::Continue, std::move(more)));
  }
  return record;
}

}  // namespace zav::xls
