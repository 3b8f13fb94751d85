// Packing a generated data folder into a saved-database archive and unpacking it again, timed
// against compressing and inflating the same files with zlib alone at the same level; saving the
// data folder (its tables copied under their read gates, then packed), against zlib alone and,
// while another process commits an act once a second or one commit after another, against the
// same save without it.
//
//   zav4_archive_bench [--dossiers=N] [--acts=N] [benchmark options]
// The program also runs as its own helper: --child-committer --data=<folder> [--pause-ms=N]
// commits an act every N ms (1000 by default; 0: one commit right after the other) until its
// input closes.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ArhivaZa4.h"
#include "ChildProcess.h"
#include "Connection.h"
#include "SalvareDate.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "DataGenerator.h"
#include "BenchSupport.h"
#include "RatioReport.h"
#include "TempFolder.h"

namespace zav::bench {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Corpus {
  fs::path data;
  fs::path work;
  fs::path archive;
  fs::path unpackFolder;
  fs::path baselineFile;
  std::vector<fs::path> files;
  std::vector<std::string> compressed;  // one zlib stream per file, for the inflate baseline
  std::vector<std::size_t> sizes;
};

Corpus* corpus = nullptr;

void BM_Pack(benchmark::State& state) {
  for (auto _ : state) shell::ImpacheteazaFisiere(shell::ListaFisiere(corpus->data), corpus->archive);
}

/// zlib alone: read every file, deflate it at the default level, write the streams to one file.
void BM_ZlibCompress(benchmark::State& state) {
  std::vector<unsigned char> out;
  for (auto _ : state) {
    std::FILE* target = std::fopen(corpus->baselineFile.c_str(), "wb");
    for (const fs::path& file : corpus->files) {
      std::string bytes = readAll(file);
      uLongf length = compressBound(bytes.size());
      out.resize(length);
      compress2(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
                Z_DEFAULT_COMPRESSION);
      std::fwrite(out.data(), 1, length, target);
    }
    std::fclose(target);
  }
}

void BM_Save(benchmark::State& state) {
  for (auto _ : state) shell::SalveazaDate(corpus->data, corpus->work / "Temp", corpus->archive);
}

/// The same save while another process commits an act every `pauseMs` (0: without a pause).
void BM_SaveWhileCommitting(benchmark::State& state, int pauseMs) {
  ChildProcess committer({"--child-committer", "--data=" + corpus->data.string(),
                          "--pause-ms=" + std::to_string(pauseMs)});
  if (committer.readLine() != "ok") state.SkipWithError("the committer failed");
  for (auto _ : state) shell::SalveazaDate(corpus->data, corpus->work / "Temp", corpus->archive);
  if (!committer.finish()) state.SkipWithError("the committer failed");
}

/// --child-committer: another computer saving the first act every `pauseMs`, until its input
/// closes.
int childCommitter(const fs::path& data, int pauseMs) {
  const std::string sql = "UPDATE \"Acte.dbf\" SET OBSERVATII=:O WHERE IDACT=1";
  for (int run = 0;; ++run) {
    db::Connection connection(data);
    db::SqlParameters parameters;
    parameters.set("O", db::Value("observatie " + std::to_string(run)));
    db::SqlExecutor(connection).execute(db::parseSql(sql), parameters);
    if (run == 0) std::printf("ok\n");
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, pauseMs) > 0) {
      char byte;
      if (::read(STDIN_FILENO, &byte, 1) <= 0) return 0;
    }
  }
}

void BM_Unpack(benchmark::State& state) {
  for (auto _ : state) shell::DespacheteazaArhiva(corpus->archive, corpus->unpackFolder);
}

/// zlib alone: inflate every stream into its file.
void BM_ZlibInflate(benchmark::State& state) {
  std::vector<unsigned char> out;
  for (auto _ : state) {
    for (std::size_t i = 0; i < corpus->compressed.size(); ++i) {
      uLongf length = corpus->sizes[i];
      out.resize(length);
      uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(corpus->compressed[i].data()),
                 corpus->compressed[i].size());
      std::FILE* target = std::fopen((corpus->unpackFolder / ("z" + std::to_string(i))).c_str(), "wb");
      std::fwrite(out.data(), 1, length, target);
      std::fclose(target);
    }
  }
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GeneratorOptions options = parseDataOptions(argc, argv).generator;
  TempFolder work("zav4_archive_bench_");
  Corpus c;
  c.work = work.path();
  c.data = work.path() / "Data";
  generateDataFolder(c.data, options);
  c.archive = work.path() / "salvare.za4";
  c.unpackFolder = work.path() / "Unpacked";
  c.baselineFile = work.path() / "zlib.bin";
  fs::create_directories(c.unpackFolder);
  c.files = shell::ListaFisiere(c.data);
  std::uintmax_t total = 0;
  for (const fs::path& file : c.files) {
    std::string bytes = readAll(file);
    total += bytes.size();
    uLongf length = compressBound(bytes.size());
    std::string stream(length, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), Z_DEFAULT_COMPRESSION);
    stream.resize(length);
    c.compressed.push_back(std::move(stream));
    c.sizes.push_back(bytes.size());
  }
  std::printf("Data folder: %zu files, %.1f MB\n", c.files.size(), total / 1e6);
  shell::ImpacheteazaFisiere(c.files, c.archive);
  corpus = &c;

  benchmark::RegisterBenchmark("Pack", BM_Pack)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::RegisterBenchmark("ZlibCompress", BM_ZlibCompress)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::RegisterBenchmark("Save", BM_Save)->Unit(benchmark::kMillisecond)->Repetitions(3);
  for (auto [name, pauseMs] : {std::pair{"SaveWhileCommitting", 1000}, std::pair{"SaveWhileCommittingNonStop", 0}}) {
    benchmark::RegisterBenchmark(name, BM_SaveWhileCommitting, pauseMs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(3);
  }
  benchmark::RegisterBenchmark("Unpack", BM_Unpack)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::RegisterBenchmark("ZlibInflate", BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Repetitions(3);
  runAndReport({{"pack the data folder to za4", "Pack", "ZlibCompress", "", 1.1},
                {"save the data folder (tables under their gates)", "Save", "ZlibCompress", "", 1.1},
                {"save while another process commits once a second", "SaveWhileCommitting", "Save", "", 2.0},
                {"save while another process commits without a pause", "SaveWhileCommittingNonStop", "Save", "", 2.0},
                {"unpack za4 to a folder", "Unpack", "ZlibInflate", "", 1.1}});
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) {
  if (argc > 3 && std::string(argv[1]) == "--child-committer" && std::string(argv[2]).starts_with("--data=") &&
      std::string(argv[3]).starts_with("--pause-ms=")) {
    try {
      return zav::bench::childCommitter(std::string(argv[2]).substr(7), std::stoi(std::string(argv[3]).substr(11)));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  return zav::bench::benchMain(argc, argv, zav::bench::run);
}
