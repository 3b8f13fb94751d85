// Packing a generated data folder into a saved-database archive and unpacking it again, timed
// against compressing and inflating the same files with zlib alone at the same level.
//
//   zav4_archive_bench [--dossiers=N] [--acts=N] [benchmark options]

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ArhivaZa4.h"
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
  benchmark::RegisterBenchmark("Unpack", BM_Unpack)->Unit(benchmark::kMillisecond)->Repetitions(3);
  benchmark::RegisterBenchmark("ZlibInflate", BM_ZlibInflate)->Unit(benchmark::kMillisecond)->Repetitions(3);
  runAndReport({{"pack the data folder to za4", "Pack", "ZlibCompress", "", 1.1},
                {"unpack za4 to a folder", "Unpack", "ZlibInflate", "", 1.1}});
  return 0;
}

}  // namespace
}  // namespace zav::bench

int main(int argc, char** argv) { return zav::bench::benchMain(argc, argv, zav::bench::run); }
