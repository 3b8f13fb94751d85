#pragma once
// How the SQL layer compares values and reads a field's stored bytes: shared by WHERE conditions,
// ORDER BY and the dataset's locate.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "DbfFormat.h"
#include "DbfTable.h"
#include "Value.h"

namespace zav::db {

using dbf::trimRight;

/// How a field's stored bytes are read for comparing and sorting: as text, as ASCII digits, as a
/// date "yyyyMMdd", or decoded into a Value (every other type).
enum class StoredForm { Text, Number, Date, Decoded };
StoredForm storedFormOf(FieldType type);

/// A number stored as ASCII digits (DECIMAL, FLOAT fields): std::nullopt for a blank field.
/// `ok` is false when the bytes are not a plain number (the caller then decodes the field).
std::optional<double> parseStoredNumber(std::string_view raw, bool& ok);

/// How a stored number reads at a glance: blank, a whole number, or anything else.
enum class StoredNumber { Blank, Whole, Other };

/// Reads a DECIMAL or FLOAT field's bytes without parsing them in full: Blank for blanks, Whole
/// (the value in `whole`) for an optional sign and 1 to 15 digits between blanks, Other for
/// anything else (decimals, exponents, stray bytes), which parseStoredNumber then reads. Scans call
/// it for every row, so it stays inline.
inline StoredNumber readWholeNumber(std::string_view raw, std::int64_t& whole) {
  // The usual form first, read from the right: digits aligned to the field's end, after blanks.
  std::size_t at = raw.size();
  std::int64_t value = 0, scale = 1;
  while (at > 0 && raw.size() - at < 15 && static_cast<unsigned char>(raw[at - 1] - '0') <= 9) {
    value += (raw[at - 1] - '0') * scale;
    scale *= 10;
    --at;
  }
  if (at < raw.size()) {
    bool negative = at > 0 && raw[at - 1] == '-';
    std::size_t blanks = at - (negative ? 1 : 0);
    while (blanks > 0 && raw[blanks - 1] == ' ') --blanks;
    if (blanks == 0) {
      whole = negative ? -value : value;
      return StoredNumber::Whole;
    }
  }
  // Any other layout: blanks on either side, a plus sign.
  std::size_t start = 0, end = raw.size();
  while (start < end && raw[start] == ' ') ++start;
  while (end > start && (raw[end - 1] == ' ' || raw[end - 1] == '\0')) --end;
  if (start == end) return StoredNumber::Blank;
  bool negative = raw[start] == '-';
  if (negative || raw[start] == '+') ++start;
  if (start == end || end - start > 15) return StoredNumber::Other;
  value = 0;
  for (; start < end; ++start) {
    unsigned digit = static_cast<unsigned char>(raw[start]) - '0';
    if (digit > 9) return StoredNumber::Other;
    value = value * 10 + digit;
  }
  whole = negative ? -value : value;
  return StoredNumber::Whole;
}

/// A DATE field's bytes as the number yyyymmdd, which orders as the dates do, when they hold a
/// valid date; -1 otherwise (blanks, zeros, a day the month does not have).
inline std::int32_t storedDateKey(std::string_view raw) {
  if (raw.size() != 8) return -1;
  std::int32_t parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++at) {
      unsigned digit = static_cast<unsigned char>(raw[at]) - '0';
      if (digit > 9) return -1;
      parts[i] = parts[i] * 10 + static_cast<std::int32_t>(digit);
    }
  }
  const auto [year, month, day] = parts;
  if (year < 1 || month < 1 || month > 12 || day < 1) return -1;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
  return year * 10000 + month * 100 + day;
}

/// A date's stored form "yyyyMMdd", the form that compares in date order.
std::string storedDate(const Date& date);

/// True when a DATE field's bytes hold a valid date; anything else (blanks, zeros) reads as NULL.
bool holdsStoredDate(std::string_view raw);

/// Orders two non-null values: numbers by value, texts by their bytes with trailing blanks
/// ignored, dates by date. A text compared with a number or a date is read as one. Throws
/// DbError when the two cannot be compared.
int compareValues(const Value& a, const Value& b);

/// The value converted to what `field` stores: a number for DECIMAL, a date for DATE ("dd.MM.yyyy"
/// texts are read), a text for CHAR; an empty text is NULL for numbers and dates. Throws DbError
/// naming the field when the value cannot be converted.
Value convertForField(const Value& value, const FieldDef& field);

}  // namespace zav::db
