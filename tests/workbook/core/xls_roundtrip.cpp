// xls_roundtrip IN OUT: loads a workbook file through the engine and saves it whole to OUT.
// Exits with 0, or prints the engine's message and exits with 1. Used by the round-trip tests.

#include <cstdio>
#include <exception>

#include "WorkbookFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xls_roundtrip IN OUT\n");
    return 2;
  }
  try {
    zav::xls::TWorkbook workbook;
    zav::xls::TXlsStorageList kept;
    zav::xls::LoadWorkbookFile(argv[1], workbook, kept);
    zav::xls::SaveWorkbookFile(workbook, kept, argv[2], true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
