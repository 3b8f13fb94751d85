#pragma once
// Checks of the rows, columns and other values that setters take, made before anything changes,
// so that a refused call leaves the workbook as it was.

#include <string_view>

namespace zav::xls {

/// A 0-based row: 0..65,535, else "Invalid Row (%d)" with the row.
void CheckRow(long long row);

/// A 0-based column: 0..255, else "Invalid Column (%d)" with the column.
void CheckColumn(long long column);

/// A value of a property within first..last, else "The index "%d" of the property "%s" is not in
/// the range %d-%d".
void CheckProperty(long long value, std::string_view property, long long first, long long last);

}  // namespace zav::xls
