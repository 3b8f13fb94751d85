// Benchmark of printing one act: its keywords (the act row, its dossier, its regime texts, the
// authority's settings), filling its document model and saving the document beside its target.
// Each is printed as a ratio to copying the model file the way the program writes every file
// (read, written beside the target, flushed to disk, renamed over it), and to a plain copy of it
// to a new name, which leaves the data in the system's cache.
//
// zav4_print_bench [benchmark flags] [--data=<folder>]
// Without --data a small data folder is made in a temporary folder: one dossier with a request
// and an urbanism certificate saved by the act store. With it, the newest act of the given
// folder is printed (its model is written into the folder when missing).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "BenchSupport.h"
#include "CompletareModel.h"
#include "CuvinteCheieAct.h"
#include "DepozitActe.h"
#include "DocxDocument.h"
#include "FileOps.h"
#include "ListaCampuriAct.h"
#include "ModeleListare.h"
#include "Query.h"
#include "RatioReport.h"
#include "RunFolders.h"
#include "ServiciiProgram.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

namespace fs = std::filesystem;

/// An urbanism certificate as the act editor saves it, with four regime texts of a few lines.
registry::ListaCampuriAct certificate() {
  registry::ListaCampuriAct fields;
  for (const auto& [key, value] : {std::pair{"NUMESOL", "Popescu Ion"}, {"CNPSOL", "1800101125803"},
                                   {"LOCSOL", "Floresti"}, {"STRSOL", "Str. Avram Iancu"},
                                   {"LOCIMOB", "Floresti"}, {"STRIMOB", "Str. Horea"},
                                   {"NRIMOB", "7"}, {"NRCADIMOB", "324567"}, {"SUPIMOB", "450,5"},
                                   {"NRCERERE", "1234"}, {"DATACERERE", "02.03.2026"},
                                   {"TAXA", "25"}, {"TEREN", "X"}, {"COMUNICARE", "1"}}) {
    fields.Seteaza(key, value);
  }
  for (const char* regime : {"JURIDIC", "ECONOM", "TEHNIC", "RETELE"}) {
    std::string text;
    for (int line = 1; line <= 6; ++line) {
      text += "Regimul " + std::string(regime) + ", punctul " + std::to_string(line) +
              ": teren in intravilan, conform PUG aprobat prin HCL nr. 12/2019.\r\n";
    }
    registry::SeteazaValoareRegim(fields, regime, text);
  }
  return fields;
}

class PrintBench {
 public:
  PrintBench(const std::optional<fs::path>& data, const TempFolder& work)
      : data_(data ? *data : work.path() / "Data"), services_(runFolders(work.path(), data_)),
        work_(work.path()) {
    if (!data) makeSmallFolder();
    actId_ = newestAct();
    model_ = registry::ModelInFolder(data_, actCode());
    authority_ = registry::DateAutoritate::Citeste(services_);
  }

  void registerAll(std::vector<RatioLine>& lines) {
    add("baseline/copy model", [this](benchmark::State& state) {
      for (auto _ : state) {
        fs::copy_file(model_, work_ / "copy.docx");
        state.PauseTiming();  // a new name each time: overwriting makes the file system flush
        fs::remove(work_ / "copy.docx");
        state.ResumeTiming();
      }
    });
    add("baseline/durable copy model", [this](benchmark::State& state) {
      for (auto _ : state) os::writeFileAtomically(work_ / "copy.docx", os::readFile(model_));
    });
    add("print/keywords", [this](benchmark::State& state) {
      run(state, [this] { benchmark::DoNotOptimize(keywords().Numar()); });
    });
    add("print/fill", [this](benchmark::State& state) {
      const registry::ListaCuvinteCheie values = keywords();
      run(state, [&] { benchmark::DoNotOptimize(fill(values).size()); });
    });
    add("print/keywords, fill", [this](benchmark::State& state) {
      run(state, [this] { benchmark::DoNotOptimize(fill(keywords()).size()); });
    });
    add("print/keywords, fill, save", [this](benchmark::State& state) {
      run(state, [this] { os::writeFileAtomically(work_ / "Act.docx", fill(keywords())); });
    });
    lines.push_back({"printing one act (keywords, fill, save)", "print/keywords, fill, save",
                     "baseline/durable copy model", "", 20.0});
    lines.push_back({"  the same, to a plain copy", "print/keywords, fill, save",
                     "baseline/copy model", "", 0});
    lines.push_back({"  keywords and fill, in memory, to a plain copy", "print/keywords, fill",
                     "baseline/copy model", "", 0});
    lines.push_back({"  the act's keywords, to a plain copy", "print/keywords", "baseline/copy model", "", 0});
    lines.push_back({"  filling the model, to a plain copy", "print/fill", "baseline/copy model", "", 0});
  }

 private:
  template <typename Function>
  void add(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)->UseRealTime()->Unit(benchmark::kMicrosecond);
  }

  template <typename Work>
  static void run(benchmark::State& state, Work work) {
    try {
      for (auto _ : state) work();
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  void makeSmallFolder() {
    fs::create_directories(data_);
    services_.CreeazaTabele();
    for (const auto& [key, value] : {std::pair{"UNITATE", "PRIMARIA COMUNEI FLORESTI"},
                                     {"LOCALIT", "COMUNA FLORESTI"}, {"PRIMAR", "Ion Ionescu"},
                                     {"SECRETAR", "Maria Pop"}, {"CODFISCAL", "4305857"}}) {
      services_.ScrieSetare("CONST", key, value);
    }
    db::Connection connection(data_);
    db::Query insert(connection);
    insert.setSql("INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA) VALUES (1, :D, "
                  "'Informare', 'Dosar nou')");
    insert.params().setDate("D", db::Date{2026, 3, 2});
    insert.execSql();
    registry::ListaCampuriAct fields = certificate();
    registry::SalveazaAct(services_, data_,
                          {.tipAct = "F_CU_01",
                           .numar = "1",
                           .idDos = 1,
                           .dataAct = db::Date{2026, 3, 2},
                           .campuri = fields});
    registry::SalveazaAct(services_, data_,
                          {.tipAct = "F_CU_05",
                           .numar = "2",
                           .idDos = 1,
                           .dataAct = db::Date{2026, 3, 9},
                           .campuri = fields});
  }

  double newestAct() {
    db::Connection connection(data_);
    db::Query query(connection);
    query.setSql("SELECT MAX(IDACT) AS M FROM \"Acte.dbf\"");
    query.open();
    return query.fieldByName("M").asFloat();
  }

  std::string actCode() {
    db::Connection connection(data_);
    db::Query query(connection);
    query.setSql("SELECT TIPACT FROM \"Acte.dbf\" WHERE IDACT=:ID");
    query.params().setFloat("ID", actId_);
    query.open();
    return query.fieldByName("TIPACT").asString();
  }

  registry::ListaCuvinteCheie keywords() {
    db::Connection connection(data_);
    db::Query act(connection);
    act.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    act.params().setFloat("ID", actId_);
    act.open();
    registry::ListaCuvinteCheie values;
    registry::CuvinteCheieListare(data_, act, authority_, values);
    return values;
  }

  std::string fill(const registry::ListaCuvinteCheie& values) {
    docx::DocxDocument document = docx::DocxDocument::open(model_);
    registry::CompleteazaModel(document, values);
    return document.bytes();
  }

  fs::path data_;
  registry::ServiciiProgram services_;
  fs::path work_;
  double actId_ = 0;
  fs::path model_;
  registry::DateAutoritate authority_;
};

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_print_bench_");
  PrintBench bench(options.data, work);
  std::vector<RatioLine> lines;
  bench.registerAll(lines);
  runAndReport(lines);
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
