// Benchmarks of the statements the registry runs most, on a generated data folder of years of
// data. Each statement's time is printed as a ratio to reading its table's file once, and to the
// same statement in SQLite on the same rows (without indexes, with a page cache as large as the
// memory our engine holds).
//
// zav4_db_bench [benchmark flags] [--data=<folder>] [--dossiers=N] [--acts=M] [--seed=S]
// Without --data a data folder is generated in a temporary folder and deleted at the end; with it
// the given folder is used (the UPDATE and INSERT cases write into it). The program also runs as
// its own helper processes: --child-committer and --child-first-query (see below).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "BenchCases.h"
#include "BenchSupport.h"
#include "ChildProcess.h"
#include "DataGenerator.h"
#include "Query.h"
#include "RatioReport.h"
#include "ResultCheck.h"
#include "SqlitePeer.h"
#include "TableCache.h"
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

const BenchCase& caseLabelled(const std::vector<BenchCase>& cases, std::string_view label) {
  for (const BenchCase& c : cases) {
    if (c.label == label) return c;
  }
  throw std::runtime_error("No case " + std::string(label));
}

// --- the helper processes ---

/// --child-committer --data=<folder>: another computer saving acts. For each line (a run number)
/// on its input it commits the act store's UPDATE of that run in a new connection, then prints
/// "ok".
int childCommitter(const std::filesystem::path& data) {
  db::Connection connection(data);
  std::vector<BenchCase> cases = makeCases(connection);
  const BenchCase& update = caseLabelled(cases, kUpdateActLabel);
  std::string line;
  while (std::getline(std::cin, line)) {
    db::Connection writer(data);
    executeCommitted(writer, update.statement(std::stoul(line)));
    std::cout << "ok" << std::endl;
  }
  return 0;
}

/// --child-first-query --data=<folder> --iddos=<id>: a program just started lists the acts of one
/// dossier; prints the seconds that took.
int childFirstQuery(const std::filesystem::path& data, double dossier) {
  auto start = std::chrono::steady_clock::now();
  db::Connection connection(data);
  Statement statement{"SELECT * FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT", {{"IDDOS", dossier}}};
  benchmark::DoNotOptimize(walkSelect(connection, statement, 0));
  std::printf("%.9f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return 0;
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
    // Our engine starts as a program does, with nothing read yet.
    db::forgetCachedTables();
  }

  /// Runs every reading case once on both engines and reports results that differ by value or
  /// order; then gives SQLite a page cache as large as what our engine holds.
  bool checkSameResults() {
    bool same = true;
    for (const BenchCase& c : cases_) {
      if (c.write || c.newProcess) continue;
      Statement statement = c.statement(0);
      std::vector<std::string> names;
      Rows ours = ourRows(connection_, statement, names);
      std::string difference = compareResults(statement, names, ours, peer_.rows(statement));
      if (!difference.empty()) {
        std::fprintf(stderr, "Results differ for \"%s\": %s\n", c.label.c_str(), difference.c_str());
        same = false;
      }
    }
    const std::size_t held = db::cachedTablesBytes();
    peer_.setCacheBytes(held);
    std::printf("Our engine holds %.0f MB; SQLite is given a page cache as large.\n", held / 1e6);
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
      if (c.newProcess) {
        add(ours, [this, i](benchmark::State& state) { runInNewProcess(state, cases_[i]); }, true);
        lines.push_back({c.label, ours, "baseline/" + c.table, "", c.goal});
        continue;
      }
      add(ours, [this, i](benchmark::State& state) { runOurs(state, cases_[i]); });
      add(theirs, [this, i](benchmark::State& state) { runPeer(state, cases_[i]); });
      lines.push_back({c.label, ours, "baseline/" + c.table, theirs, c.goal});
    }
    return lines;
  }

 private:
  template <typename Function>
  void add(const std::string& name, Function function, bool manualTime = false) {
    auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), function);
    benchmark->Unit(benchmark::kMillisecond);
    if (manualTime) {
      benchmark->UseManualTime();
    } else {
      benchmark->UseRealTime();
    }
  }

  // Each case keeps its own run counter per engine, so an INSERT never repeats an id.
  std::size_t nextRun(const std::string& key) { return runs_[key]++; }

  /// Commits the case's `before` statement, untimed: here, or in the committer process.
  void commitBefore(const BenchCase& c) {
    const std::size_t run = nextRun("zav/before/" + c.label);
    if (!c.remoteBefore) {
      db::Connection writer(data_);
      executeCommitted(writer, c.before(run));
      return;
    }
    if (!committer_) committer_ = std::make_unique<ChildProcess>(std::vector<std::string>{"--child-committer", "--data=" + data_.string()});
    committer_->writeLine(std::to_string(run));
    if (committer_->readLine() != "ok") throw std::runtime_error("the committer failed");
  }

  void runOurs(benchmark::State& state, const BenchCase& c) {
    try {
      for (auto _ : state) {
        if (c.before) {
          state.PauseTiming();
          commitBefore(c);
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

  void runInNewProcess(benchmark::State& state, const BenchCase& c) {
    try {
      for (auto _ : state) {
        Statement statement = c.statement(nextRun("zav/" + c.label));
        ChildProcess child({"--child-first-query", "--data=" + data_.string(),
                            "--iddos=" + statement.parameters.at(0).second.asText()});
        state.SetIterationTime(std::stod(child.readLine()));
        if (!child.finish()) state.SkipWithError("the new process failed");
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
  std::unique_ptr<ChildProcess> committer_;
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

/// The value of `--name=value` among the arguments; empty when missing.
std::string argument(int argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
      return std::string(arg.substr(name.size() + 1));
    }
  }
  return {};
}

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--child-committer") return childCommitter(argument(argc, argv, "--data"));
  if (mode == "--child-first-query") {
    return childFirstQuery(argument(argc, argv, "--data"), std::stod(argument(argc, argv, "--iddos")));
  }
  return benchMain(argc, argv, run);
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) {
  try {
    return zav::bench::main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
