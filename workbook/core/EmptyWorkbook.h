#pragma once
// The empty workbook the engine starts new files from, and the empty worksheet it inserts as a
// new sheet: both built from one table of records. They are the engine's resources
// "XLSEMPTYSHEET" (a compound file holding a workbook of one sheet) and "XLSEMPTYWSHEET" (the
// records of one worksheet, from its BOF to its EOF); the two sheets differ only in WINDOW2,
// where the workbook's sheet is the selected one.

#include <cstdint>
#include <string_view>
#include <vector>

namespace zav::xls {

/// The records of an empty worksheet, BOF to EOF, not selected.
std::vector<uint8_t> EmptyWorksheetRecords();

/// The "Workbook" stream of a workbook with one empty, selected worksheet named "Sheet1".
std::vector<uint8_t> EmptyWorkbookStream();

/// The compound file holding that stream.
std::vector<uint8_t> EmptyWorkbookFile();

class TWorkSheet;

/// Makes the worksheet an empty one, from "XLSEMPTYWSHEET".
void LoadEmptyWorksheet(TWorkSheet& sheet);

/// A resource of the engine by name, in any letter case: "XLSEMPTYSHEET" or "XLSEMPTYWSHEET".
/// Another name raises "Can't find the file "%s"".
const std::vector<uint8_t>& XlsResource(std::string_view name);

}  // namespace zav::xls
