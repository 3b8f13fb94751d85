#pragma once
// What every benchmark program shares: its command line, the generated data folder, the baseline
// read of a file, and running the registered cases into a table of ratios.

#include <filesystem>
#include <optional>
#include <vector>

#include "DataGenerator.h"
#include "RatioReport.h"
#include "TempFolder.h"

namespace zav::bench {

struct DataOptions {
  std::optional<std::filesystem::path> data;  // an existing data folder to use
  GeneratorOptions generator;
};

/// --data=<folder> --dossiers=N --acts=M --seed=S; call after benchmark::Initialize has taken
/// its own flags. Throws on anything else.
DataOptions parseDataOptions(int argc, char** argv);

/// The folder of --data, or a data folder generated under `work` (its size printed).
std::filesystem::path prepareDataFolder(const DataOptions& options, const TempFolder& work);

/// Reads the whole file sequentially in large blocks: the baseline the cases are set against.
std::size_t readWholeFile(const std::filesystem::path& file);

/// Runs the registered benchmarks and prints the table of ratios with the goals it counts, each
/// time taken by the statistic over the benchmark's repetitions.
void runAndReport(const std::vector<RatioLine>& lines, Statistic statistic = Statistic::Best);

/// main() of a benchmark program: runs `run`, printing a failure's message (exit code 1).
int benchMain(int argc, char** argv, int (*run)(int, char**));

}  // namespace zav::bench
