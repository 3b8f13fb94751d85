// The workbook engine against the other programs, in one run:
// - a 65,536 x 10 sheet written by LibreOffice, loaded and saved by the engine, timed against
//   LibreOffice's own headless conversion of the same file (xls to xls) and against python3-xlrd
//   reading it (both include their program's start, as a user would run them);
// - the report scenario (a template row copied before itself once per row, ten cells set in each
//   new row, the template row deleted, the workbook saved): 60,000 rows at once against sixty
//   reports of 1,000 rows, so the ratio is the one of the time per row;
// - 32,000 copies of a template row holding formulas inserted one by one, against the same on a
//   template row without formulas.
//
//   zav4_workbook_bench [benchmark options]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "RatioReport.h"
#include "TempFolder.h"
#include "WorkSheet.h"
#include "WorkbookFile.h"

namespace zav::bench {
namespace {

namespace fs = std::filesystem;
using namespace zav::xls;

constexpr int kSheetRows = 65536;
constexpr int kColumns = 10;
constexpr int kTemplateRow = 2;  // below the title and the header

struct Files {
  fs::path work;
  fs::path profile;      // LibreOffice's own, for this run
  fs::path sheet;        // the 65,536 x 10 sheet as LibreOffice wrote it
  fs::path reportTemplate;
  fs::path formulaTemplate;  // the same, its template row holding formulas
  fs::path engineCopy;   // where the engine saves the sheet
  fs::path officeCopies; // where LibreOffice converts it
};

Files* files = nullptr;

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

void RunCommand(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("The command failed: " + command);
}

std::string OfficeCommand() {
  return "soffice -env:UserInstallation=file://" + files->profile.string() + " --headless --norestore ";
}

/// Rows of numbers, dates, repeated and unique texts, with a header row: what the office's lists
/// hold.
void WriteSheetCsv(const fs::path& path) {
  static const char* const kStreets[] = {"Str. Morii", "Bd. Unirii", "Str. Garii", "Calea Romanilor", "Str. Lunga"};
  std::ofstream out(path);
  out << "Nr,Dosar,Data,Suprafata,Strada,Numar,Solicitant,Taxa,Stadiu,Observatii\n";
  for (int row = 1; row < kSheetRows; ++row) {
    out << row << ",AC-" << row << "/2024," << 1 + row % 28 << "." << 1 + row % 12 << ".2024," << row * 0.37 << ','
        << kStreets[row % 5] << ',' << row % 311 << ",Solicitant " << row << ',' << (row % 9) * 12.5 << ','
        << (row % 3 == 0 ? "emis" : "in lucru") << ",nota " << row % 97 << '\n';
  }
}

/// A title, a header and a bordered template row, then a total over the template's column D;
/// with formulas, the template row computes two of its cells from the others.
void WriteTemplateFods(const fs::path& path, bool withFormulas) {
  std::ofstream out(path);
  out << R"xml(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="D"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year/></number:date-style>
 <style:style style:name="B" style:family="table-cell"><style:table-cell-properties fo:border="0.5pt solid #000000"/></style:style>
 <style:style style:name="BD" style:family="table-cell" style:data-style-name="D"><style:table-cell-properties fo:border="0.5pt solid #000000"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Raport">
<table:table-row><table:table-cell office:value-type="string"><text:p>Registrul actelor emise</text:p></table:table-cell></table:table-row>
<table:table-row>)xml";
  for (int column = 0; column < kColumns; ++column)
    out << "<table:table-cell office:value-type=\"string\"><text:p>Coloana " << column + 1
        << "</text:p></table:table-cell>";
  out << R"xml(</table:table-row>
)xml";
  if (withFormulas)
    out << R"xml(<table:table-row><table:table-cell table:style-name="B" table:number-columns-repeated="2"/><table:table-cell table:style-name="BD"/><table:table-cell table:style-name="B" table:number-columns-repeated="4"/><table:table-cell table:style-name="B" table:formula="of:=[.D3]*[.F3]" office:value-type="float" office:value="0"/><table:table-cell table:style-name="B" table:formula="of:=IF([.H3]&gt;1000;&quot;mare&quot;;&quot;mic&quot;)" office:value-type="string" office:string-value="mic"/><table:table-cell table:style-name="B" table:formula="of:=SUM([.A3:.H3])" office:value-type="float" office:value="0"/></table:table-row>)xml";
  else
    out << R"xml(<table:table-row><table:table-cell table:style-name="B" table:number-columns-repeated="2"/><table:table-cell table:style-name="BD"/><table:table-cell table:style-name="B" table:number-columns-repeated="7"/></table:table-row>)xml";
  out << R"xml(
<table:table-row><table:table-cell office:value-type="string"><text:p>Total</text:p></table:table-cell><table:table-cell table:number-columns-repeated="2"/><table:table-cell table:formula="of:=SUM([.D2:.D3])" office:value-type="float" office:value="0"/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)xml";
}

/// The workbooks the run measures, written by LibreOffice in one start.
void MakeWorkbooks(Files& f) {
  const fs::path sources = f.work / "sources";
  fs::create_directories(sources);
  WriteSheetCsv(sources / "sheet.csv");
  WriteTemplateFods(sources / "template.fods", false);
  WriteTemplateFods(sources / "formulas.fods", true);
  RunCommand(OfficeCommand() + "--convert-to xls --outdir " + Quoted(f.work) + " " + Quoted(sources / "sheet.csv") +
             " " + Quoted(sources / "template.fods") + " " + Quoted(sources / "formulas.fods"));
  f.sheet = f.work / "sheet.xls";
  f.reportTemplate = f.work / "template.xls";
  f.formulaTemplate = f.work / "formulas.xls";
  if (!fs::exists(f.sheet) || !fs::exists(f.reportTemplate) || !fs::exists(f.formulaTemplate))
    throw std::runtime_error("LibreOffice did not write the workbooks of the run.");
}

void BM_EngineLoadSave(benchmark::State& state) {
  for (auto _ : state) {
    TWorkbook workbook;
    TXlsStorageList kept;
    LoadWorkbookFile(files->sheet.string(), workbook, kept);
    SaveWorkbookFile(workbook, kept, files->engineCopy.string(), true);
  }
}

void BM_LibreOfficeConvert(benchmark::State& state) {
  const std::string command =
      OfficeCommand() + "--convert-to xls --outdir " + Quoted(files->officeCopies) + " " + Quoted(files->sheet);
  for (auto _ : state) RunCommand(command);
}

void BM_XlrdRead(benchmark::State& state) {
  const std::string command = "/usr/bin/python3 -c 'import sys, xlrd; xlrd.open_workbook(sys.argv[1])' " +
                              Quoted(files->sheet);
  for (auto _ : state) RunCommand(command);
}

void BM_ReadFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(files->sheet));
}

std::u16string Utf16(int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

/// One report of `rows` rows on the template, saved into memory.
void MakeReport(const std::vector<uint8_t>& templateBytes, int rows) {
  TWorkbook workbook;
  TXlsStorageList kept;
  TXlsMemoryStream source(templateBytes);
  LoadWorkbookStream(source, workbook, kept);
  TCellList& cells = workbook.WorkSheet(0)->CellList();
  int row = kTemplateRow;
  for (int n = 0; n < rows; ++n, ++row) {
    workbook.InsertAndCopyRows(0, row, row, row, 1, 0, 0, 0, 0, false);
    cells.SetValue(row, 0, {double(n + 1)});
    cells.SetValue(row, 1, {u"AC-" + Utf16(n) + u"/2024"});
    cells.SetValue(row, 2, {XlsDateTime{45000.0 + n % 365}});
    cells.SetValue(row, 3, {n * 0.37});
    cells.SetValue(row, 4, {std::u16string(u"Str. Morii")});
    cells.SetValue(row, 5, {double(n % 311)});
    cells.SetValue(row, 6, {u"Solicitant " + Utf16(n % 5000)});
    cells.SetValue(row, 7, {(n % 9) * 12.5});
    cells.SetValue(row, 8, {std::u16string(n % 3 == 0 ? u"emis" : u"in lucru")});
    cells.SetValue(row, 9, {double(n)});
  }
  workbook.DeleteRowsAndCols(0, row, 1, 0, 0);
  TXlsMemoryStream saved;
  SaveWorkbookStream(workbook, kept, saved);
  benchmark::DoNotOptimize(saved.Size());
}

std::vector<uint8_t> TemplateBytes(const fs::path& file = files->reportTemplate) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// 32,000 copies of the template row, each inserted before the template as a report does.
void InsertCopies(const std::vector<uint8_t>& templateBytes) {
  constexpr int kCopies = 32000;
  TWorkbook workbook;
  TXlsStorageList kept;
  TXlsMemoryStream source(templateBytes);
  LoadWorkbookStream(source, workbook, kept);
  for (int row = kTemplateRow; row < kTemplateRow + kCopies; ++row)
    workbook.InsertAndCopyRows(0, row, row, row, 1, 0, 0, 0, 0, false);
  benchmark::DoNotOptimize(workbook.WorkSheet(0)->CellList().Count());
}

void BM_InsertPlainRows(benchmark::State& state) {
  const auto bytes = TemplateBytes();
  for (auto _ : state) InsertCopies(bytes);
}

void BM_InsertFormulaRows(benchmark::State& state) {
  const auto bytes = TemplateBytes(files->formulaTemplate);
  for (auto _ : state) InsertCopies(bytes);
}

void BM_Report60000(benchmark::State& state) {
  const auto bytes = TemplateBytes();
  for (auto _ : state) MakeReport(bytes, 60000);
}

void BM_Report1000x60(benchmark::State& state) {
  const auto bytes = TemplateBytes();
  for (auto _ : state) {
    for (int report = 0; report < 60; ++report) MakeReport(bytes, 1000);
  }
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) throw std::runtime_error("Unknown argument: " + std::string(argv[1]));
  TempFolder work("zav4_workbook_bench_");
  Files f;
  f.work = work.path();
  f.profile = work.path() / "office-profile";
  f.engineCopy = work.path() / "engine-copy.xls";
  f.officeCopies = work.path() / "office-copies";
  fs::create_directories(f.officeCopies);
  files = &f;
  MakeWorkbooks(f);
  std::printf("Sheet of %d x %d made by LibreOffice: %.1f MB\n", kSheetRows, kColumns, fs::file_size(f.sheet) / 1e6);

  // The insertions take a tenth of a second each: they run more times, so that the best of
  // each is the work itself and not a moment when other programs held the processor's caches.
  struct Case {
    const char* name;
    void (*function)(benchmark::State&);
    int repetitions;
  };
  for (const Case& c :
       {Case{"EngineLoadSave", BM_EngineLoadSave, 3}, Case{"LibreOfficeConvert", BM_LibreOfficeConvert, 3},
        Case{"XlrdRead", BM_XlrdRead, 3}, Case{"ReadFile", BM_ReadFile, 3}, Case{"Report60000", BM_Report60000, 3},
        Case{"Report1000x60", BM_Report1000x60, 3}, Case{"InsertFormulaRows", BM_InsertFormulaRows, 9},
        Case{"InsertPlainRows", BM_InsertPlainRows, 9}})
    benchmark::RegisterBenchmark(c.name, c.function)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(c.repetitions);
  runAndReport({{"load+save 65,536x10 / LibreOffice convert", "EngineLoadSave", "LibreOfficeConvert", "", 1.0},
                {"load+save 65,536x10 / xlrd read", "EngineLoadSave", "XlrdRead", "", 1.0},
                {"load+save 65,536x10 / reading the file", "EngineLoadSave", "ReadFile", "", 0},
                {"report per row: 60,000 / 1,000 rows", "Report60000", "Report1000x60", "", 1.5},
                {"32,000 rows inserted: with formulas / without", "InsertFormulaRows", "InsertPlainRows", "", 2.0}});
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
