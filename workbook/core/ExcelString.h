#pragma once
// A BIFF8 unicode string as it travels inside a record: character count, option byte, optional
// rich-text runs and far-east data, characters of 8 or 16 bits.

#include <cstdint>
#include <string>
#include <vector>

#include "RecordReader.h"
#include "XlsStream.h"

namespace zav::xls {

/// The most characters a cell text may hold.
constexpr size_t kMaxCellTextLength = 32767;

namespace StringOption {
constexpr uint8_t SixteenBit = 0x01;
constexpr uint8_t FarEast = 0x04;
constexpr uint8_t Rich = 0x08;
}  // namespace StringOption

class TExcelString {
 public:
  /// A new string. A text too long for the count width (255 characters with a 1-byte count, a
  /// cell's 32,767 with a 2-byte one) raises "Invalid String record".
  TExcelString(int strLenLength, bool forceWide, std::u16string text);
  /// Reads a string at the cursor (count of strLenLength bytes first), across CONTINUE records.
  static TExcelString CreateFromData(int strLenLength, TRecordCursor& cursor);
  /// Reads the characters and what follows them, for a count read by the caller.
  static TExcelString CreateFromDataWithCount(int strLenLength, uint16_t count, TRecordCursor& cursor);

  int StrLenLength() const { return strLenLength_; }
  uint16_t Len() const { return static_cast<uint16_t>(text_.size()); }
  uint8_t OptionFlags() const { return optionFlags_; }
  bool IsSixteenBit() const { return (optionFlags_ & StringOption::SixteenBit) != 0; }
  uint16_t RichRunCount() const { return static_cast<uint16_t>(richRuns_.size() / 4); }
  /// The runs as stored: 4 bytes each, first character u16 and font index u16.
  const std::vector<uint8_t>& RichRuns() const { return richRuns_; }
  const std::vector<uint8_t>& FarEastData() const { return farEast_; }
  /// The text (8-bit characters widened).
  const std::u16string& Value() const { return text_; }

  /// Bytes the string takes with its count.
  size_t TotalSize() const;
  /// Writes the string; the count only when withCount. A count width other than 1 or 2 raises
  /// "StrLenLength should be 1 or 2".
  void SaveToStream(TXlsStream& stream, bool withCount) const;
  /// The same bytes as SaveToStream with the count.
  std::vector<uint8_t> ToBytes() const;
  /// Copies the bytes with the count into buffer at offset (the buffer must have room).
  void SaveToBuffer(uint8_t* buffer, size_t offset) const;

 private:
  TExcelString() = default;
  void AppendBytes(std::vector<uint8_t>& out, bool withCount) const;

  int strLenLength_ = 2;
  uint8_t optionFlags_ = 0;
  std::u16string text_;
  std::vector<uint8_t> richRuns_;
  std::vector<uint8_t> farEast_;
};



}  // namespace zav::xls
