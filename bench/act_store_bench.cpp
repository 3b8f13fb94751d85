// Benchmarks of the act store on a generated data folder of years of data: the end-to-end save of
// a new act (write lock, checks, uniqueness scan of the year, insert, regime texts, stage and
// deadline, change log, commit) and the delete of a dossier's last act. Each is printed as a ratio
// to reading Acte.dbf once.
//
// zav4_act_store_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
// Without --data a data folder is generated in a temporary folder and deleted at the end; with it
// the given folder is used, and the acts and dossiers the runs add stay in it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "DataGenerator.h"
#include "DepozitActe.h"
#include "ListaCampuriAct.h"
#include "Query.h"
#include "BenchSupport.h"
#include "RatioReport.h"
#include "RunFolders.h"
#include "ServiciiProgram.h"
#include "Tabele.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

using registry::ListaCampuriAct;

// A regime text of a certificate: a few hundred words over several lines.
std::string regimeText(std::string_view regime, int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += "Regimul " + std::string(regime) + ", punctul " + std::to_string(i + 1) +
            ": teren situat in intravilan, folosinta actuala curti-constructii, "
            "conform PUG aprobat prin HCL nr. 12/2019.\r\n";
  }
  return text;
}

// The field list of an urbanism certificate, as the act editor builds it.
ListaCampuriAct certificateFields() {
  ListaCampuriAct list;
  const std::pair<const char*, const char*> values[] = {
      {"NUMESOL", "Popescu Ion"},        {"CNPSOL", "1800101123456"},
      {"JUDSOL", "Cluj"},                {"LOCSOL", "Cluj-Napoca"},
      {"STRSOL", "Str. Memorandumului"}, {"NRSOL", "21"},
      {"JUDIMOB", "Cluj"},               {"LOCIMOB", "Cluj-Napoca"},
      {"STRIMOB", "Str. Horea"},         {"NRIMOB", "7"},
      {"NRCADIMOB", "324567"},           {"CARTEIMOB", "CF 324567 Cluj-Napoca"},
      {"SUPIMOB", "450,5"},              {"NRCERERE", "1234"},
      {"DATACERERE", "02.03.2026"},      {"TAXA", "25"},
      {"CHITANTA", "CH 9876"},           {"DATACHIT", "02.03.2026"},
      {"DOCURB", "PUG Cluj-Napoca"},     {"HOTARARE", "HCL 12/2019"},
      {"TEREN", "X"},                    {"COMUNICARE", "1"},
  };
  for (const auto& [key, value] : values) list.Seteaza(key, value);
  for (const char* regime : {"JURIDIC", "ECONOM", "TEHNIC", "RETELE"}) {
    registry::SeteazaValoareRegim(list, regime, regimeText(regime, 12));
  }
  return list;
}

class ActStoreBench {
 public:
  ActStoreBench(std::filesystem::path data, const std::filesystem::path& work)
      : data_(std::move(data)), services_(runFolders(work, data_)), fields_(certificateFields()) {
    registry::PregatesteBazaDate(services_, data_);  // the upgrade's checks, once, untimed
    nextDossier_ = maxDossierId() + 1;
    readWholeFile(data_ / "Acte.dbf");                // warm the page cache
  }

  void registerAll(std::vector<RatioLine>& lines) {
    std::filesystem::path acte = data_ / "Acte.dbf";
    add("baseline/Acte.dbf", [acte](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(acte));
    });
    add("act_store/save new act", [this](benchmark::State& state) { runSave(state); });
    add("act_store/delete last act", [this](benchmark::State& state) { runDelete(state); });
    lines.push_back({"save of a new act (F_CU_05, 4 regime texts)", "act_store/save new act",
                     "baseline/Acte.dbf", "", 1.0});
    lines.push_back({"delete of a dossier's last act", "act_store/delete last act",
                     "baseline/Acte.dbf", "", 1.0});
  }

 private:
  struct SavedAct {
    double act;
    double dossier;
  };

  template <typename Function>
  void add(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }

  double maxDossierId() {
    db::Connection connection(data_);
    db::Query query(connection);
    query.setSql("SELECT MAX(IDDOS) AS MAXID FROM \"Dosare.dbf\"");
    query.open();
    return query.fieldByName("MAXID").asFloat();
  }

  // An "Informare" dossier whose request is registered, ready for its certificate.
  double dossierWithRequest() {
    double id = nextDossier_++;
    {
      db::Connection connection(data_);
      db::Query insert(connection);
      insert.setSql(
          "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA) VALUES (:ID, :D, "
          "'Informare', 'Dosar nou')");
      insert.params().setFloat("ID", id);
      insert.params().setDate("D", db::Date{2026, 3, 2});
      insert.execSql();
    }
    registry::SalveazaAct(services_, data_,
                          {.tipAct = "F_CU_01",
                           .numar = std::to_string(2 * static_cast<long long>(id)),
                           .idDos = id,
                           .dataAct = db::Date{2026, 3, 2},
                           .campuri = fields_},
                          &warnings_);
    return id;
  }

  // The certificate that answers the dossier's request.
  registry::CerereSalvareAct certificate(double dossier) const {
    return {.tipAct = "F_CU_05",
            .numar = std::to_string(2 * static_cast<long long>(dossier) + 1),
            .idDos = dossier,
            .dataAct = db::Date{2026, 3, 9},
            .campuri = fields_};
  }

  void runSave(benchmark::State& state) {
    try {
      for (auto _ : state) {
        state.PauseTiming();
        double dossier = dossierWithRequest();
        const registry::CerereSalvareAct request = certificate(dossier);
        state.ResumeTiming();
        double act = registry::SalveazaAct(services_, data_, request, &warnings_);
        saved_.push_back({act, dossier});
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  void runDelete(benchmark::State& state) {
    try {
      for (auto _ : state) {
        if (saved_.empty()) {
          state.PauseTiming();
          double dossier = dossierWithRequest();
          double act = registry::SalveazaAct(services_, data_, certificate(dossier), &warnings_);
          saved_.push_back({act, dossier});
          state.ResumeTiming();
        }
        SavedAct last = saved_.back();
        saved_.pop_back();
        benchmark::DoNotOptimize(registry::StergeAct(services_, data_, last.act, last.dossier));
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  std::filesystem::path data_;
  registry::ServiciiProgram services_;
  ListaCampuriAct fields_;
  std::vector<std::string> warnings_;
  std::vector<SavedAct> saved_;
  double nextDossier_ = 1;
};

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_act_store_bench_");
  ActStoreBench bench(prepareDataFolder(options, work), work.path());
  std::vector<RatioLine> lines;
  bench.registerAll(lines);
  runAndReport(lines);
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
