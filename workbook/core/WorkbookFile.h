#pragma once
// The roads between a workbook and its compound file: opening reads the "Workbook" stream into
// the workbook and keeps every other stream and storage of the file; saving writes the kept ones
// back and the workbook as a new "Workbook" stream.

#include <string>

#include "Workbook.h"
#include "XlsStorageList.h"
#include "XlsStream.h"

namespace zav::xls {

/// Opens a compound file on disk (a path in UTF-8). A file that is not a compound file raises
/// "The file "%s" is invalid"; one without a "Workbook" stream "Error reading Excel records.
/// File invalid".
void LoadWorkbookFile(const std::string& path, TWorkbook& workbook, TXlsStorageList& kept);
/// The same from a stream holding a compound file.
void LoadWorkbookStream(TXlsStream& source, TWorkbook& workbook, TXlsStorageList& kept);
/// Writes the compound file beside the path and renames it over it; without overwrite an
/// existing file is left alone and the platform's error raised.
void SaveWorkbookFile(TWorkbook& workbook, const TXlsStorageList& kept, const std::string& path, bool overwrite);
/// Writes the compound file into a stream.
void SaveWorkbookStream(TWorkbook& workbook, const TXlsStorageList& kept, TXlsStream& target);

}  // namespace zav::xls
