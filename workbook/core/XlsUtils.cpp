/*
 * Implements the shared helpers: little-endian access to raw record buffers, counters that raise
 * the too-many-entries message when they leave their limits, sizing and reading of BIFF8 strings,
 * and conversions among single-byte, UTF-8 and UTF-16 text. It also handles quoted text, file
 * lookup, and the day arithmetic that parses and prints dates in the fixed dd.MM.yyyy form. No
 * state is shared between calls. The string reader relies on GetStrLen to check each header before
 * it reads any character.
 */
#include "XlsUtils.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "EntryName.h"
#include "XlsMessages.h"

namespace zav::xls {

// Works in base 26 with no zero digit: the last letter comes from (column-1)%26 and the rest from
// (column-1)/26. For 28, 27/26 = 1 gives "A" and 27%26 = 1 gives "B", so the result is "AB". Zero
// or below gives the empty string, which also ends the recursion.
std::string EncodeColumn(int column) {
  if (column <= 0) return {};
  return EncodeColumn((column - 1) / 26) + static_cast<char>('A' + (column - 1) % 26);
}

// Builds the 64-bit pattern from the highest byte down, then copies the bits into a double, so
// neither host byte order nor alignment matters.
double GetDouble(const uint8_t* data, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | data[offset + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The inverse of GetDouble: writes the double's bits lowest byte first.
void SetDouble(uint8_t* data, size_t offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) data[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

namespace {

[[noreturn]] void RaiseTooMany(long long value, int maximum) {
  RaiseXls(XlsMessage::TooManyEntries, {value, static_cast<long long>(maximum)});
}

}  // namespace

// Sums in long long so that a u16 plus a large delta cannot wrap before the range check. When the
// check raises, the stored word is left unchanged.
void IncMaxWord(uint8_t* data, size_t offset, int delta, int maximum) {
  const long long result = static_cast<long long>(GetWord(data, offset)) + delta;
  if (result < 0 || result > maximum) RaiseTooMany(result, maximum);
  SetWord(data, offset, static_cast<uint16_t>(result));
}

void IncMaxByte(uint8_t* data, size_t offset, int delta, int maximum) {
  const long long result = static_cast<long long>(data[offset]) + delta;
  if (result < 0 || result > maximum) RaiseTooMany(result, maximum);
  data[offset] = static_cast<uint8_t>(result);
}

// The current value is checked first as well, so a counter already out of range raises even when
// delta is zero or would bring it back in range.
void IncMaxValue(int& value, int delta, int maximum) {
  if (value < 0 || value > maximum) RaiseTooMany(value, maximum);
  const long long result = static_cast<long long>(value) + delta;
  if (result < 0 || result > maximum) RaiseTooMany(result, maximum);
  value = static_cast<int>(result);
}

// Example: word 5, delta -10, minimum 1 stores 1; word 65000, delta 5000, maximum 65535 stores
// 65535.
void IncWordClamped(uint8_t* data, size_t offset, int delta, int minimum, int maximum) {
  const long long result = static_cast<long long>(GetWord(data, offset)) + delta;
  if (result < minimum) SetWord(data, offset, static_cast<uint16_t>(minimum));
  else if (result > maximum) SetWord(data, offset, static_cast<uint16_t>(maximum));
  else SetWord(data, offset, static_cast<uint16_t>(result));
}

// Walks the header of a BIFF8 string: the character count, the option byte, a 2-byte run count
// when bit 0x08 is set, and a 4-byte far-east size when bit 0x04 is set. Characters take two bytes
// each under bit 0x01 and one otherwise, and each run takes four bytes.
size_t GetStrLen(int strLenLength, const uint8_t* buffer, size_t size, size_t position,
                 std::optional<uint16_t> count) {
  auto need = [&](size_t bytes) {
    if (position > size || size - position < bytes) RaiseXls(XlsMessage::ErrorReadingRecord);
  };
  size_t p = position;
  uint32_t characters;
  // A given count means the buffer holds no length prefix, so strLenLength is only checked when
  // the count is read.
  if (count) {
    characters = *count;
  } else {
    if (strLenLength != 1 && strLenLength != 2) RaiseXls(XlsMessage::InvalidStrLenLength);
    need(static_cast<size_t>(strLenLength));
    characters = strLenLength == 1 ? buffer[p] : GetWord(buffer, p);
    p += strLenLength;
  }
  if (p >= size) RaiseXls(XlsMessage::ErrorReadingRecord);
  const uint8_t options = buffer[p++];
  // result holds the header bytes read so far, counted from the original position.
  size_t result = p - position;
  size_t runs = 0;
  uint32_t farEast = 0;
  if (options & 0x08) {
    // After the option byte p is at most size, so size - p cannot wrap.
    if (size - p < 2) RaiseXls(XlsMessage::ErrorReadingRecord);
    runs = GetWord(buffer, p);
    p += 2;
    result += 2;
  }
  if (options & 0x04) {
    if (size - p < 4) RaiseXls(XlsMessage::ErrorReadingRecord);
    farEast = GetCardinal(buffer, p);
    p += 4;
    result += 4;
  }
  // Example: strLenLength 2, count 3, options 0x09, 2 runs: 2 + 1 + 2 header bytes, 6 character
  // bytes and 8 run bytes, 19 in all.
  result += static_cast<size_t>(characters) * ((options & 0x01) ? 2 : 1) + 4 * runs + farEast;
  return result;
}

std::u16string ReadStrFromBuffer(int strLenLength, const uint8_t* buffer, size_t size, size_t& position) {
  const size_t total = GetStrLen(strLenLength, buffer, size, position);
  // Checking the whole size against what remains keeps the character loop below inside the buffer.
  // GetStrLen has already raised for a strLenLength other than 1 or 2.
  if (total > size - position) RaiseXls(XlsMessage::ErrorReadingRecord);
  size_t p = position;
  const uint32_t characters = strLenLength == 1 ? buffer[p] : GetWord(buffer, p);
  p += strLenLength;
  const uint8_t options = buffer[p++];
  // Skips the run count and far-east size. The run and far-east data after the characters are not
  // read, but position still moves past them through total.
  if (options & 0x08) p += 2;
  if (options & 0x04) p += 4;
  std::u16string text(characters, u'\0');
  for (uint32_t i = 0; i < characters; ++i) {
    if (options & 0x01) {
      text[i] = static_cast<char16_t>(GetWord(buffer, p));
      p += 2;
    } else {
      text[i] = buffer[p++];
    }
  }
  position += total;
  return text;
}

// Without an early exit the loop is vectorised; the texts are short.
bool IsWide(std::u16string_view text) {
  char16_t all = 0;
  for (char16_t unit : text) all |= unit;
  // OR-ing every unit sets a bit at 0x100 or above exactly when some unit is 256 or more. Empty
  // text gives false.
  return all >= 256;
}

std::string NarrowLowBytes(std::u16string_view text) {
  std::string result(text.size(), '\0');
  // Example: 0x0141 becomes 0x41.
  for (size_t i = 0; i < text.size(); ++i) result[i] = static_cast<char>(text[i] & 0xFF);
  return result;
}

std::string NarrowWithQuestionMark(std::u16string_view text) {
  std::string result(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) result[i] = text[i] < 256 ? static_cast<char>(text[i]) : '?';
  return result;
}

std::u16string StringToWideStringNoCodePage(std::string_view bytes) {
  std::u16string result(bytes.size(), u'\0');
  // The cast through uint8_t keeps bytes above 127 from sign-extending into units such as 0xFF80
  // where char is signed.
  for (size_t i = 0; i < bytes.size(); ++i) result[i] = static_cast<uint8_t>(bytes[i]);
  return result;
}

// Decodes one sequence per step: the lead byte gives the length and first bits, and each
// continuation byte adds six bits. A byte that cannot start a sequence, a sequence cut off by the
// end, or a missing continuation byte gives U+FFFD. In the last case only the bytes already read
// are skipped, so the offending byte starts the next step.
std::u16string Utf8ToWide(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    uint32_t code = 0xFFFD;
    size_t length = 1;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    }
    if (length > 1) {
      if (i + length > text.size()) {
        code = 0xFFFD;
        length = 1;
      } else {
        for (size_t k = 1; k < length; ++k) {
          const uint8_t next = static_cast<uint8_t>(text[i + k]);
          if ((next & 0xC0) != 0x80) {
            code = 0xFFFD;
            length = k;
            break;
          }
          code = (code << 6) | (next & 0x3F);
        }
      }
    }
    // Code points above U+FFFF become a surrogate pair. For U+1F600, 0xF600 remains, giving 0xD83D
    // and then 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (code >> 10));
      result += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      result += static_cast<char16_t>(code);
    }
    i += length;
  }
  return result;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    // A high surrogate followed by a low one is joined into one code point. A lone surrogate is
    // written as a three-byte sequence of its own value.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (code < 0x80) {
      result += static_cast<char>(code);
    } else if (code < 0x800) {
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      result += static_cast<char>(0xF0 | (code >> 18));
      result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return result;
}

std::u16string WideUpperCase98(std::u16string_view text) {
  std::u16string result(text);
  // Each UTF-16 unit is mapped on its own, so the length never changes.
  for (auto& unit : result) unit = zav::storage::upperUnit(unit);
  return result;
}

// Example: ab"c with quote " gives "ab""c".
std::u16string QuotedText(std::u16string_view text, char16_t quote) {
  std::u16string quoted(1, quote);
  for (char16_t c : text) {
    if (c == quote) quoted += quote;
    quoted += c;
  }
  return quoted + quote;
}

// A negative start counts as 0. A start past the end gives -1, while a start equal to the length
// still searches, so an empty sub returns the length there.
int PosFrom(std::u16string_view sub, std::u16string_view text, int start) {
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) > text.size()) return -1;
  const auto found = text.find(sub, static_cast<size_t>(start));
  return found == std::u16string_view::npos ? -1 : static_cast<int>(found);
}

std::u16string ReplaceOutsideQuotes(std::u16string_view text, std::u16string_view pattern,
                                    std::u16string_view replacement) {
  if (pattern.empty()) return std::u16string(text);
  // Matching runs on upper-cased copies whose positions line up with text because the mapping is
  // per unit. The output copies the original characters.
  const std::u16string upperText = WideUpperCase98(text);
  const std::u16string upperPattern = WideUpperCase98(pattern);
  std::u16string result;
  bool inQuotes = false;
  for (size_t i = 0; i < text.size();) {
    // Each double quote toggles the quoted state and is copied, so text between quotes is never
    // replaced.
    if (text[i] == u'"') {
      inQuotes = !inQuotes;
      result += text[i++];
      continue;
    }
    // Near the end, compare clamps to the remaining units, so a partial pattern does not match.
    if (!inQuotes && upperText.compare(i, upperPattern.size(), upperPattern) == 0) {
      result += replacement;
      i += pattern.size();
      continue;
    }
    result += text[i++];
  }
  return result;
}

std::string SearchPathXls(const std::string& name) {
  std::filesystem::path path(name);
  // Only a name with no extension at all gets ".xls", so "book.old" is looked up as it is.
  if (!path.has_extension()) path += ".xls";
  // The error code stops filesystem failures from throwing; a failed check raises the
  // file-not-found message.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) RaiseXls(XlsMessage::FileNotFound, {name});
  return std::filesystem::absolute(path, error).string();
}

XlsRange4 OffsetRange(const XlsRange4& range, int rowOffset, int columnOffset) {
  return {range[0] + rowOffset, range[1] + columnOffset, range[2] + rowOffset, range[3] + columnOffset};
}

// Counts March as the first month, so the leap day ends a year, and splits years into 400-year
// eras of 146097 days. For 1 January 1970: y becomes 1969, era 4, yoe 369, doy 306, doe 135080,
// and 4*146097 + 135080 - 719468 = 0.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Floor division for negative years keeps the era right before year 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromCivil: shifts the count to 1 March of year 0, then finds the era, the
// year of era and the March-based day of year. January and February then count in the following
// year.
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe) + static_cast<int>(era * 400) + (m <= 2);
}

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Splits text into whole numbers separated by any of the separators; false when anything else
// appears or a part is empty.
bool SplitNumbers(std::u16string_view text, std::u16string_view separators, std::vector<int>& parts) {
  parts.clear();
  // -1 marks that no digit has been read since the last separator.
  long current = -1;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      current = (current < 0 ? 0 : current) * 10 + (c - u'0');
      // The cap keeps long digit runs from overflowing, and any part above 100000 rejects the
      // text.
      if (current > 100000) return false;
    } else if (separators.find(c) != std::u16string_view::npos) {
      if (current < 0) return false;
      parts.push_back(static_cast<int>(current));
      current = -1;
    } else {
      return false;
    }
  }
  if (current < 0) return false;
  parts.push_back(static_cast<int>(current));
  return true;
}

std::optional<double> ParseDate(std::u16string_view text) {
  std::vector<int> parts;
  if (!SplitNumbers(text, u"./-", parts) || parts.size() != 3) return std::nullopt;
  int day = parts[0], month = parts[1], year = parts[2];
  // Years below 100 go to the 2000s when below 50 and to the 1900s otherwise: 5.3.49 is 2049 and
  // 5.3.50 is 1950.
  if (year < 100) year += year < 50 ? 2000 : 1900;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0)) return std::nullopt;
  // Counts days from 30 December 1899, so 1.1.1900 gives 2.
  return static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
}

std::optional<double> ParseTime(std::u16string_view text) {
  std::vector<int> parts;
  if (!SplitNumbers(text, u":", parts) || parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const int seconds = parts.size() == 3 ? parts[2] : 0;
  if (parts[0] > 23 || parts[1] > 59 || seconds > 59) return std::nullopt;
  // Returns the fraction of a day: 12:00 gives 43200 / 86400 = 0.5.
  return (parts[0] * 3600 + parts[1] * 60 + seconds) / 86400.0;
}

}  // namespace

std::u16string DateTimeToText(double serial) {
  const double day = std::floor(serial);
  // Seconds are rounded to the nearest. A result of 86400 carries into the next day, so 0.9999999
  // becomes the following midnight.
  long seconds = std::lround((serial - day) * 86400.0);
  long days = static_cast<long>(day) + DaysFromCivil(1899, 12, 30);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;
  }
  int y, m, d;
  CivilFromDays(days, y, m, d);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d, m, y);
  std::string result = text;
  // An exact midnight prints the date alone.
  if (seconds > 0) {
    std::snprintf(text, sizeof text, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    result += text;
  }
  return Utf8ToWide(result);
}

// Splits at the first blank into a date and a time. Without a blank, a colon marks a lone time and
// anything else a lone date. Either part failing, or a date at or before 30 December 1899, gives
// nullopt.
std::optional<XlsDateTimeText> XlsTryStrToDateTime(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  XlsDateTimeText result;
  const size_t blank = text.find(u' ');
  std::u16string_view datePart, timePart;
  if (blank != std::u16string_view::npos) {
    datePart = text.substr(0, blank);
    // After trimming, a blank is always followed by a non-blank, so find_first_not_of finds one.
    timePart = text.substr(text.find_first_not_of(u' ', blank));
  } else if (text.find(u':') != std::u16string_view::npos) {
    timePart = text;
  } else {
    datePart = text;
  }
  if (!datePart.empty()) {
    const auto date = ParseDate(datePart);
    if (!date || *date <= 0) return std::nullopt;
    result.value = *date;
    result.hasDate = true;
  }
  if (!timePart.empty()) {
    const auto time = ParseTime(timePart);
    if (!time) return std::nullopt;
    result.value += *time;
    result.hasTime = true;
  }
  // The format follows the parts that were found, so a lone time gets a time-only format with a
  // value below 1.
  if (result.hasDate && result.hasTime) result.format = u"dd.MM.yyyy hh:mm:ss";
  else if (result.hasDate) result.format = u"dd.MM.yyyy";
  else result.format = u"hh:mm:ss";
  return result;
}

}  // namespace zav::xls
