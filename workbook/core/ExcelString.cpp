/*
 * Builds, reads and writes the strings that BIFF8 records embed: the option byte, the text widened
 * to 16-bit units, and the rich-run and far-east bytes kept as stored. Reading passes through
 * CreateFromDataWithCount, which takes the fields in file order. Writing passes through
 * AppendBytes, which emits them in that same order, so SaveToStream, ToBytes and SaveToBuffer
 * produce the same bytes.
 */
#include "ExcelString.h"

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

TExcelString::TExcelString(int strLenLength, bool forceWide, std::u16string text)
    : strLenLength_(strLenLength), text_(std::move(text)) {
  // The 32,767 cap holds for either count width; 300 characters raise with a 1-byte count but pass
  // with a 2-byte one.
  if ((strLenLength == 1 && text_.size() > 255) || text_.size() > kMaxCellTextLength)
    RaiseXls(XlsMessage::InvalidStringRecord);
  optionFlags_ = forceWide || IsWide(text_) ? StringOption::SixteenBit : 0;
}

TExcelString TExcelString::CreateFromData(int strLenLength, TRecordCursor& cursor) {
  if (strLenLength != 1 && strLenLength != 2) RaiseXls(XlsMessage::InvalidStrLenLength);
  // Zeroed so that with a 1-byte count only countBytes[0] is read and used.
  uint8_t countBytes[2] = {0, 0};
  ReadMem(cursor, strLenLength, countBytes);
  const uint16_t count = strLenLength == 1 ? countBytes[0] : GetWord(countBytes, 0);
  return CreateFromDataWithCount(strLenLength, count, cursor);
}

TExcelString TExcelString::CreateFromDataWithCount(int strLenLength, uint16_t count, TRecordCursor& cursor) {
  TExcelString result;
  result.strLenLength_ = strLenLength;
  ReadMem(cursor, 1, &result.optionFlags_);
  uint16_t runCount = 0;
  uint32_t farEastSize = 0;
  if (result.optionFlags_ & StringOption::Rich) {
    uint8_t bytes[2];
    ReadMem(cursor, 2, bytes);
    runCount = GetWord(bytes, 0);
  }
  if (result.optionFlags_ & StringOption::FarEast) {
    uint8_t bytes[4];
    ReadMem(cursor, 4, bytes);
    farEastSize = GetCardinal(bytes, 0);
  }
  bool wide = false;
  // When ReadStr sets wide, the flag is raised so that TotalSize and AppendBytes use 2 bytes per
  // character.
  ReadStr(cursor, count, (result.optionFlags_ & StringOption::SixteenBit) != 0, wide, result.text_);
  if (wide) result.optionFlags_ |= StringOption::SixteenBit;
  // Sizes come from the file: nothing is allocated beyond what the records hold.
  const size_t tail = size_t{4} * runCount + farEastSize;
  if (!HasBytes(cursor, tail)) RaiseXls(XlsMessage::ErrorReadingRecord);
  result.richRuns_.resize(size_t{4} * runCount);
  ReadMem(cursor, result.richRuns_.size(), result.richRuns_.data());
  result.farEast_.resize(farEastSize);
  ReadMem(cursor, result.farEast_.size(), result.farEast_.data());
  return result;
}

size_t TExcelString::TotalSize() const {
  // Five 8-bit characters with a 2-byte count take 2+1+5 = 8 bytes; two rich runs add 2+8, for 18.
  size_t size = strLenLength_ + 1 + text_.size() * (IsSixteenBit() ? 2 : 1);
  if (optionFlags_ & StringOption::Rich) size += 2 + richRuns_.size();
  if (optionFlags_ & StringOption::FarEast) size += 4 + farEast_.size();
  return size;
}

void TExcelString::AppendBytes(std::vector<uint8_t>& out, bool withCount) const {
  auto put16 = [&out](uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  };
  if (withCount) {
    if (strLenLength_ == 1) out.push_back(static_cast<uint8_t>(text_.size()));
    else if (strLenLength_ == 2) put16(static_cast<uint16_t>(text_.size()));
    else RaiseXls(XlsMessage::InvalidStrLenLength);
  }
  out.push_back(optionFlags_);
  // The run count is derived from the stored bytes, at 4 per run, rather than kept separately.
  if (optionFlags_ & StringOption::Rich) put16(RichRunCount());
  if (optionFlags_ & StringOption::FarEast) {
    const auto size = static_cast<uint32_t>(farEast_.size());
    // The far-east size goes out as 32 bits, low half first, matching the 4 bytes that
    // CreateFromDataWithCount reads.
    put16(static_cast<uint16_t>(size));
    put16(static_cast<uint16_t>(size >> 16));
  }
  for (char16_t unit : text_) {
    if (IsSixteenBit()) put16(unit);
    else out.push_back(static_cast<uint8_t>(unit));
  }
  if (optionFlags_ & StringOption::Rich) out.insert(out.end(), richRuns_.begin(), richRuns_.end());
  if (optionFlags_ & StringOption::FarEast) out.insert(out.end(), farEast_.begin(), farEast_.end());
}

void TExcelString::SaveToStream(TXlsStream& stream, bool withCount) const {
  std::vector<uint8_t> bytes;
  AppendBytes(bytes, withCount);
  // The whole string is assembled first, so it reaches the stream in one write.
  WriteChecked(stream, bytes.data(), bytes.size());
}

std::vector<uint8_t> TExcelString::ToBytes() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(TotalSize());
  AppendBytes(bytes, true);
  return bytes;
}

void TExcelString::SaveToBuffer(uint8_t* buffer, size_t offset) const {
  const auto bytes = ToBytes();
  std::copy(bytes.begin(), bytes.end(), buffer + offset);
}

}  // namespace zav::xls
