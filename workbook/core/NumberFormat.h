#pragma once
// The text a cell shows: its value rendered through the number format of its XF, in the
// program's regional settings ("." before decimals, "," between thousands, "dd.mm.yyyy" dates).

#include <string>
#include <string_view>

#include "XlsCellValue.h"

namespace zav::xls {

/// Renders a value through a number format. The format's sections (";") serve positive
/// numbers, negative numbers, zero and text, or the numbers that meet the conditions opening
/// them ("[>=1000]"); a section may start with a colour tag ("[Red]", or "[Color1]" to
/// "[Color56]" of the standard palette), whose colour (0x00BBGGRR) goes to `color`; `hasDate`
/// and `hasTime` are set when date or time parts were shown. Digits, fractions ("# ?/?"), dates,
/// times and elapsed times are shown as the spreadsheet program shows them; the digits of a
/// section are one pattern, with its literals in their places ("(###) ###-####"); a number in a
/// section for texts ("@") shows as plain text. An empty format (or "General") gives the value's
/// plain text.
std::u16string XlsFormatValueToWide(const XlsVariant& value, std::u16string_view format, int& color, bool& hasDate,
                                    bool& hasTime);

/// The same, when only the text is wanted.
std::u16string XlsFormatValueToWide(const XlsVariant& value, std::u16string_view format);

/// A value as plain text: numbers with up to 15 significant digits, dates as "dd.MM.yyyy",
/// booleans as "TRUE" and "FALSE", errors as their literal.
std::u16string XlsValueText(const XlsVariant& value);

}  // namespace zav::xls
