#pragma once
// One value of a table field, a parameter or a result column.

#include <compare>
#include <string>
#include <variant>

namespace zav::db {

/// A calendar date without time. A default Date is not a valid date.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  auto operator<=>(const Date&) const = default;
  bool isValid() const;
  /// "dd.MM.yyyy", the form dates are shown and written in.
  std::string toString() const;
  /// Days since 1 January 1 (proleptic Gregorian); for differences and day arithmetic.
  long toDayNumber() const;
  static Date fromDayNumber(long dayNumber);
  /// Parses "dd.MM.yyyy" (one or two digit day and month); nullopt-like invalid Date on failure.
  static Date parse(const std::string& text);
};

enum class ValueKind { Null, Number, Text, Date, Boolean };

/// Null, a number (held as double, as the engine holds DECIMAL columns), a text (UTF-8), a date or
/// a boolean.
class Value {
 public:
  Value() = default;
  Value(double number) : v_(number) {}
  Value(int number) : v_(static_cast<double>(number)) {}
  Value(long long number) : v_(static_cast<double>(number)) {}
  Value(std::string text) : v_(std::move(text)) {}
  Value(const char* text) : v_(std::string(text)) {}
  Value(Date date) : v_(date) {}
  static Value boolean(bool b) { Value v; v.v_ = b; return v; }
  static Value null() { return Value(); }

  ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
  bool isNull() const { return kind() == ValueKind::Null; }

  /// The number; a null reads as 0. Throws DbError for a text, date or boolean.
  double asNumber() const;
  /// The text; a null reads as "". Numbers are written without a fractional part when whole,
  /// dates as "dd.MM.yyyy", booleans as "T"/"F".
  std::string asText() const;
  /// The date; a null reads as an invalid Date. Throws DbError for other kinds.
  Date asDate() const;
  bool asBoolean() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, double, std::string, Date, bool> v_;
};

}  // namespace zav::db
