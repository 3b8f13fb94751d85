#include "Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "DbError.h"

namespace zav::db {

namespace {

// This is the Gregorian rule: 1900 is not a leap year, but 2000 is.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  // The table is indexed by month - 1, so callers must pass a month from 1 to 12.
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1 January 1 to 1 January of `year` (proleptic Gregorian).
long daysBeforeYear(long year) {
  long y = year - 1;
  // For year 401, y = 400 gives 146000 + 100 - 4 + 1 = 146097, which is one full 400-year cycle.
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Parses one or more digits of `text` starting at `pos`, at most `maxDigits`; -1 when none.
int readNumber(const std::string& text, std::size_t& pos, std::size_t maxDigits) {
  std::size_t start = pos;
  int number = 0;
  // Reading stops at the first non-digit or after maxDigits; on "123" with a maximum of 2 it
  // returns 12 and leaves pos at 2.
  while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    number = number * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos == start ? -1 : number;
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "nul";
    case ValueKind::Number: return "numar";
    case ValueKind::Text: return "text";
    case ValueKind::Date: return "data";
    case ValueKind::Boolean: return "logic";
  }
  return "?";
}

}  // namespace

bool Date::isValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

std::string Date::toString() const {
  // An invalid date becomes empty text rather than a malformed one.
  if (!isValid()) return {};
  char buffer[40];
  // Day and month are padded to two digits and the year to four, separated by dots, which is the
  // same form parse accepts.
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
  return buffer;
}

long Date::toDayNumber() const {
  long days = daysBeforeYear(year);
  for (int m = 1; m < month; ++m) days += daysInMonth(year, m);
  // Day number 0 is day 1 of month 1 of year 1; day 1 of month 1 of year 2 gives 365.
  return days + day - 1;
}

// The first guess uses the average year of 400/146097 days, and the two loops then move it until
// daysBeforeYear(year) <= dayNumber < daysBeforeYear(year + 1).
Date Date::fromDayNumber(long dayNumber) {
  // Estimate the year, then correct it; the estimate is off by at most one.
  long year = dayNumber * 400 / 146097 + 1;
  while (year > 1 && daysBeforeYear(year) > dayNumber) --year;
  while (daysBeforeYear(year + 1) <= dayNumber) ++year;
  // This is the zero-based day within the year.
  long rest = dayNumber - daysBeforeYear(year);
  Date date;
  date.year = static_cast<int>(year);
  date.month = 1;
  // The loop stops at month 12, so December takes whatever remains.
  while (date.month < 12 && rest >= daysInMonth(date.year, date.month)) {
    rest -= daysInMonth(date.year, date.month);
    ++date.month;
  }
  date.day = static_cast<int>(rest) + 1;
  return date;
}

// Accepts a day and a month of one or two digits and a year of exactly four digits, separated by
// dots with nothing after them; anything else, or an impossible day, yields Date{}.
Date Date::parse(const std::string& text) {
  std::size_t pos = 0;
  Date date;
  int day = readNumber(text, pos, 2);
  if (day < 0 || pos >= text.size() || text[pos++] != '.') return {};
  int month = readNumber(text, pos, 2);
  if (month < 0 || pos >= text.size() || text[pos++] != '.') return {};
  std::size_t yearStart = pos;
  int year = readNumber(text, pos, 4);
  // The length check rejects a two-digit year such as "24", and pos != size rejects trailing text.
  if (year < 0 || pos != text.size() || pos - yearStart != 4) return {};
  date.year = year;
  date.month = month;
  date.day = day;
  return date.isValid() ? date : Date{};
}

// Null counts as 0; text, dates and booleans throw rather than convert.
double Value::asNumber() const {
  switch (kind()) {
    case ValueKind::Null: return 0;
    case ValueKind::Number: return std::get<double>(v_);
    default:
      throw DbError(std::string("Valoarea de tip ") + kindName(kind()) + " nu este un numar.");
  }
}

std::string Value::asText() const {
  switch (kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Text: return std::get<std::string>(v_);
    case ValueKind::Date: return std::get<Date>(v_).toString();
    // Booleans print as the single letters T and F.
    case ValueKind::Boolean: return std::get<bool>(v_) ? "T" : "F";
    case ValueKind::Number: {
      double number = std::get<double>(v_);
      char buffer[64];
      std::to_chars_result result;
      // Whole numbers below 1e18 print without a fraction, so 3.0 becomes "3"; the bound keeps the
      // cast to long long in range.
      if (number == std::trunc(number) && std::fabs(number) < 1e18) {
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
      } else {
        // Any other number prints in the shortest form that reads back the same, for example 0.5.
        result = std::to_chars(buffer, buffer + sizeof buffer, number);
      }
      return std::string(buffer, result.ptr);
    }
  }
  return {};
}

Date Value::asDate() const {
  switch (kind()) {
    case ValueKind::Null: return {};
    case ValueKind::Date: return std::get<Date>(v_);
    default:
      throw DbError(std::string("Valoarea de tip ") + kindName(kind()) + " nu este o data.");
  }
}

// A number counts as true when it is nonzero, and null counts as false; text and dates throw.
bool Value::asBoolean() const {
  switch (kind()) {
    case ValueKind::Null: return false;
    case ValueKind::Boolean: return std::get<bool>(v_);
    case ValueKind::Number: return std::get<double>(v_) != 0;
    default:
      throw DbError(std::string("Valoarea de tip ") + kindName(kind()) + " nu este logica.");
  }
}

}  // namespace zav::db
