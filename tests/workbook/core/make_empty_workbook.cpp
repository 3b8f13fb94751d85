// Writes the engine's empty-workbook resources into a folder, from the record table the engine
// builds them with: XLSEMPTYSHEET.xls (a workbook of one sheet) and XLSEMPTYWSHEET.bin (the
// records of one worksheet). The results are kept in resources/workbook/; a test checks that
// they are what the table gives and that other programs read them.
//
//   zav4_make_empty_workbook <folder>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "EmptyWorkbook.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  auto write = [&folder](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("XLSEMPTYSHEET.xls", zav::xls::XlsResource("XLSEMPTYSHEET"));
  write("XLSEMPTYWSHEET.bin", zav::xls::XlsResource("XLSEMPTYWSHEET"));
  return 0;
}
