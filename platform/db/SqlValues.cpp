/*
 * Compares values and converts them to what fields store. A text meeting a number or a date is
 * read with textToNumber or Date::parse, and failures throw DbError quoting the values or the
 * field. The helpers for stored bytes here work with the inline readers in SqlValues.h.
 */
#include "SqlValues.h"

#include <charconv>
#include <cstring>
#include <cstdio>

#include "DbError.h"

namespace zav::db {

namespace {

std::string_view trim(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return trimRight(text.substr(start));
}

std::optional<double> textToNumber(std::string_view text) {
  text = trim(text);
  // from_chars takes no '+', so one is dropped here. The whole text must be read, so " 12.5 "
  // gives 12.5, while "12abc" or a blank text gives no number.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return number;
}

template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTexts(std::string_view a, std::string_view b) {
  // "AB  " equals "AB"; beyond that the bytes decide, so "AB" sorts before "AC".
  a = trimRight(a);
  b = trimRight(b);
  int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

[[noreturn]] void incomparable(const Value& a, const Value& b) {
  throw DbError("Valorile '" + a.asText() + "' si '" + b.asText() + "' nu pot fi comparate.");
}

double numberFrom(const Value& text, const Value& other) {
  auto number = textToNumber(text.asText());
  if (!number) incomparable(text, other);
  return *number;
}

Date dateFrom(const Value& text, const Value& other) {
  Date date = Date::parse(std::string(trim(text.asText())));
  if (!date.isValid()) incomparable(text, other);
  return date;
}

}  // namespace

StoredForm storedFormOf(FieldType type) {
  switch (type) {
    case FieldType::Char:
      return StoredForm::Text;
    case FieldType::Numeric:
    case FieldType::Float:
      return StoredForm::Number;
    case FieldType::Date:
      return StoredForm::Date;
    default:
      return StoredForm::Decoded;
  }
}

// A blank field gives std::nullopt with ok true, and unreadable bytes give std::nullopt with ok
// false, so only ok tells the two apart.
std::optional<double> parseStoredNumber(std::string_view raw, bool& ok) {
  std::string_view text = trim(raw);
  ok = true;
  if (text.empty()) return std::nullopt;
  auto number = textToNumber(text);
  if (!number) ok = false;
  return number;
}

std::string storedDate(const Date& date) {
  char buffer[16];
  // The zero-padded fields make eight characters for years 1 to 9999, and these strings sort as
  // the dates do.
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
  return buffer;
}

bool holdsStoredDate(std::string_view raw) { return storedDateKey(raw) >= 0; }

int compareValues(const Value& a, const Value& b) {
  ValueKind ka = a.kind();
  ValueKind kb = b.kind();
  if (ka == kb) {
    switch (ka) {
      case ValueKind::Number:
        return order(a.asNumber(), b.asNumber());
      case ValueKind::Text:
        return compareTexts(a.asText(), b.asText());
      case ValueKind::Date:
        return order(a.asDate(), b.asDate());
      case ValueKind::Boolean:
        return order(a.asBoolean(), b.asBoolean());
      // Two NULLs count as equal.
      case ValueKind::Null:
        return 0;
    }
  }
  // Of mixed kinds, only a text against a number or a date is compared, with the text converted to
  // the other's kind. Any other pair throws, NULL against a value included.
  if (ka == ValueKind::Number && kb == ValueKind::Text)
    return order(a.asNumber(), numberFrom(b, a));
  if (ka == ValueKind::Text && kb == ValueKind::Number)
    return order(numberFrom(a, b), b.asNumber());
  if (ka == ValueKind::Date && kb == ValueKind::Text) return order(a.asDate(), dateFrom(b, a));
  if (ka == ValueKind::Text && kb == ValueKind::Date) return order(dateFrom(a, b), b.asDate());
  incomparable(a, b);
}

Value convertForField(const Value& value, const FieldDef& field) {
  if (value.isNull()) return value;
  // Always throws; the Value return type only lets the cases below return it.
  auto refuse = [&](const char* what) -> Value {
    throw DbError("Valoarea '" + value.asText() + "' nu este " + what + " pentru campul " +
                  field.name + ".");
  };
  switch (field.type) {
    case FieldType::Char:
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::General:
      return value.kind() == ValueKind::Text ? value : Value(value.asText());
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Double:
    case FieldType::AutoIncrement:
    case FieldType::Timestamp:
      if (value.kind() == ValueKind::Number) return value;
      if (value.kind() == ValueKind::Text) {
        // A blank text becomes NULL and " 42 " becomes 42; dates, booleans and other texts are
        // refused.
        if (trim(value.asText()).empty()) return Value::null();
        if (auto number = textToNumber(value.asText())) return Value(*number);
      }
      return refuse("un numar");
    case FieldType::Date:
      // An invalid date value becomes NULL rather than being refused.
      if (value.kind() == ValueKind::Date) return value.asDate().isValid() ? value : Value::null();
      if (value.kind() == ValueKind::Text) {
        std::string text(trim(value.asText()));
        if (text.empty()) return Value::null();
        Date date = Date::parse(text);
        if (date.isValid()) return Value(date);
      }
      return refuse("o data");
    case FieldType::Logical:
      // Logical fields keep the value as given, of any kind.
      return value;
  }
  return value;
}

}  // namespace zav::db
