#pragma once
// The folders of a run and the user label, as the start-up sequence sets them.

#include <filesystem>
#include <string>

namespace zav::registry {

struct FoldereRulare {
  std::filesystem::path ProgDir;       // the program folder (in archive mode, the DIR folder)
  std::filesystem::path TempDir;       // ProgDir/Temp
  std::filesystem::path DataDir;       // the data folder of the run
  std::filesystem::path WinDir;        // the folder of the computer's settings (GMT.dII)
  std::filesystem::path LocalDataDir;  // ProgDir/Data
  std::filesystem::path TempSistem;    // the user's private temporary folder (reports, archives)
  bool AdminMode = false;
  std::filesystem::path BackupFile;    // the archive opened from the command line, or empty
  std::string LogUser;                 // "<computer> - <user>", written into every log row

  /// The platform's folders for a local run; nothing is created.
  static FoldereRulare initiale();

  /// Creates the program, data, temporary and settings folders when missing; the user's
  /// temporary folder is readable by the user only. Throws OsError on failure.
  void creeaza() const;
};

/// "<computer> - <user>", with "Unknown" for a user name the system cannot tell.
std::string EtichetaUtilizator();

}  // namespace zav::registry
