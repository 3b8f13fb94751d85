// The dossier list on a generated data folder of years of data: opening it (the dossiers ordered
// by date, the first dossier's acts) and moving through 100 dossiers, each move reloading the
// acts of the dossier, as a ratio to reading Acte.dbf once.
//
// zav4_dossier_list_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
// Without --data a data folder is generated in a temporary folder and deleted at the end.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ActeEvidenta.h"
#include "AlegereFisiere.h"
#include "BenchSupport.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "RatioReport.h"
#include "RunFolders.h"
#include "ServiciiProgram.h"
#include "TAddDosar.h"
#include "TAddAct.h"
#include "TEvidenta.h"
#include "Tabele.h"
#include "TempFolder.h"
#include "ValidationBalloon.h"

namespace zav::bench {
namespace {

constexpr int kMoves = 100;

class DossierListBench {
 public:
  DossierListBench(std::filesystem::path data, const std::filesystem::path& work)
      : data_(std::move(data)),
        services_(runFolders(work, data_)),
        editor_(services_, messages_, balloons_),
        acts_(editor_, os::defaultLauncher()),
        dialog_(services_, messages_, balloons_),
        list_({services_, messages_, dialog_, acts_, chooser_, os::defaultLauncher()}) {
    registry::PregatesteBazaDate(services_, data_);  // the upgrade's checks, once, untimed
    readWholeFile(data_ / "Acte.dbf");                // warm the page cache
  }

  void registerAll(std::vector<RatioLine>& lines) {
    std::filesystem::path acts = data_ / "Acte.dbf";
    add("baseline/Acte.dbf", [acts](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(acts));
    });
    add("dossier_list/open and 100 moves", [this](benchmark::State& state) { run(state); });
    lines.push_back({"open the dossier list, move through 100 dossiers",
                     "dossier_list/open and 100 moves", "baseline/Acte.dbf", "", 1.0});
  }

 private:
  template <typename Function>
  void add(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }

  void run(benchmark::State& state) {
    try {
      long acts = 0;
      for (auto _ : state) {
        list_.Deschide();
        for (int i = 0; i < kMoves; ++i) {
          list_.Ds()->next();
          acts += list_.Ac()->recordCount();
        }
        list_.Inchide();
      }
      benchmark::DoNotOptimize(acts);
      if (!messages_.apeluri.empty()) state.SkipWithError("the list showed a message");
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  std::filesystem::path data_;
  registry::ServiciiProgram services_;
  registry::MesajeInregistrate messages_;
  registry::ProblemeInregistrate balloons_;
  registry::TAddAct editor_;
  registry::ActeEvidenta acts_;
  registry::AlegereFisiereQt chooser_;
  registry::TAddDosar dialog_;
  registry::TEvidenta list_;
};

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_dossier_list_bench_");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  char name[] = "zav4_dossier_list_bench";
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);
  DossierListBench bench(prepareDataFolder(options, work), work.path());
  std::vector<RatioLine> lines;
  bench.registerAll(lines);
  runAndReport(lines);
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
