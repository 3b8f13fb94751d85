// Benchmark of the act editor on a generated data folder of years of data: opening it on an
// existing certificate (the act's row as the dossier list's acts query gives it, the dossier's
// type, the suggestion lists from every earlier act, the four regime texts), first in a new editor,
// then again in the one the program keeps, and saving it through the act store: back unchanged
// (which writes nothing) and with its street changed (which writes that column). Printed as a
// ratio to reading Acte.dbf once.
//
// zav4_act_editor_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
// Without --data a data folder is generated in a temporary folder and deleted at the end; with it
// the given folder is used, and the saves rewrite the chosen act in it.

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchSupport.h"
#include "Connection.h"
#include "EditorAct.h"
#include "Query.h"
#include "RatioReport.h"
#include "RunFolders.h"
#include "ServiciiProgram.h"
#include "Tabele.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

class ActEditorBench {
 public:
  ActEditorBench(std::filesystem::path data, const std::filesystem::path& work)
      : data_(std::move(data)), services_(runFolders(work, data_)) {
    registry::PregatesteBazaDate(services_, data_);  // the upgrade's checks, once, untimed
    chooseAct();
    readWholeFile(data_ / "Acte.dbf");  // warm the page cache
  }

  void registerAll(std::vector<RatioLine>& lines) {
    std::filesystem::path acte = data_ / "Acte.dbf";
    add("baseline/Acte.dbf", [acte](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(acte));
    });
    add("act_editor/first open", [this](benchmark::State& state) { runFirst(state); });
    add("act_editor/open", [this](benchmark::State& state) { run(state, Save::None); });
    add("act_editor/open and save",
        [this](benchmark::State& state) { run(state, Save::Unchanged); });
    add("act_editor/open, change and save",
        [this](benchmark::State& state) { run(state, Save::StreetChanged); });
    lines.push_back({"open a new editor on a certificate (row, histories, regime texts)",
                     "act_editor/first open", "baseline/Acte.dbf", "", 0});
    lines.push_back({"open the editor again on a certificate",
                     "act_editor/open", "baseline/Acte.dbf", "", 0});
    lines.push_back({"open the editor on a certificate and save it unchanged",
                     "act_editor/open and save", "baseline/Acte.dbf", "", 0.5});
    lines.push_back({"open the editor on a certificate, change its street and save it",
                     "act_editor/open, change and save", "baseline/Acte.dbf", "", 0.5});
  }

 private:
  template <typename Function>
  void add(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)->UseRealTime()->Unit(benchmark::kMillisecond);
  }

  /// The newest certificate that holds all four regime texts.
  void chooseAct() {
    db::Connection connection(data_);
    db::Query query(connection);
    query.setSql("SELECT IDACT, IDDOS FROM \"Acte.dbf\" WHERE TIPACT='F_CU_05' AND IDJURIDIC>0 AND "
                 "IDECONOM>0 AND IDTEHNIC>0 AND IDRETELE>0 ORDER BY IDACT DESC");
    query.open();
    if (query.isEmpty()) throw std::runtime_error("no certificate with its four regime texts");
    idAct_ = query.fieldByName("IDACT").asFloat();
    idDos_ = query.fieldByName("IDDOS").asFloat();
    std::cout << "act " << static_cast<long long>(idAct_) << " of dossier "
              << static_cast<long long>(idDos_) << "\n";
  }

  enum class Save { None, Unchanged, StreetChanged };

  /// As the dossier list does it: the acts of the dossier, positioned on the act, the editor
  /// prepared on that row, the list's queries closed, then the save. The program makes one editor
  /// and reopens it for every act, so the first opening reads every earlier act and the later ones
  /// only what changed; the first opening runs before the timing.
  void run(benchmark::State& state, Save save) {
    try {
      registry::EditorAct editor(services_);
      open(editor);
      int street = 0;
      for (auto _ : state) {
        open(editor);
        if (save == Save::None) continue;
        if (save == Save::StreetChanged) {
          editor.Stare()["StrImob"].text = "Strada " + std::to_string(++street);
        }
        benchmark::DoNotOptimize(editor.Salveaza(false).idAct);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  /// A new editor each time: every earlier act and the regime texts are read.
  void runFirst(benchmark::State& state) {
    try {
      for (auto _ : state) {
        registry::EditorAct editor(services_);
        open(editor);
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  void open(registry::EditorAct& editor) {
    db::Connection connection(data_);
    db::Query acts(connection);
    acts.setSql("SELECT * FROM \"" + (data_ / "Acte.dbf").string() +
                "\" WHERE IDDOS=:IDDOS ORDER BY IDACT");
    acts.params().setFloat("IDDOS", idDos_);
    acts.open();
    if (!acts.locate("IDACT", db::Value(idAct_))) throw std::runtime_error("act not found");
    editor.PregatesteModificare(acts);
  }

  std::filesystem::path data_;
  registry::ServiciiProgram services_;
  double idAct_ = 0;
  double idDos_ = 0;
};

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_act_editor_bench_");
  ActEditorBench bench(prepareDataFolder(options, work), work.path());
  std::vector<RatioLine> lines;
  bench.registerAll(lines);
  runAndReport(lines);
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
