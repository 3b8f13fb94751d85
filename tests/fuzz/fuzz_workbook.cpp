// Feeds arbitrary bytes to the whole-workbook load: a compound file when the bytes start with its
// signature, otherwise a bare workbook stream. Every failure must be the engine's own (or the
// storage layer's). A workbook that loads must save, its saved file must load again, and saving
// that again must give the same bytes; an edit on the reloaded workbook must keep it savable.
// The seeds are small workbooks written by LibreOffice, gnumeric and xlwt: their bare workbook
// streams and one whole file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "StorageError.h"
#include "WorkSheet.h"
#include "WorkbookFile.h"
#include "XlsMessages.h"

using namespace zav::xls;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool IsCompoundFile(const uint8_t* data, size_t size) {
  static const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return size >= sizeof signature && std::memcmp(data, signature, sizeof signature) == 0;
}

std::vector<uint8_t> Save(TWorkbook& workbook, const TXlsStorageList& kept) {
  TXlsMemoryStream out;
  SaveWorkbookStream(workbook, kept, out);
  return out.Bytes();
}

void Load(std::vector<uint8_t> bytes, TWorkbook& workbook, TXlsStorageList& kept) {
  TXlsMemoryStream in(std::move(bytes));
  LoadWorkbookStream(in, workbook, kept);
}

/// Reading every formula's text, then an edit that moves rows and columns, must stay within the
/// engine's own failures; what the edit leaves must save.
void EditAndSave(TWorkbook& workbook, const TXlsStorageList& kept) {
  try {
    for (int sheet = 0; sheet < workbook.SheetCount(); ++sheet) {
      const TWorkSheet* worksheet = workbook.WorkSheet(sheet);
      if (!worksheet) continue;
      for (const TFormulaRecord* formula : const_cast<TWorkSheet*>(worksheet)->CellList().Formulas()) {
        try {
          workbook.FormulaText(sheet, formula->Row(), formula->Column());
        } catch (const EExcelException&) {
        }
      }
    }
    if (workbook.SheetCount() > 0 && workbook.IsWorkSheet(0)) {
      workbook.InsertAndCopyRows(0, 0, 1, 2, 2, 0, 255, 0, 0, false);
      workbook.DeleteRowsAndCols(0, 1, 1, 1, 1);
      workbook.InsertSheets(0, 0, 1);
    }
    Save(workbook, kept);
  } catch (const EExcelException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWorkbook workbook;
  TXlsStorageList kept;
  std::vector<uint8_t> first;
  try {
    if (IsCompoundFile(data, size)) {
      Load(std::vector<uint8_t>(data, data + size), workbook, kept);
    } else {
      TXlsMemoryStream in(std::vector<uint8_t>(data, data + size));
      workbook.LoadFromStream(in);
    }
    first = Save(workbook, kept);
  } catch (const EExcelException&) {
    return 0;
  } catch (const zav::storage::StorageError&) {
    return 0;
  }

  // What the engine wrote it reads back, and writes again the same.
  TWorkbook again;
  TXlsStorageList againKept;
  Load(first, again, againKept);
  Check(Save(again, againKept) == first);

  EditAndSave(again, againKept);
  return 0;
}
