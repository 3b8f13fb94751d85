// Formulas set through the workbook interface, array constants among them, and their copies:
// saved marked to be calculated, so that gnumeric, which otherwise shows the result cached in
// the file (0 for a formula the engine cannot work out), shows what each formula gives. The
// option is also read from the bytes of every FORMULA record by python's olefile.

#include <gtest/gtest.h>

#include "OfficeTools.h"
#include "OtherPrograms.h"
#include "TestWorkbooks.h"
#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "XlsMessages.h"

namespace zav::xls {
namespace {

namespace fs = std::filesystem;

TEST(TXLSFileFormulas, AreCalculatedByTheProgramsThatOpenTheFile) {
  if (!test::HasProgram("ssconvert")) GTEST_SKIP() << "gnumeric (ssconvert) is not installed";
  zav::test::TempDir dir;
  TXLSAdapter adapter;
  std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
  file->Connect();
  file->NewFile(1);
  file->SetCellValue(1, 1, 2.0);
  file->SetCellValue(2, 1, 5.0);
  file->SetCellFormula(3, 1, u"=A1+A2");
  file->SetCellFormulaWithResult(4, 1, u"=SUM(A1:A3)*2", 0.0);  // a result that is not the formula's
  file->SetCellFormula(5, 1, u"=\"Dosar \"&A1");
  file->SetCellFormula(6, 1, u"=SUM({1,2,3})");
  file->SetCellFormula(7, 1, u"=INDEX({10,20;30,40},2,1)+COUNTA({\"ș\",TRUE,#N/A})");
  file->SetCellFormula(8, 1, u"=A7*2");
  file->InsertAndCopyRows(8, 8, 9, 1, false);  // row 9: =A8*2
  EXPECT_EQ(file->GetCellFormula(9, 1), u"=A8*2");
  EXPECT_EQ(file->GetCellFormula(7, 1), u"=INDEX({10,20;30,40},2,1)+COUNTA({\"ș\",TRUE,#N/A})");
  const fs::path xls = dir / "formule.xls";
  file->Save(true, xls.string(), nullptr, {}, {});

  const fs::path csv = dir / "formule.csv";
  const auto converted = test::run("ssconvert " + test::quoted(xls.string()) + " " + test::quoted(csv.string()) + " 2>&1");
  EXPECT_EQ(test::ReadLines(csv), (std::vector<std::string>{"2", "5", "7", "28", "\"Dosar 2\"", "6", "33", "66", "132"}))
      << converted.output;

  const auto flags = test::RunPythonScript(dir.path(), R"(import struct, sys, olefile
data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()
pos = 0
while pos + 4 <= len(data):
    rid, size = struct.unpack_from('<HH', data, pos)
    if rid == 0x0006:
        row, col = struct.unpack_from('<HH', data, pos + 4)
        print(row + 1, col + 1, struct.unpack_from('<H', data, pos + 4 + 14)[0] & 1)
    pos += 4 + size
)",
                                           {xls.string()});
  EXPECT_EQ(flags.output, "3 1 1\n4 1 1\n5 1 1\n6 1 1\n7 1 1\n8 1 1\n9 1 1\n");
}

// An array formula needs its ARRAY record, which a cell set here does not get: it is refused,
// and the cell keeps what it held.
TEST(TXLSFileFormulas, RefuseArrayFormulas) {
  TXLSAdapter adapter;
  std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
  file->Connect();
  file->NewFile(1);
  file->SetCellValue(1, 1, 4.0);
  EXPECT_EQ(test::MessageOf([&] { file->SetCellFormula(1, 1, u"{=SUM(A2:A3*2)}"); }),
            "Writing array formulas is not yet supported");
  EXPECT_EQ(file->GetCellValue(1, 1), XlsVariant(4.0));
}

}  // namespace
}  // namespace zav::xls
