#pragma once
// The folders of a registry run for a benchmark: the generated data folder, and the program and
// settings folders in the benchmark's work folder.

#include <filesystem>

#include "FoldereRulare.h"

namespace zav::bench {

inline registry::FoldereRulare runFolders(const std::filesystem::path& work,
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
