#pragma once
// A cell range exchanged as delimited text (comma, semicolon or tab), in UTF-8, with fields
// quoted when they hold the delimiter, a double quote or a line break.

#include <vector>

#include "ExcelFile.h"
#include "XlsStream.h"

namespace zav::xls {

/// How LoadFromTextDelim treats a column.
enum class XlsColumnKind : int {
  Convert = 0,  // a number, "TRUE"/"FALSE", a date, else text
  Text = 1,     // the text as it is
  Skip = 2,     // not read
};

/// Writes the cells of the range (1-based, both ends included) of the workbook's active sheet as
/// the text each shows through its number format; every row ends with CR LF. A short write
/// raises "Error writing output file".
void SaveAsTextDelimited(TExcelFile& workbook, TXlsStream& stream, char delimiter, const TXlsRange& range);

/// The same for rows 1..MaxRow and columns 1..MaxCol of the active sheet.
void SaveAsTextDelimitedAll(TXlsStream& stream, TExcelFile& workbook, char delimiter);

/// Reads delimited text into the active sheet from (firstRow, firstCol), 1-based: each field to
/// its cell by the kind of its column (columns past the list convert). An empty field empties
/// its cell. A leading UTF-8 byte-order mark is skipped.
void LoadFromTextDelim(TXlsStream& stream, TExcelFile& workbook, char delimiter, int firstRow, int firstCol,
                       const std::vector<XlsColumnKind>& columnKinds);

}  // namespace zav::xls
