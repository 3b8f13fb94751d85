// Packing a table of 100,000 dossiers (a tenth of them deleted) and adding a column to it, as the
// start-up's weekly maintenance and a schema upgrade do, against copying the table's file to a new
// file of the same folder and flushing it: what a pack must do at least once.
//
//   zav4_pack_bench [--rows=N] [benchmark options]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BenchSupport.h"
#include "Connection.h"
#include "RatioReport.h"
#include "RowWriter.h"
#include "TableCache.h"
#include "TableSchemas.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

namespace fs = std::filesystem;

struct PackCorpus {
  fs::path folder;
  fs::path table;     // packed and altered in place, put back before each run
  fs::path pristine;  // the table as generated
  fs::path copy;      // the baseline's target
};

PackCorpus* corpus = nullptr;

/// Copies `from` to a new file `to` in 1 MB blocks and flushes it to disk.
void copyFile(const fs::path& from, const fs::path& to) {
  static std::vector<char> buffer(1 << 20);
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) throw std::runtime_error("Cannot copy " + from.string());
  ssize_t n;
  while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
    if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) throw std::runtime_error("write failed");
  }
  ::fdatasync(out);
  ::close(in);
  ::close(out);
}

/// The table of `rows` dossiers, every tenth one deleted.
void generateTable(const fs::path& folder, int rows) {
  db::Connection connection(folder);
  connection.createTable("Dosare.dbf", dosareFields());
  db::Connection::StatementScope scope(connection);
  db::DbfTable& table = connection.writeTable("Dosare.dbf");
  RowWriter writer(table);
  for (int i = 1; i <= rows; ++i) {
    writer.newRow();
    writer.number("IDDOS", i);
    writer.date("DATADOS", db::Date{2015 + i % 10, 1 + i % 12, 1 + i % 28});
    writer.text("TIPDOS", "Construire");
    writer.text("ETAPA", "Autorizatie emisa");
    writer.text("NUMESOL", "Popescu Ion " + std::to_string(i));
    writer.text("LOCSOL", "Zavoieni");
    writer.text("STRSOL", "Strada Morii");
    writer.text("NRSOL", std::to_string(i % 300));
    if (i % 10 == 0) table.markDeleted(static_cast<std::uint32_t>(i - 1));
  }
  scope.commit();
}

/// Puts the generated table back, untimed: the next run packs or alters it as generated, in a
/// process that has read nothing yet.
void restoreTable(benchmark::State& state) {
  state.PauseTiming();
  copyFile(corpus->pristine, corpus->table);
  db::forgetCachedTables();
  state.ResumeTiming();
}

void BM_CopyFile(benchmark::State& state) {
  for (auto _ : state) copyFile(corpus->table, corpus->copy);
}

void BM_Pack(benchmark::State& state) {
  for (auto _ : state) {
    restoreTable(state);
    db::Connection connection(corpus->folder);
    connection.pack("Dosare.dbf");
  }
}

void BM_AddColumn(benchmark::State& state) {
  for (auto _ : state) {
    restoreTable(state);
    db::Connection connection(corpus->folder);
    connection.addColumn("Dosare.dbf", db::FieldDef{"OBSNOU", db::FieldType::Char, 20, 0});
  }
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int rows = 100000;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with("--rows=")) throw std::runtime_error("Unknown argument: " + std::string(arg));
    rows = std::stoi(std::string(arg.substr(7)));
  }
  TempFolder work("zav4_pack_bench_");
  PackCorpus c{work.path(), work.path() / "Dosare.dbf", work.path() / "Dosare.generat", work.path() / "Copie.dbf"};
  generateTable(c.folder, rows);
  fs::copy_file(c.table, c.pristine);
  std::printf("Dosare.dbf: %d rows, %.0f MB\n", rows, fs::file_size(c.table) / 1e6);
  corpus = &c;
  benchmark::RegisterBenchmark("CopyFile", BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Pack", BM_Pack)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("AddColumn", BM_AddColumn)->Unit(benchmark::kMillisecond)->UseRealTime();
  runAndReport({{"pack a table of dossiers", "Pack", "CopyFile", "", 5.0},
                {"add a column to a table of dossiers", "AddColumn", "CopyFile", "", 0}});
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
