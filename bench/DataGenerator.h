#pragma once
// Writes a realistic data folder of the registry's six tables, for benchmarks and trials with
// years of data. The same options always give the same files.

#include <filesystem>

#include "DataPlan.h"

namespace zav::bench {

struct GeneratedCounts {
  int dossiers = 0;
  int acts = 0;
  int regimeLines = 0;
  int links = 0;
  int logRows = 0;
  int years = 0;
};

/// Creates the folder when missing and writes `Dosare.dbf`, `Acte.dbf`, `NrActe.dbf`,
/// `Regimuri.dbf`, `DosLink.dbf` and `Log.dbf` into it. Fails (DbError) when one of them exists.
GeneratedCounts generateDataFolder(const std::filesystem::path& folder,
                                   const GeneratorOptions& options);

/// A regime text as the registry stores it: encoded chunks of at most 99 characters, each
/// followed by "#", one per row of `Regimuri.dbf`.
std::vector<std::string> regimeChunks(const std::string& text);

}  // namespace zav::bench
