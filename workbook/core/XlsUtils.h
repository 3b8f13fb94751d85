#pragma once
// Small helpers the whole engine shares: column letters, little-endian buffer access, counters
// with limits, BIFF8 string sizes inside buffers, and conversions between byte and wide text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zav::xls {

/// The letters of a 1-based column: 1 "A" ... 26 "Z", 27 "AA", 256 "IV".
std::string EncodeColumn(int column);

/// Little-endian reads and writes at an offset of a raw buffer; the caller keeps them in bounds.
inline uint16_t GetWord(const uint8_t* data, size_t offset) {
  return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}
inline void SetWord(uint8_t* data, size_t offset, uint16_t value) {
  data[offset] = static_cast<uint8_t>(value);
  data[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline uint32_t GetCardinal(const uint8_t* data, size_t offset) {
  return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
         (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
}
inline void SetCardinal(uint8_t* data, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void IncCardinal(uint8_t* data, size_t offset, int64_t delta) {
  SetCardinal(data, offset, static_cast<uint32_t>(GetCardinal(data, offset) + delta));
}
double GetDouble(const uint8_t* data, size_t offset);
void SetDouble(uint8_t* data, size_t offset, double value);

/// Adds delta to the u16 at offset; a result below 0 or above maximum raises "Too many entries".
void IncMaxWord(uint8_t* data, size_t offset, int delta, int maximum);
/// The same for one byte.
void IncMaxByte(uint8_t* data, size_t offset, int delta, int maximum);
/// Adds delta to a counter whose current value must lie in 0..maximum, and so must the result.
void IncMaxValue(int& value, int delta, int maximum);
/// Adds delta to a u16, or sets it to minimum or maximum when the sum lies outside them.
void IncWordClamped(uint8_t* data, size_t offset, int delta, int minimum, int maximum);

/// The byte size of a BIFF8 string starting at position of a buffer of size bytes: count
/// (strLenLength bytes, or none when count is given), option byte, run count, far-east size,
/// characters, runs and far-east data. Raises "Error reading record" when the header lies
/// outside the buffer; the caller checks the returned size against the buffer.
size_t GetStrLen(int strLenLength, const uint8_t* buffer, size_t size, size_t position,
                 std::optional<uint16_t> count = std::nullopt);

/// Reads a BIFF8 string from a buffer; returns its text and advances position past it. Raises
/// "Error reading record" when it does not fit.
std::u16string ReadStrFromBuffer(int strLenLength, const uint8_t* buffer, size_t size, size_t& position);

/// True when any unit is 256 or more (the text needs 16-bit characters).
bool IsWide(std::u16string_view text);
/// The low byte of each unit.
std::string NarrowLowBytes(std::u16string_view text);
/// Each unit below 256 as that byte, others as "?".
std::string NarrowWithQuestionMark(std::u16string_view text);
/// Each byte becomes the unit of the same value (no code page).
std::u16string StringToWideStringNoCodePage(std::string_view bytes);

/// Conversions between the program's UTF-8 text and the engine's UTF-16 text.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

/// Upper case of a wide text (Latin, Greek and Cyrillic letters, Romanian comma-below letters),
/// by the same table that compares names in compound files.
std::u16string WideUpperCase98(std::u16string_view text);

/// The text between two quote characters, a quote inside it doubled.
std::u16string QuotedText(std::u16string_view text, char16_t quote);

/// Position of sub inside text at or after start, -1 when absent.
int PosFrom(std::u16string_view sub, std::u16string_view text, int start);
/// Replaces every occurrence of pattern (compared upper-cased) by replacement, leaving text
/// inside double quotes untouched.
std::u16string ReplaceOutsideQuotes(std::u16string_view text, std::u16string_view pattern,
                                    std::u16string_view replacement);

/// The full path of a file name, with ".xls" added when it has no extension; raises "Can't find
/// the file" when there is no such file.
std::string SearchPathXls(const std::string& name);

/// A range of four integers: first row, first column, last row, last column.
using XlsRange4 = std::array<int, 4>;
/// A copy of the range moved by the offsets.
XlsRange4 OffsetRange(const XlsRange4& range, int rowOffset, int columnOffset);

/// What XlsTryStrToDateTime found in a text.
struct XlsDateTimeText {
  double value = 0;        // days since 30 December 1899
  std::u16string format;   // the number format that shows it the same way
  bool hasDate = false;
  bool hasTime = false;
};

/// Day numbers counted from 1 January 1970, and the civil dates they stand for.
long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long days, int& year, int& month, int& day);

/// A date-time serial as text in the program's regional settings: "dd.MM.yyyy", with
/// " hh:mm:ss" when it has a time of day.
std::u16string DateTimeToText(double serial);

/// Reads a date ("dd.MM.yyyy"), a time ("hh:mm[:ss]") or both separated by blanks, in the
/// program's fixed regional settings; nullopt when the text is neither.
std::optional<XlsDateTimeText> XlsTryStrToDateTime(std::u16string_view text);

}  // namespace zav::xls
