// xls_roundtrip [--via-file-object] IN OUT: loads a workbook file through the engine and saves
// it whole to OUT; with --via-file-object the load and the save go through the XLS file object
// of the workbook interface. Exits with 0, or prints the engine's message and exits with 1. Used
// by the round-trip tests.

#include <cstdio>
#include <cstring>
#include <exception>

#include "TXLSAdapter.h"
#include "WorkbookFile.h"

namespace {

void ThroughTheEngine(const char* in, const char* out) {
  zav::xls::TWorkbook workbook;
  zav::xls::TXlsStorageList kept;
  zav::xls::LoadWorkbookFile(in, workbook, kept);
  zav::xls::SaveWorkbookFile(workbook, kept, out, true);
}

void ThroughTheFileObject(const char* in, const char* out) {
  zav::xls::TXLSAdapter adapter;
  adapter.AllowOverwritingFiles = true;
  std::unique_ptr<zav::xls::TExcelFile> file = adapter.GetWorkbook();
  file->Connect();
  file->OpenFile(in);
  file->Save(true, out, nullptr, nullptr, nullptr);
  file->CloseFile();
  file->Disconnect();
}

}  // namespace

int main(int argc, char** argv) {
  const bool viaFileObject = argc == 4 && std::strcmp(argv[1], "--via-file-object") == 0;
  if (argc != 3 && !viaFileObject) {
    std::fprintf(stderr, "usage: xls_roundtrip [--via-file-object] IN OUT\n");
    return 2;
  }
  try {
    if (viaFileObject) ThroughTheFileObject(argv[2], argv[3]);
    else ThroughTheEngine(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
