#pragma once
// How the SQL layer compares values and reads a field's stored bytes: shared by WHERE conditions,
// ORDER BY and the dataset's locate.

#include <optional>
#include <string>
#include <string_view>

#include "DbfTable.h"
#include "Value.h"

namespace zav::db {

std::string_view trimRight(std::string_view text);

/// A number stored as ASCII digits (DECIMAL, FLOAT fields): std::nullopt for a blank field.
/// `ok` is false when the bytes are not a plain number (the caller then decodes the field).
std::optional<double> parseStoredNumber(std::string_view raw, bool& ok);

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
