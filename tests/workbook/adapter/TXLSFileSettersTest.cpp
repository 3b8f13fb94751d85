// Every setter of the workbook interface that takes a row or a column, given one outside the
// sheet (0, one past the last, negative ones, the extremes of an int): refused with the engine's
// message, and the workbook saved afterwards is byte for byte the one saved before. Given the
// last row or column, it works, and xlrd reads the file it leaves.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

#include "OfficeTools.h"
#include "MemoryClipboard.h"
#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

namespace fs = std::filesystem;

// Saves the workbook into a memory stream and returns the bytes, so the tests can compare two
// states of one file byte for byte without writing to disk.
std::vector<uint8_t> Saved(TExcelFile& file) {
  TXlsMemoryStream stream;
  file.Save(true, {}, &stream, {}, {});
  return stream.Bytes();
}

// A picture of 304 bytes: the four fixed leading bytes, then the values 0 to 255 and 0 to 43
// again, because the cast wraps each i past 255.
std::vector<uint8_t> Jpeg() {
  std::vector<uint8_t> picture = {0xFF, 0xD8, 0xFF, 0xE0};
  for (int i = 0; i < 300; ++i) picture.push_back(static_cast<uint8_t>(i));
  return picture;
}

// Built anew on each call. The fixture places this link on row 2, column 1, and the link setters
// add the same one elsewhere.
TXlsHyperLink Link() { return {0, u"", u"", u"", u"https://primaria.ro/urbanism", u"Pagina primăriei"}; }

// Picks the bound a value is tried against: 65536 for a Row setter and 256 for a Column setter.
enum class Axis { Row, Column };

// A setter called with the row or column under test in one of its places; the other arguments
// are valid. `last` is the last value the setter takes in that place when it is not the sheet's
// last row or column.
struct Setter {
  // Printed with every failed expectation, and written to names.txt so that xlrd's output lines
  // can be matched to setters.
  const char* name;
  Axis axis;
  // Gets a freshly opened copy of the fixture's workbook and the value under test.
  std::function<void(TExcelFile&, int)> call;
  // Used only by the test that takes the last value, in place of the sheet's bound. For example,
  // SetCommentByIndex takes 5 because the fixture's only note is on row 5, and pasting takes row
  // 65535 because the clipboard holds two rows, which then fill 65535 and 65536.
  std::optional<int> last = std::nullopt;
};

// A picture in one cell, given 1-based (an anchor counts from 0).
TXlsImageAnchor AnchorAt(int row, int col) {
  // INT_MIN is left as it is because subtracting 1 would overflow an int. Every other value drops
  // by one, so 0 becomes -1 and 65537 becomes 65536, which stays past the last zero-based row.
  const auto zeroBased = [](int v) { return v == INT_MIN ? v : v - 1; };
  // Both corners are in the same cell. The end sits 512 and 128 units in from the start, so a
  // valid row and column give a valid anchor.
  return {zeroBased(col), 0, zeroBased(row), 0, zeroBased(col), 512, zeroBased(row), 128};
}

// A function-local static built once, so both tests that walk it see the same order. The
// last-value test relies on that order to pair each saved file with its line in names.txt.
const std::vector<Setter>& Setters() {
  using F = TExcelFile;
  // Every argument other than the one under test stays inside the sheet, so a refusal can only
  // come from the value under test. In the first/last pairs, the range's other end is fixed at the
  // bound, so the value is tried both as a range's start and as its end.
  static const std::vector<Setter> setters = {
      {"SetCellValue row", Axis::Row, [](F& f, int v) { f.SetCellValue(v, 2, 1.5); }},
      {"SetCellValue column", Axis::Column, [](F& f, int v) { f.SetCellValue(2, v, 1.5); }},
      {"SetCellValueX row", Axis::Row, [](F& f, int v) { f.SetCellValueX(v, 2, {u"ț", 15, false}); }},
      {"SetCellValueX column", Axis::Column, [](F& f, int v) { f.SetCellValueX(2, v, {u"ț", 15, false}); }},
      {"SetCellFormula row", Axis::Row, [](F& f, int v) { f.SetCellFormula(v, 2, u"=1+2"); }},
      {"SetCellFormula column", Axis::Column, [](F& f, int v) { f.SetCellFormula(2, v, u"=1+2"); }},
      {"SetCellFormulaWithResult row", Axis::Row,
       [](F& f, int v) { f.SetCellFormulaWithResult(v, 2, u"=1+2", 3.0); }},
      {"SetCellString row", Axis::Row, [](F& f, int v) { f.SetCellString(v, 2, u"12.5"); }},
      {"SetCellString column", Axis::Column, [](F& f, int v) { f.SetCellString(2, v, u"15.03.2026"); }},
      {"SetCellString with a date format", Axis::Row,
       [](F& f, int v) { f.SetCellString(v, 2, u"15.03.2026", u"dd.mm.yyyy"); }},
      {"SetCellFormat row", Axis::Row, [](F& f, int v) { f.SetCellFormat(v, 2, 15); }},
      {"SetCellFormat column", Axis::Column, [](F& f, int v) { f.SetCellFormat(2, v, 15); }},
      {"SetColumnWidth", Axis::Column, [](F& f, int v) { f.SetColumnWidth(v, 4000); }},
      {"SetColumnHidden", Axis::Column, [](F& f, int v) { f.SetColumnHidden(v, true); }},
      {"SetColumnFormat", Axis::Column, [](F& f, int v) { f.SetColumnFormat(v, 15); }},
      {"SetRowHeight", Axis::Row, [](F& f, int v) { f.SetRowHeight(v, 600); }},
      {"SetRowHidden", Axis::Row, [](F& f, int v) { f.SetRowHidden(v, true); }},
      {"SetAutoRowHeight", Axis::Row, [](F& f, int v) { f.SetAutoRowHeight(v, false); }},
      {"SetRowFormat", Axis::Row, [](F& f, int v) { f.SetRowFormat(v, 15); }},
      {"MergeCells first row", Axis::Row, [](F& f, int v) { f.MergeCells(v, 1, 65536, 2); }, 65536},
      {"MergeCells last row", Axis::Row, [](F& f, int v) { f.MergeCells(1, 4, v, 4); }},
      {"MergeCells first column", Axis::Column, [](F& f, int v) { f.MergeCells(8, v, 8, 256); }, 256},
      {"MergeCells last column", Axis::Column, [](F& f, int v) { f.MergeCells(9, 1, 9, v); }},
      {"UnMergeCells row", Axis::Row, [](F& f, int v) { f.UnMergeCells(v, 1, v, 2); }},
      {"UnMergeCells column", Axis::Column, [](F& f, int v) { f.UnMergeCells(1, v, 1, v); }},
      {"InsertHPageBreak", Axis::Row, [](F& f, int v) { f.InsertHPageBreak(v); }},
      {"DeleteHPageBreak", Axis::Row, [](F& f, int v) { f.DeleteHPageBreak(v); }},
      {"InsertVPageBreak", Axis::Column, [](F& f, int v) { f.InsertVPageBreak(v); }},
      {"DeleteVPageBreak", Axis::Column, [](F& f, int v) { f.DeleteVPageBreak(v); }},
      {"SetRowOutlineLevel first row", Axis::Row, [](F& f, int v) { f.SetRowOutlineLevel(v, 65536, 2); }, 65536},
      {"SetRowOutlineLevel last row", Axis::Row, [](F& f, int v) { f.SetRowOutlineLevel(65530, v, 2); }},
      {"SetColOutlineLevel first column", Axis::Column, [](F& f, int v) { f.SetColOutlineLevel(v, 256, 2); }, 256},
      {"SetColOutlineLevel last column", Axis::Column, [](F& f, int v) { f.SetColOutlineLevel(200, v, 2); }},
      {"FreezePanes row", Axis::Row, [](F& f, int v) { f.FreezePanes(v, 2); }},
      {"FreezePanes column", Axis::Column, [](F& f, int v) { f.FreezePanes(2, v); }},
      {"SetRangeR1", Axis::Row, [](F& f, int v) { f.SetRangeR1(1, v); }},
      {"SetRangeR2", Axis::Row, [](F& f, int v) { f.SetRangeR2(1, v); }},
      {"SetRangeC1", Axis::Column, [](F& f, int v) { f.SetRangeC1(1, v); }},
      {"SetRangeC2", Axis::Column, [](F& f, int v) { f.SetRangeC2(1, v); }},
      {"AddNamedRange row", Axis::Row, [](F& f, int v) { f.AddNamedRange(u"Capat", 1, {v, 1, v, 3}); }},
      {"AddNamedRange column", Axis::Column, [](F& f, int v) { f.AddNamedRange(u"Capat", 1, {1, v, 4, v}); }},
      {"SetComment row", Axis::Row, [](F& f, int v) { f.SetComment(v, 2, u"Observație"); }},
      {"SetComment column", Axis::Column, [](F& f, int v) { f.SetComment(5, v, u"Observație"); }},
      {"SetCommentByIndex", Axis::Row, [](F& f, int v) { f.SetCommentByIndex(v, 0, u"Altă notă"); }, 5},
      {"PasteFromClipboard row", Axis::Row, [](F& f, int v) { f.PasteFromClipboard(v, 1); }, 65535},
      {"PasteFromClipboard column", Axis::Column, [](F& f, int v) { f.PasteFromClipboard(1, v); }},
      {"AddImage row", Axis::Row, [](F& f, int v) { f.AddImage(Jpeg(), XlsImageType::Jpeg, {AnchorAt(v, 2), {}}); }},
      {"AddImage column", Axis::Column, [](F& f, int v) { f.AddImage(Jpeg(), XlsImageType::Jpeg, {AnchorAt(2, v), {}}); }},
      {"InsertAndCopyRows first row", Axis::Row, [](F& f, int v) { f.InsertAndCopyRows(v, v, 1, 1, false); }, 10},
      {"InsertAndCopyRows destination", Axis::Row, [](F& f, int v) { f.InsertAndCopyRows(2, 2, v, 1, false); }, 65535},
      {"InsertAndCopyCols first column", Axis::Column, [](F& f, int v) { f.InsertAndCopyCols(v, v, 1, 1, false); }, 10},
      {"AddHyperLink row", Axis::Row, [](F& f, int v) { f.AddHyperLink(Link(), {v, 2, v, 2}); }},
      {"AddHyperLink column", Axis::Column, [](F& f, int v) { f.AddHyperLink(Link(), {2, v, 2, v}); }},
      {"SetHyperLinkCellRange row", Axis::Row, [](F& f, int v) { f.SetHyperLinkCellRange(1, {2, 1, v, 1}); }},
      {"SetHyperLinkCellRange column", Axis::Column,
       [](F& f, int v) { f.SetHyperLinkCellRange(1, {2, 1, 2, v}); }},
      {"DeleteRows", Axis::Row, [](F& f, int v) { f.DeleteRows(v, 1); }},
      {"DeleteCols", Axis::Column, [](F& f, int v) { f.DeleteCols(v, 1); }},
  };
  return setters;
}

// Rows 2 to 10 hold values, formats, a formula, a merged range, a note, a page break and a link;
// the workbook has a named range and a picture, and the clipboard holds two cells.
class TXLSFileSetters : public ::testing::Test {
 protected:
  // Every file object the tests use comes from this adapter. All of them share the memory
  // clipboard set in SetUp, which is how the pasting setters find the two cells copied there.
  TXLSAdapter adapter;
  zav::test::TempDir dir;
  // The fixture's workbook as saved bytes. Each setter and each case opens its own copy, so no
  // call sees what an earlier one changed.
  std::vector<uint8_t> original;

  void SetUp() override {
    // Set before any workbook is taken, so that CopyToClipboard at the end of SetUp has a
    // clipboard to write to.
    adapter.SetClipboard(std::make_unique<test::MemoryClipboard>());
    // Open with no bytes only connects the file object; NewFile then gives it one sheet.
    auto file = Open({});
    file->NewFile(1);
    // Column 1 gets the numbers 2 to 10 and column 3 gets "Dosarul 2" to "Dosarul 10", so the
    // setters act on and around a filled block.
    for (int row = 2; row <= 10; ++row) {
      file->SetCellValue(row, 1, static_cast<double>(row));
      file->SetCellValue(row, 3, std::u16string(u"Dosarul ") + Utf8ToWide(std::to_string(row)));
    }
    file->SetCellFormula(4, 2, u"=A2+A3");
    file->MergeCells(6, 4, 7, 5);
    file->SetComment(5, 3, u"Notă");
    file->InsertHPageBreak(9);
    file->AddNamedRange(u"Zona", 1, {2, 1, 10, 3});
    file->AddImage(Jpeg(), XlsImageType::Jpeg, {AnchorAt(2, 6), {}});
    file->AddHyperLink(Link(), {2, 1, 2, 1});
    // Copies rows 2 and 3 of column 1. These are the two cells that PasteFromClipboard inserts, so
    // a paste at row 65535 just fits and one at 65536 does not.
    file->CopyToClipboard({2, 1, 3, 1});
    original = Saved(*file);
  }

  // Empty bytes give a connected file with no workbook loaded; other bytes are loaded through a
  // memory stream.
  std::unique_ptr<TExcelFile> Open(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<TExcelFile> file = adapter.GetWorkbook();
    file->Connect();
    if (!bytes.empty()) {
      TXlsMemoryStream stream(bytes);
      file->OpenStream(stream);
    }
    return file;
  }
};

TEST_F(TXLSFileSetters, RefuseRowsAndColumnsOutsideTheSheetAndChangeNothing) {
  for (const Setter& setter : Setters()) {
    const int last = setter.axis == Axis::Row ? 65536 : 256;
    // Reopened for each setter so that each one starts from the same workbook.
    auto file = Open(original);
    // The baseline is the reopened file's own save. Each check therefore compares two saves of the
    // same loaded workbook, not a save against the fixture's bytes.
    const std::vector<uint8_t> before = Saved(*file);
    // Tries 0, one past the last (65537 or 257), -1, -70000 (below -65536), 1 << 30 and both int
    // extremes, all on the same file, one after another.
    for (const int value : {0, last + 1, -1, -70000, 1 << 30, INT_MIN, INT_MAX}) {
      // Stays as it is when the call does not throw. Only EExcelException is caught, so any other
      // exception ends the test as a failure.
      std::string message = "no failure";
      try {
        setter.call(*file, value);
      } catch (const EExcelException& e) {
        message = e.what();
      }
      EXPECT_NE(message, "no failure") << setter.name << " with " << value;
      // Checked after each value, so even several refused calls in a row must leave the saved
      // bytes unchanged.
      EXPECT_TRUE(Saved(*file) == before) << setter.name << " with " << value << " changed the file: " << message;
    }
  }
}

TEST_F(TXLSFileSetters, TakeTheLastRowOrColumnAndXlrdReadsTheResult) {
  std::vector<std::string> paths;
  std::string expected;
  for (const Setter& setter : Setters()) {
    // For example, InsertAndCopyRows destination is called with 65535, and a Column setter without
    // last gets 256.
    const int last = setter.last.value_or(setter.axis == Axis::Row ? 65536 : 256);
    auto file = Open(original);
    // EXPECT_NO_THROW lets the loop go on, so every setter still saves a file for xlrd.
    EXPECT_NO_THROW(setter.call(*file, last)) << setter.name << " with " << last;
    // Files are named 0.xls, 1.xls and so on by position, in the same order as Setters().
    paths.push_back((dir / (std::to_string(paths.size()) + ".xls")).string());
    file->Save(true, paths.back(), nullptr, {}, {});
    // The script prints nrows > 0 as True, then xlrd's log. An empty log leaves the space before
    // the newline, and any warning would break the match.
    expected += std::string(setter.name) + ": True \n";
  }
  // One run of xlrd for all the files: each line names the setter that left the file.
  std::string names;
  for (const Setter& setter : Setters()) names += std::string(setter.name) + "\n";
  std::ofstream(dir / "names.txt") << names;
  // The names file goes first, so the script zips its lines with the paths that follow it.
  paths.insert(paths.begin(), (dir / "names.txt").string());
  const auto read = test::RunPythonScript(dir.path(), R"(import io, sys, xlrd
names = open(sys.argv[1], encoding='utf-8').read().splitlines()
for name, path in zip(names, sys.argv[2:]):
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log)
    print('%s: %s %s' % (name, book.sheet_by_index(0).nrows > 0, log.getvalue()))
)",
                                          paths);
  EXPECT_EQ(read.output, expected);
}

// The values that are not rows or columns are checked with them, before anything changes.
TEST_F(TXLSFileSetters, RefuseOtherValuesOutOfTheirRangeAndChangeNothing) {
  using F = TExcelFile;
  struct Case {
    const char* name;
    std::function<void(F&)> call;
    const char* message;
  };
  // A case with a null message only has to be refused. A case with a message must give exactly
  // that text.
  const Case cases[] = {
      {"row height", [](F& f) { f.SetRowHeight(3, 70000); },
       "The index \"70000\" of the property \"RowHeight\" is not in the range 0-8192"},
      {"negative width", [](F& f) { f.SetColumnWidth(3, -1); },
       "The index \"-1\" of the property \"ColumnWidth\" is not in the range 0-65535"},
      {"outline level", [](F& f) { f.SetColOutlineLevel(-70000, 1 << 30, 9); }, "Invalid Column (-70001)"},
      {"outline level of good columns", [](F& f) { f.SetColOutlineLevel(2, 5, 9); },
       "The index \"9\" of the property \"OutlineLevel\" is not in the range 0-7"},
      {"row format", [](F& f) { f.SetRowFormat(3, 5000); }, nullptr},
      {"column format", [](F& f) { f.SetColumnFormat(3, -2); }, nullptr},
      {"cell format", [](F& f) { f.SetCellFormat(3, 3, 5000); }, nullptr},
      {"cell value format", [](F& f) { f.SetCellValueX(3, 3, {1.0, 5000, false}); }, nullptr},
      {"comment index", [](F& f) { f.SetCommentByIndex(5, 1, u"x"); },
       "The index \"1\" of the property \"CommentIndex\" is not in the range 0-0"},
      {"picture offset", [](F& f) { f.AddImage(Jpeg(), XlsImageType::Jpeg, {{1, 2000, 1, 0, 2, 0, 2, 0}, {}}); },
       "The index \"2000\" of the property \"Dx1\" is not in the range 0-1023"},
      {"named range sheet", [](F& f) { f.AddNamedRange(u"Alta", 2, {1, 1, 2, 2}); },
       "Sheet number \"2\" invalid. Must be between 1 and 1"},
      {"pasted block past the last row", [](F& f) { f.PasteFromClipboard(65536, 1); }, "Invalid Row (65536)"},
  };
  for (const Case& c : cases) {
    auto file = Open(original);
    const std::vector<uint8_t> before = Saved(*file);
    std::string message = "no failure";
    try {
      c.call(*file);
    } catch (const EExcelException& e) {
      message = e.what();
    }
    if (c.message) EXPECT_EQ(message, c.message) << c.name;
    else EXPECT_NE(message, "no failure") << c.name;
    // Refused cases must also leave the saved bytes unchanged, like the row and column refusals.
    EXPECT_TRUE(Saved(*file) == before) << c.name;
  }
}

}  // namespace
}  // namespace zav::xls
