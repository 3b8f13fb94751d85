// Benchmarks of the statements the registry runs most, on a generated data folder of years of
// data. Each statement's time is printed as a ratio to reading its table's file once, and to the
// same statement in SQLite on the same rows.
//
// zav4_db_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
// Without --data a data folder is generated in a temporary folder and deleted at the end; with it
// the given folder is used (the UPDATE and INSERT cases write into it).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "BenchCases.h"
#include "DataGenerator.h"
#include "Query.h"
#include "BenchSupport.h"
#include "RatioReport.h"
#include "SqlitePeer.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

// Opens the SELECT and reads every field of its rows (the first `rowLimit` ones when not 0), as a
// grid or a loop over the rows would.
std::size_t walkSelect(db::Connection& connection, const Statement& statement,
                       std::size_t rowLimit) {
  db::Query query(connection);
  query.setSql(statement.sql);
  for (const auto& [name, value] : statement.parameters) query.params().set(name, value);
  query.open();
  int fields = query.fieldCount();
  std::size_t rows = 0;
  for (query.first(); !query.eof() && (rowLimit == 0 || rows < rowLimit); query.next()) {
    for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(query.field(f).value());
    ++rows;
  }
  return rows;
}

// Runs a changing statement in a transaction and commits it, as the act store does.
long executeCommitted(db::Connection& connection, const Statement& statement) {
  connection.startTransaction();
  db::Query query(connection);
  query.setSql(statement.sql);
  for (const auto& [name, value] : statement.parameters) query.params().set(name, value);
  query.execSql();
  connection.commit();
  return query.rowsAffected();
}

class Bench {
 public:
  Bench(std::filesystem::path data, const std::filesystem::path& peerFile)
      : data_(std::move(data)), connection_(data_), peer_(peerFile) {
    for (const char* table : {"Acte.dbf", "Dosare.dbf", "Regimuri.dbf"}) {
      peer_.copyTable(connection_, table);
      readWholeFile(connection_.resolveTable(table));  // warm the page cache
    }
    cases_ = makeCases(connection_);
  }

  /// Runs every case once on both engines and reports results that differ.
  bool checkSameResults() {
    bool same = true;
    for (const BenchCase& c : cases_) {
      if (c.write) continue;
      Statement statement = c.statement(0);
      std::size_t ours = walkSelect(connection_, statement, c.rowLimit);
      std::size_t theirs = peer_.select(statement, c.rowLimit);
      if (ours != theirs) {
        std::fprintf(stderr, "Results differ for \"%s\": %zu rows, %zu in SQLite\n",
                     c.label.c_str(), ours, theirs);
        same = false;
      }
    }
    return same;
  }

  std::vector<RatioLine> registerAll() {
    std::vector<RatioLine> lines;
    for (const char* table : {"Acte.dbf", "Dosare.dbf", "Regimuri.dbf"}) {
      std::filesystem::path file = connection_.resolveTable(table);
      add("baseline/" + std::string(table), [file](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(file));
        state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(file));
      });
    }
    for (std::size_t i = 0; i < cases_.size(); ++i) {
      const BenchCase& c = cases_[i];
      std::string ours = "zav/" + c.label, theirs = "sqlite/" + c.label;
      add(ours, [this, i](benchmark::State& state) { runOurs(state, cases_[i]); });
      add(theirs, [this, i](benchmark::State& state) { runPeer(state, cases_[i]); });
      lines.push_back({c.label, ours, "baseline/" + c.table, theirs, c.goal});
    }
    return lines;
  }

 private:
  template <typename Function>
  void add(const std::string& name, Function function) {
    benchmark::RegisterBenchmark(name.c_str(), function)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }

  // Each case keeps its own run counter per engine, so an INSERT never repeats an id.
  std::size_t nextRun(const std::string& key) { return runs_[key]++; }

  void runOurs(benchmark::State& state, const BenchCase& c) {
    try {
      for (auto _ : state) {
        if (c.before) {
          state.PauseTiming();
          db::Connection writer(data_);
          executeCommitted(writer, c.before(nextRun("zav/before/" + c.label)));
          state.ResumeTiming();
        }
        Statement statement = c.statement(nextRun("zav/" + c.label));
        std::optional<db::Connection> fresh;
        db::Connection& connection = c.freshConnection ? fresh.emplace(data_) : connection_;
        if (c.write) {
          if (executeCommitted(connection, statement) != 1)
            state.SkipWithError("the statement did not change exactly one row");
        } else {
          benchmark::DoNotOptimize(walkSelect(connection, statement, c.rowLimit));
        }
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  void runPeer(benchmark::State& state, const BenchCase& c) {
    try {
      for (auto _ : state) {
        if (c.before) {
          state.PauseTiming();
          peer_.execute(c.before(nextRun("sqlite/before/" + c.label)));
          state.ResumeTiming();
        }
        Statement statement = c.statement(nextRun("sqlite/" + c.label));
        if (c.write) {
          if (peer_.execute(statement) != 1)
            state.SkipWithError("the statement did not change exactly one row");
        } else {
          benchmark::DoNotOptimize(peer_.select(statement, c.rowLimit));
        }
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }

  std::filesystem::path data_;
  db::Connection connection_;
  SqlitePeer peer_;
  std::vector<BenchCase> cases_;
  std::map<std::string, std::size_t> runs_;
};

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  DataOptions options = parseDataOptions(argc, argv);
  TempFolder work("zav4_bench_");
  Bench bench(prepareDataFolder(options, work), work.path() / "peer.sqlite");
  if (!bench.checkSameResults()) return 1;
  std::vector<RatioLine> lines = bench.registerAll();
  runAndReport(lines);
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
