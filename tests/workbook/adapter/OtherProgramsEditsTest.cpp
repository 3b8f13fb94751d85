// Workbooks gnumeric and LibreOffice write, with a link (gnumeric's with its screen tip), an
// empty row and a conditional format on relative references: read by the engine, changed (rows
// inserted above the format, the link moved, a link with a screen tip added), saved as XLS and
// as tab-delimited text, then read back by python3-xlrd and by LibreOffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "OfficeTools.h"
#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

namespace fs = std::filesystem;

struct Source {
  const char* program;
  const char* file;       // in tests/workbook/roundtrip
  std::u16string tip;     // the screen tip of the link in A1, as the program wrote it
};

const Source kSources[] = {
    {"gnumeric", "links-conditions.gnumeric", u"Sfatul meu"},
    {"LibreOffice", "links-conditions.fods", u""},
};

// The program's own .xls of a source, made in the folder; empty when the program is missing.
fs::path WrittenBy(const Source& source, const fs::path& folder) {
  const fs::path input = test::RoundTripSources() / source.file;
  const fs::path output = folder / (fs::path(source.file).stem().string() + ".xls");
  if (std::string(source.program) == "gnumeric") {
    if (!test::HasProgram("ssconvert")) return {};
    test::run("ssconvert -T Gnumeric_Excel:excel_biff8 " + test::quoted(input.string()) + " " +
              test::quoted(output.string()) + " >/dev/null 2>&1");
  } else {
    if (!test::HasProgram("soffice")) return {};
    test::RunLibreOffice("--convert-to xls --outdir " + test::quoted(folder.string()) + " " +
                         test::quoted(input.string()));
  }
  return fs::exists(output) ? output : fs::path();
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The links and the cells xlrd reads: "link row,col url tip" (1-based), then "row,col=value".
std::string XlrdLinksAndCells(const fs::path& file) {
  zav::test::TempDir dir;
  return test::RunPythonScript(dir.path(), R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
for link in sorted(sheet.hyperlink_list, key=lambda l: (l.frowx, l.fcolx)):
    print('link %d,%d %s %s' % (link.frowx + 1, link.fcolx + 1, link.url_or_path, link.quicktip))
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        if sheet.cell_type(r, c) not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
            value = sheet.cell_value(r, c)
            print('%d,%d=%s' % (r + 1, c + 1, int(value) if isinstance(value, float) else value))
)",
                                 {file.string()})
      .output;
}

// The conditional formats LibreOffice reads: "range | condition | base cell".
std::string LibreOfficeConditions(const fs::path& file, const fs::path& folder) {
  const fs::path out = folder / "lo";
  test::RunLibreOffice("--convert-to fods --outdir " + test::quoted(out.string()) + " " + test::quoted(file.string()));
  const std::string flat = ReadText(out / (file.stem().string() + ".fods"));
  const std::regex format(
      "<calcext:conditional-format calcext:target-range-address=\"([^\"]*)\">\\s*<calcext:condition "
      "[^>]*calcext:value=\"([^\"]*)\" calcext:base-cell-address=\"([^\"]*)\"");
  std::string found;
  for (auto it = std::sregex_iterator(flat.begin(), flat.end(), format); it != std::sregex_iterator(); ++it)
    found += (*it)[1].str() + " | " + (*it)[2].str() + " | " + (*it)[3].str() + "\n";
  return found.empty() ? "no conditional format in:\n" + flat.substr(0, 2000) : found;
}

TEST(OtherProgramsEdits, LinksTipsConditionsAndEmptyRowsSurviveAnEditAndASave) {
  std::string missing;
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.program);
    zav::test::TempDir dir;
    const fs::path original = WrittenBy(source, dir.path());
    if (original.empty()) {
      missing += std::string(" ") + source.program;
      continue;
    }

    TXLSAdapter adapter;
    adapter.SaveFormat = SaveFormatBit(TExcelSaveFormatNative::snXLS) | SaveFormatBit(TExcelSaveFormatNative::snTabDelimited);
    std::unique_ptr<TExcelFile> book = adapter.GetWorkbook();
    book->Connect();
    book->OpenFile(original.string());
    book->SelectSheet(1);
    ASSERT_EQ(book->HyperLinkCount(), 1);
    EXPECT_EQ(WideToUtf8(book->GetHyperLink(1).Hint), WideToUtf8(source.tip));
    EXPECT_EQ(book->GetHyperLink(1).Text, u"https://exemplu.ro/ajutor");
    EXPECT_EQ(book->MaxCol(), 3);  // row 2 has no ROW record

    book->InsertAndCopyRows(2, 2, 2, 2, false);  // two more empty rows above the format
    book->SetHyperLinkCellRange(1, {1, 2, 1, 2});  // A1 to B1
    book->AddHyperLink({0, u"", u"", u"", u"https://primaria.ro/urbanism", u"Pagina primăriei"}, {3, 1, 3, 1});
    book->SetCellValue(3, 1, u"Urbanism");
    const fs::path saved = dir / "editat.xls";
    const fs::path text = dir / "editat.txt";
    book->Save(true, saved.string(), nullptr, {}, [&](TExcelFile&, TExcelSaveFormatNative format, std::string& name) {
      if (format == TExcelSaveFormatNative::snTabDelimited) name = text.string();
    });

    const std::string tip = source.tip.empty() ? "None" : WideToUtf8(source.tip);  // xlrd's word for no tip
    EXPECT_EQ(XlrdLinksAndCells(saved), "link 1,2 https://exemplu.ro/ajutor " + tip +
                                            "\nlink 3,1 https://primaria.ro/urbanism Pagina primăriei\n"
                                            "1,1=Legătură\n3,1=Urbanism\n5,1=1\n5,2=12\n5,3=10\n6,1=2\n6,2=5\n");
    EXPECT_EQ(ReadText(text), "Legătură\t\t\r\n\t\t\r\nUrbanism\t\t\r\n\t\t\r\n1\t12\t10\r\n2\t5\t\r\n");
    if (test::HasProgram("soffice")) {
      EXPECT_EQ(LibreOfficeConditions(saved, dir.path()), "Foaie.A5:Foaie.A6 | formula-is([.B5]&gt;[.C$5]) | Foaie.A5\n");
    }
  }
  if (!missing.empty()) GTEST_SKIP() << "not installed:" << missing;
}

}  // namespace
}  // namespace zav::xls
