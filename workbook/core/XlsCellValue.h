#pragma once
// The value of a cell as callers see it, and the cell value record that pairs it with a format.

#include <cstdint>
#include <string>
#include <variant>

namespace zav::xls {

/// A cell error (#NULL!, #DIV/0!, ...) by its stored code.
struct XlsError {
  uint8_t code = 0;
  friend bool operator==(const XlsError&, const XlsError&) = default;
};

/// A date and time as a serial number of days since 30 December 1899 (fraction = time of day).
struct XlsDateTime {
  double serial = 0;
  friend bool operator==(const XlsDateTime&, const XlsDateTime&) = default;
};

/// Empty, a number, a boolean, a text (UTF-16), a date-time or an error.
using XlsVariant = std::variant<std::monostate, double, bool, std::u16string, XlsDateTime, XlsError>;

/// A cell's value with its format: XF -1 means none or unchanged.
struct TXlsCellValue {
  XlsVariant Value;
  int XF = -1;
  bool IsFormula = false;
};

}  // namespace zav::xls
