// The CU report of 10,000 acts on a generated data folder, timed against one read of Acte.dbf,
// with the heights of its rows alone (laid out in the template's font) against the same read;
// and the workbook of those rows written from the template, timed against LibreOffice
// converting the same rows from CSV to .xls. Each of the engine's cases and the read run in
// several repetitions, and the ratios are of their medians: the real time, a wait for the disk
// included.
//
//   zav4_report_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
//                     [--copy-report=<file>]
//
// With --copy-report the CU report is made once and copied to <file> (to compare the reports of
// two builds byte for byte), and nothing is timed.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <stdexcept>

#include "BenchSupport.h"
#include "CreareRaport.h"
#include "Launcher.h"
#include "Query.h"
#include "RaportActe.h"
#include "ScriereRaport.h"
#include "TExportXLSModel.h"
#include "TXLSAdapter.h"
#include "TempFolder.h"
#include "XlsUtils.h"

namespace zav::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kActs = 10000;

class NoLauncher : public os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

struct Setup {
  fs::path data;
  fs::path progDir;
  fs::path reports;
  fs::path csv;
  fs::path officeOut;
  fs::path officeProfile;
  shell::CriteriiRaport period;
  std::vector<shell::RandRaport> rows;
};

Setup* setup = nullptr;

// The period from the first CU act's date to the date of the 10,000th.
shell::CriteriiRaport PeriodOfActs(const fs::path& data, size_t count) {
  db::Connection connection(data);
  db::Query query(connection);
  query.setSql("SELECT DATAACT FROM \"Acte.dbf\" WHERE " + shell::DefinitieRaportDupaTip("CU").filtru +
               " AND DATAACT IS NOT NULL ORDER BY DATAACT");
  query.open();
  if (static_cast<size_t>(query.recordCount()) < count)
    throw std::runtime_error("The data folder holds only " + std::to_string(query.recordCount()) +
                             " urbanism certificates; generate more acts (--acts=M)");
  shell::CriteriiRaport period;
  query.first();
  period.dela = query.field(0).asDate();
  query.setRecNo(static_cast<int>(count));
  period.pana = query.field(0).asDate();
  return period;
}

std::string CsvField(const xls::XlsVariant& value) {
  if (const auto* number = std::get_if<double>(&value)) return std::to_string(static_cast<long long>(*number));
  std::string text = xls::WideToUtf8(std::get<std::u16string>(value));
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteCsv(const fs::path& file, const std::vector<shell::RandRaport>& rows) {
  std::ofstream out(file, std::ios::binary);
  for (const shell::RandRaport& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) out << (c ? "," : "") << CsvField(row[c]);
    out << "\r\n";
  }
}

shell::MediuRaport Environment() {
  return {setup->progDir, setup->data, setup->reports, "Primaria Municipiului Brasov", "Brasov"};
}

void BM_BaselineActe(benchmark::State& state) {
  const fs::path file = setup->data / "Acte.dbf";
  for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(file));
}

// Processor time of all the threads of the process, in milliseconds.
double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The whole report, as "Creaza Raport" makes it: the acts read and chosen, the rows written into
// the template, the workbook saved. The report reads on a thread of its own: the processor time
// of both threads is counted apart ("all threads ms"), next to the time of the calling one.
void BM_ReportCU(benchmark::State& state) {
  xls::TXLSAdapter adapter;
  NoLauncher launcher;
  const shell::DefinitieRaport& raport = shell::DefinitieRaportDupaTip("CU");
  const double start = ProcessCpuMilliseconds();
  for (auto _ : state) {
    shell::TExportXLSModel model(adapter, launcher);
    shell::CreeazaRaport(raport, setup->period, Environment(), model);
  }
  state.counters["all threads ms"] = benchmark::Counter(ProcessCpuMilliseconds() - start, benchmark::Counter::kAvgIterations);
}

// Only the workbook: the same rows into the template, saved.
void BM_WorkbookWrite(benchmark::State& state) {
  xls::TXLSAdapter adapter;
  NoLauncher launcher;
  const shell::DefinitieRaport& raport = shell::DefinitieRaportDupaTip("CU");
  const fs::path target = setup->reports / "Workbook.xls";
  for (auto _ : state) {
    shell::TExportXLSModel model(adapter, launcher);
    model.Deschide(setup->progDir / raport.sablon);
    shell::ScrieRaport(model.XCell, raport, {"Primaria", "Brasov", setup->period.dela, setup->period.pana}, setup->rows);
    fs::remove(target);
    model.XCell.Save(target.string());
    model.Inchide();
  }
}

// Only the height of each row, as the reading thread measures it (the fonts measured before).
void BM_MeasureRows(benchmark::State& state) {
  xls::TXLSAdapter adapter;
  NoLauncher launcher;
  const shell::DefinitieRaport& raport = shell::DefinitieRaportDupaTip("CU");
  shell::TExportXLSModel model(adapter, launcher);
  model.Deschide(setup->progDir / raport.sablon);
  shell::ScriitorRaport scriitor(model.XCell, raport, {"Primaria", "Brasov", setup->period.dela, setup->period.pana});
  const shell::InaltimeRandRaport inaltime = scriitor.Inaltime();
  for (auto _ : state) {
    long total = 0;
    for (const auto& row : setup->rows) total += inaltime(row);
    benchmark::DoNotOptimize(total);
  }
  model.Inchide();
}

std::string OfficeCommand() {
  return "soffice -env:UserInstallation=file://" + setup->officeProfile.string() +
         " --headless --norestore --convert-to xls --outdir '" + setup->officeOut.string() + "' '" +
         setup->csv.string() + "' >/dev/null 2>&1";
}

// LibreOffice headless converting the same rows from CSV to .xls (one start per conversion; its
// profile is made before the timing).
void BM_LibreOfficeCsvToXls(benchmark::State& state) {
  const std::string command = OfficeCommand();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("soffice failed");
  }
}

// Takes --copy-report=<file> out of the arguments.
std::optional<fs::path> TakeCopyReport(int& argc, char** argv) {
  std::optional<fs::path> copy;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--copy-report=")) copy = fs::path(std::string(arg.substr(14)));
    else argv[kept++] = argv[i];
  }
  argc = kept;
  return copy;
}

void CopyReport(const fs::path& file) {
  xls::TXLSAdapter adapter;
  NoLauncher launcher;
  shell::TExportXLSModel model(adapter, launcher);
  shell::CreeazaRaport(shell::DefinitieRaportDupaTip("CU"), setup->period, Environment(), model);
  fs::copy_file(model.FisierRaport(), file, fs::copy_options::overwrite_existing);
  std::printf("Report copied to %s\n", file.string().c_str());
}

int Run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::optional<fs::path> copyReport = TakeCopyReport(argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_report_bench_");
  Setup s;
  setup = &s;
  s.data = prepareDataFolder(options, work);
  s.progDir = work.path() / "prog";
  s.reports = work.path() / "TEMP";
  s.officeOut = work.path() / "office";
  s.officeProfile = work.path() / "office-profile";
  fs::create_directories(s.progDir / "Poze/Rapoarte");
  fs::create_directories(s.reports);
  fs::create_directories(s.officeOut);
  fs::copy_file(fs::path(ZAV4_SOURCE_DIR) / "resources/reports/RaportCU.xls", s.progDir / "Poze/Rapoarte/RaportCU.xls");
  s.period = PeriodOfActs(s.data, kActs);
  s.rows = shell::RanduriRaport(s.data, shell::DefinitieRaportDupaTip("CU"), s.period, "Primaria Municipiului Brasov");
  s.csv = work.path() / "Raport.csv";
  WriteCsv(s.csv, s.rows);
  std::printf("CU report of %zu acts, %s - %s\n", s.rows.size(), s.period.dela.toString().c_str(),
              s.period.pana.toString().c_str());
  if (copyReport) {
    CopyReport(*copyReport);
    return 0;
  }
  readWholeFile(s.data / "Acte.dbf");  // warm the page cache
  if (std::system(OfficeCommand().c_str()) != 0) std::printf("LibreOffice did not convert the rows\n");

  auto add = [](const char* name, void (*function)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name, function)->UseRealTime()->Unit(benchmark::kMillisecond);
  };
  constexpr int kRepetitions = 9;
  add("baseline/Acte.dbf", BM_BaselineActe)->Repetitions(kRepetitions);
  add("zav/report CU", BM_ReportCU)->Repetitions(kRepetitions);
  add("zav/workbook", BM_WorkbookWrite)->Repetitions(kRepetitions);
  add("zav/row heights", BM_MeasureRows)->Repetitions(kRepetitions);
  add("libreoffice/csv to xls", BM_LibreOfficeCsvToXls)->Iterations(3);
  runAndReport({{"CU report of 10,000 acts / read of Acte.dbf", "zav/report CU", "baseline/Acte.dbf", "", 1.0},
                {"heights of the rows / read of Acte.dbf", "zav/row heights", "baseline/Acte.dbf", "", 0},
                {"workbook of the rows / LibreOffice csv to xls", "zav/workbook", "libreoffice/csv to xls", "", 1.0}},
               Statistic::Median);
  return 0;
}

}  // namespace
}  // namespace zav::bench

// The report measures its rows with the fonts of the desktop, which need the graphical interface.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  return zav::bench::benchMain(argc, argv, zav::bench::Run);
}
