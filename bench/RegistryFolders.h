#pragma once
// The folders of a run for the benchmarks that use the registry's services: the program's
// folders under the work folder, and the data folder given.

#include <filesystem>

#include "FoldereRulare.h"

namespace zav::bench {

inline registry::FoldereRulare registryFolders(const std::filesystem::path& work,
                                               const std::filesystem::path& data) {
  registry::FoldereRulare folders;
  folders.ProgDir = work / "prog";
  folders.TempDir = folders.ProgDir / "Temp";
  folders.LocalDataDir = folders.ProgDir / "Data";
  folders.WinDir = work / "config";
  folders.DataDir = data;
  folders.LogUser = "bench";
  for (const auto& folder : {folders.ProgDir, folders.TempDir, folders.LocalDataDir, folders.WinDir}) {
    std::filesystem::create_directories(folder);
  }
  return folders;
}

}  // namespace zav::bench
