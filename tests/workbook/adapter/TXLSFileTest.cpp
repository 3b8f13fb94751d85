// The XLS file object through the workbook interface: the reports' calls on a template, new
// workbooks, typed text, formulas, the save formats and their refusals, a failed open, sheets,
// and copying and pasting through a clipboard; what it writes is read back by python3-xlrd.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EmptyWorkbook.h"
#include "MemoryClipboard.h"
#include "OfficeTools.h"
#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "TestWorkbooks.h"
#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "XlsImport.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

namespace fs = std::filesystem;

// The report templates in the source tree; RaportCU.xls and RaportAC.xls are opened from here.
const fs::path kTemplates = fs::path(ZAV4_SOURCE_DIR) / "resources" / "reports";

// What xlrd reads: one line per non-empty cell, "row,col:type:value:format" (1-based).
std::string XlrdCells(const fs::path& file) {
  zav::test::TempDir dir;
  // The ctype codes printed are xlrd's: 1 for text, 2 for a number, 3 for a date and 4 for a
  // boolean. Whole floats print as integers, so 2.0 reads "2". The log is printed only when it
  // holds a warning, which the tests search for.
  const auto result = test::RunPythonScript(dir.path(), R"(import sys, io, xlrd
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log)
for sheet in book.sheets():
    print('sheet', sheet.name, sheet.nrows, sheet.ncols)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            value = cell.value
            if isinstance(value, float) and value == int(value):
                value = int(value)
            print('%d,%d:%d:%s:%s' % (r + 1, c + 1, cell.ctype, value, fmt))
if 'WARNING' in log.getvalue():
    print(log.getvalue())
)", {file.string()});
  return result.output;
}

class TXLSFileTest : public ::testing::Test {
 protected:
  TXLSAdapter adapter;
  zav::test::TempDir dir;
  // Each test gets a fresh memory clipboard, so a copy made in one test never reaches another.
  void SetUp() override { adapter.SetClipboard(std::make_unique<test::MemoryClipboard>()); }
  std::unique_ptr<TExcelFile> Connected() {
    std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
    file->Connect();
    return file;
  }
};

TEST_F(TXLSFileTest, TheReportsCallsOnATemplate) {
  // Goes through the import layer the reports use rather than the file object, on the adapter of
  // the fixture.
  TXlsImport import;
  import.SetAdapter(&adapter);
  import.OpenFile((kTemplates / "RaportCU.xls").string());
  import.SetActiveSheet(1);
  import.SetCellValue(1, 3, std::u16string(u"Primăria Brașov"));
  // For rows 10 to 12, each row is copied onto an inserted row at the same place, then numbered 1
  // to 3 (row - 9) and given a name.
  for (int row = 10; row < 13; ++row) {
    import.InsertAndCopyRows(row, row, row, 1);
    import.SetCellValue(row, 1, static_cast<double>(row - 9));
    import.SetCellValue(row, 2, std::u16string(u"Ștefan ") + Utf8ToWide(std::to_string(row)));
  }
  import.DeleteRows(13, 1);
  const fs::path saved = dir / "Rap0.xls";
  import.Save(saved.string());
  import.CloseFile();
  const std::string cells = XlrdCells(saved);
  // The first check is on template cells; the others check that the copied rows keep the
  // template's "0" number format in column 1.
  EXPECT_NE(cells.find("1,1:1:PRIMARIA:General\n1,3:1:Primăria Brașov:General\n"), std::string::npos) << cells;
  EXPECT_NE(cells.find("10,1:2:1:0\n10,2:1:Ștefan 10:General\n11,1:2:2:0\n"), std::string::npos) << cells;
  EXPECT_NE(cells.find("12,1:2:3:0\n12,2:1:Ștefan 12:General\n14,2:1:Intocmit,:General\n"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("WARNING"), std::string::npos) << cells;
}

TEST_F(TXLSFileTest, ANewWorkbookTakesTypedText) {
  auto file = Connected();
  file->NewFile(3);
  EXPECT_EQ(file->SheetCount(), 3);
  file->SelectSheet(1);
  // "1,234.5" becomes the number 1234.5, "true" a boolean, "15.03.2026" a date with format
  // dd.MM.yyyy (serial 46096), and "12,34" stays text.
  file->SetCellString(1, 1, u"1,234.5");
  file->SetCellString(1, 2, u"true");
  file->SetCellString(1, 3, u"15.03.2026");
  file->SetCellString(1, 4, u"12,34");
  file->SetCellFormula(2, 1, u"=A1*2");
  EXPECT_EQ(file->GetCellFormula(2, 1), u"=A1*2");
  EXPECT_EQ(file->GetCellValue(1, 1), XlsVariant(1234.5));
  EXPECT_EQ(file->GetFormatList(file->GetCellFormat(1, 3)).Format, u"dd.MM.yyyy");
  file->SetActiveSheet(2);
  file->SelectSheet(2);
  file->SetCellValue(1, 1, std::u16string(u"a doua"));
  const fs::path saved = dir / "nou.xls";
  file->Save(true, saved.string(), nullptr, nullptr, nullptr);
  const std::string cells = XlrdCells(saved);
  // The formula cell reads 0 in xlrd because that is the result stored with it.
  EXPECT_NE(cells.find("sheet Sheet1 2 4\n1,1:2:1234.5:General\n1,2:4:1:General\n1,3:3:46096:dd.MM.yyyy\n"
                       "1,4:1:12,34:General\n2,1:2:0:General\n"),
            std::string::npos)
      << cells;
  // New sheets are named from "Sheet", each name unique.
  EXPECT_NE(cells.find("sheet Sheet 1 1\n1,1:1:a doua:General\n"), std::string::npos) << cells;
  // The third sheet is never written, so xlrd reads it with 0 rows and 0 columns.
  EXPECT_NE(cells.find("sheet Sheet2 0 0"), std::string::npos) << cells;
}

TEST_F(TXLSFileTest, EachSaveFormatOfTheAdapterGoesToTheSameName) {
  adapter.SaveFormat = SaveFormatBit(TExcelSaveFormatNative::snXLS) | SaveFormatBit(TExcelSaveFormatNative::snTabDelimited);
  adapter.AllowOverwritingFiles = true;
  auto file = Connected();
  file->NewFile(1);
  file->SetCellValue(1, 1, std::u16string(u"x"));
  file->SetCellValue(1, 2, 2.5);
  // With no handler, both formats are written under the one name. The bytes read back are the
  // tab-delimited text, with CRLF row ends.
  const fs::path saved = dir / "out.txt";
  file->Save(true, saved.string(), nullptr, nullptr, nullptr);
  std::ifstream in(saved, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x\t2.5\r\n");
  // A handler may give each format its own name.
  std::vector<std::string> names;
  // The handler runs once per format and appends an extension to the name, so two names are
  // collected.
  file->Save(true, (dir / "raport").string(), nullptr, nullptr,
             [&names](TExcelFile&, TExcelSaveFormatNative format, std::string& name) {
               name += format == TExcelSaveFormatNative::snXLS ? ".xls" : ".txt";
               names.push_back(name);
             });
  EXPECT_EQ(names.size(), 2u);
  EXPECT_NE(XlrdCells(dir / "raport.xls").find("1,2:2:2.5:General"), std::string::npos);
}

// AllowOverwritingFiles keeps its default here, so the save is refused and the old content stays.
TEST_F(TXLSFileTest, AnExistingFileIsNotReplacedUnlessAllowed) {
  const fs::path existing = dir / "existing.xls";
  std::ofstream(existing) << "old";
  auto file = Connected();
  file->NewFile(1);
  EXPECT_EQ(test::MessageOf([&] { file->Save(true, existing.string(), nullptr, nullptr, nullptr); }),
            "Can't write to file \"" + existing.string() + "\". Check it is not in use by another user");
  std::ifstream in(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(TXLSFileTest, AFailedSaveLeavesTheFileItWouldReplace) {
  adapter.AllowOverwritingFiles = true;
  adapter.SaveFormat = SaveFormatBit(TExcelSaveFormatNative::snXLS) | SaveFormatBit(TExcelSaveFormatNative::snCSVComma);
  const fs::path existing = dir / "existing.xls";
  std::ofstream(existing) << "old";
  auto file = Connected();
  file->NewFile(1);
  // With the only sheet hidden, the save fails before either format is written.
  file->SetActiveSheetVisible(XlsSheetVisible::Hidden);
  EXPECT_EQ(test::MessageOf([&] { file->Save(true, existing.string(), nullptr, nullptr, nullptr); }),
            "To save this file, you must select a visible sheet");
  std::ifstream in(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  // Only existing.xls remains in the folder, so no file from the XLS or CSV format is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(TXLSFileTest, AFailedOpenLeavesNoHalfLoadedWorkbook) {
  auto file = Connected();
  // A template is loaded first, so the failed open below has a workbook it must not keep.
  file->OpenFile((kTemplates / "RaportAC.xls").string());
  ASSERT_EQ(file->SheetCount(), 1);
  // A workbook stream that stops before its sheet's end: the sheet read so far is not kept.
  std::vector<uint8_t> stream = EmptyWorkbookStream();
  // Cutting the last 4 bytes leaves the sheet unfinished.
  stream.resize(stream.size() - 4);
  TXlsMemoryStream compound;
  {
    // Wraps the cut stream in a compound file as its "Workbook" stream. The storage is closed
    // inside the braces before the bytes are read.
    TOle2Storage storage("", &compound, true, TOle2Mode::Create);
    TOle2Stream workbook(storage, u"Workbook");
    workbook.Write(stream.data(), stream.size());
    storage.Close();
  }
  compound.Seek(0);
  EXPECT_EQ(test::MessageOf([&] { file->OpenStream(compound); }), "Error reading Excel records. File invalid");
  EXPECT_EQ(file->SheetCount(), 0);
  const fs::path missing = dir / "lipsa";
  EXPECT_EQ(test::MessageOf([&] { file->OpenFile(missing.string()); }), "Can't find the file \"" + missing.string() + "\"");
  EXPECT_EQ(file->SheetCount(), 0);
  const fs::path text = dir / "text.xls";
  std::ofstream(text) << "nu este un registru";
  // This message uses the absolute path, while the missing-file message shows the path as given.
  EXPECT_EQ(test::MessageOf([&] { file->OpenFile(text.string()); }), "The file \"" + fs::absolute(text).string() + "\" is invalid");
  EXPECT_EQ(file->SheetCount(), 0);
}

TEST_F(TXLSFileTest, SheetsAreInsertedAndDeleted) {
  auto file = Connected();
  file->NewFile(2);
  file->SetActiveSheet(2);
  file->SelectSheet(2);
  file->SetActiveSheetName(u"Date");
  file->InsertSheets(0, 3, 1);
  EXPECT_EQ(file->SheetCount(), 3);
  EXPECT_EQ(file->GetActiveSheetName(), u"Date");
  file->SetActiveSheet(3);
  // Deleting the third sheet, now the active one, is refused. The count stays 3, as the deletion
  // of sheet 1 then leaves 2.
  EXPECT_EQ(test::MessageOf([&] { file->DeleteSheets(3); }), "There are not visible sheets on the file");
  file->DeleteSheets(1);
  EXPECT_EQ(file->SheetCount(), 2);
  EXPECT_LE(file->GetActiveSheet(), 2);
}

TEST_F(TXLSFileTest, ARangeCopiedAndPastedKeepsValuesAndFormats) {
  auto source = Connected();
  source->OpenFile((kTemplates / "RaportAC.xls").string());
  source->SetCellValue(11, 1, 7.0);
  source->SetCellValue(11, 2, std::u16string(u"Emitent"));
  source->CopyToClipboard({11, 1, 11, 2});
  // The cast holds because SetUp gave the adapter a MemoryClipboard.
  auto* clipboard = static_cast<test::MemoryClipboard*>(&adapter.Clipboard());
  ASSERT_TRUE(clipboard->biff8.has_value());
  // The text form of the copy: cells separated by tabs, rows ended by CRLF.
  EXPECT_EQ(clipboard->text, u"7\tEmitent\r\n");
  auto target = Connected();
  target->NewFile(1);
  target->PasteFromClipboard(3, 2);
  EXPECT_EQ(target->GetCellValue(3, 2), XlsVariant(7.0));
  EXPECT_EQ(target->GetCellValue(3, 3), XlsVariant(std::u16string(u"Emitent")));
  EXPECT_EQ(target->GetFormatList(target->GetCellFormat(3, 2)).Format, u"0");
  // A range whose left column is after its right one puts only the text.
  source->CopyToClipboard({11, 3, 11, 2});
  EXPECT_FALSE(clipboard->biff8.has_value());
  // With no workbook bytes, the paste uses this text: row 5 gets a and b, and row 6 gets 1 and 2
  // as numbers, so 6,2 reads 2.0.
  clipboard->text = u"a\tb\r\n1\t2\r\n";
  target->PasteFromClipboard(5, 1);
  EXPECT_EQ(target->GetCellValue(6, 2), XlsVariant(2.0));
}

}  // namespace
}  // namespace zav::xls

namespace zav::xls {
namespace {

// The file object loads and saves the workbooks of other programs as the engine does: the same
// bytes out.
TEST(TXLSFileRoundTrip, GivesTheBytesTheEngineGives) {
  std::string missing;
  zav::test::TempDir dir;
  // OtherWorkbooks adds the name of each program that is not installed to missing and leaves out
  // its workbooks.
  for (const test::OtherWorkbook& book : test::OtherWorkbooks(missing)) {
    const fs::path engine = dir / "engine.xls", object = dir / "object.xls";
    const auto first = test::run(std::string(XLS_ROUNDTRIP) + " " + test::quoted(book.path.string()) + " " +
                                 test::quoted(engine.string()) + " 2>&1");
    // The same tool run again with --via-file-object, which writes object.xls next to engine.xls.
    const auto second = test::run(std::string(XLS_ROUNDTRIP) + " --via-file-object " +
                                  test::quoted(book.path.string()) + " " + test::quoted(object.string()) + " 2>&1");
    ASSERT_EQ(first.status, 0) << book.path << first.output;
    ASSERT_EQ(second.status, 0) << book.path << second.output;
    std::ifstream a(engine, std::ios::binary), b(object, std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {})) << book.path;
  }
  // Missing programs make this test fail rather than be skipped.
  EXPECT_TRUE(missing.empty()) << "not installed: " << missing;
}

}  // namespace
}  // namespace zav::xls
