#pragma once
// What a text typed into a cell stands for: a number (thousands may be separated by ","), "TRUE"
// or "FALSE", a date or a time in the program's regional settings, or else the text itself.

#include <string>
#include <string_view>

#include "XlsCellValue.h"

namespace zav::xls {

struct TXlsTextValue {
  XlsVariant value;          // a double, a bool or the text
  std::u16string dateFormat;  // for a date or a time: the number format that shows it so
};

/// Reads the text as a number, a boolean, a date-time (its serial, with dateFormat set) or
/// keeps it as text. Thousand separators count only where every group of three digits has one
/// ("1,234.5" is 1234.5; "12,34" stays text).
TXlsTextValue ReadCellText(std::u16string_view text);

}  // namespace zav::xls
