/*
 * Gives each benchmark program its shared steps. It reads the data flags left over after the
 * benchmark library has taken its own, and either uses a given data folder or generates one under
 * the work folder. It supplies a plain sequential file read as the baseline, runs the registered
 * benchmarks through a TimeCollector, and prints the ratio table with its goal counts. benchMain
 * wraps a program's body so that any std::exception becomes a printed message and exit code 1.
 */
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zav::bench {

DataOptions parseDataOptions(int argc, char** argv) {
  DataOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Strips the flag's prefix: "--acts=500" with "--acts=" gives "500".
    auto value = [&](std::string_view flag) { return std::string(arg.substr(flag.size())); };
    if (arg.starts_with("--data=")) {
      options.data = value("--data=");
    } else if (arg.starts_with("--dossiers=")) {
      // std::stoi and std::stoull throw on text that is not a number or is out of range; like the
      // unknown-argument error, that reaches benchMain.
      options.generator.dossiers = std::stoi(value("--dossiers="));
    } else if (arg.starts_with("--acts=")) {
      options.generator.acts = std::stoi(value("--acts="));
    } else if (arg.starts_with("--seed=")) {
      options.generator.seed = std::stoull(value("--seed="));
    } else {
      throw std::runtime_error("Unknown argument: " + std::string(arg));
    }
  }
  return options;
}

std::filesystem::path prepareDataFolder(const DataOptions& options, const TempFolder& work) {
  // A given folder is returned as it stands: nothing is generated and `work` is not touched.
  if (options.data) return *options.data;
  std::filesystem::path data = work.path() / "Data";
  auto start = std::chrono::steady_clock::now();
  GeneratedCounts counts = generateDataFolder(data, options.generator);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Generated %d dossiers, %d acts, %d regime lines in %.1f s; Acte.dbf is %.0f MB\n",
              counts.dossiers, counts.acts, counts.regimeLines, seconds,
              std::filesystem::file_size(data / "Acte.dbf") / 1e6);
  return data;
}

std::size_t readWholeFile(const std::filesystem::path& file) {
  // One 1 MiB buffer, allocated on the first call and shared by every later one, so a timed read
  // does not include an allocation.
  static std::vector<char> buffer(1 << 20);
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open " + file.string());
  std::size_t total = 0;
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) total += static_cast<std::size_t>(n);
  ::close(fd);
  return total;
}

void runAndReport(const std::vector<RatioLine>& lines, Statistic statistic) {
  TimeCollector times(statistic);
  // Each run is reported through `times`, which keeps the per-iteration times; the table can be
  // printed only after this returns.
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  GoalCount goals = printRatioTable(times, lines, std::cout);
  std::cout << "Goals met: " << goals.met << ", missed: " << goals.missed
            << ", not measured: " << goals.unmeasured << '\n';
  for (const std::string& missed : goals.missedGoals) std::cout << "  missed: " << missed << '\n';
}

int benchMain(int argc, char** argv, int (*run)(int, char**)) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace zav::bench
