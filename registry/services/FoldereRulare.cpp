/*
 * Fills the run folders from the platform's folders and creates them when missing. TempDir and
 * DataDir sit under ProgDir.
 */
#include "FoldereRulare.h"

#include "RunFolders.h"

namespace zav::registry {

FoldereRulare FoldereRulare::initiale() {
  FoldereRulare foldere;
  foldere.ProgDir = os::programFolder();
  foldere.TempDir = foldere.ProgDir / "Temp";
  foldere.DataDir = foldere.ProgDir / "Data";
  // LocalDataDir starts equal to DataDir.
  foldere.LocalDataDir = foldere.DataDir;
  foldere.WinDir = os::configFolder();
  foldere.TempSistem = os::systemTempFolder();
  foldere.LogUser = EtichetaUtilizator();
  return foldere;
}

void FoldereRulare::creeaza() const {
  for (const auto& folder : {ProgDir, DataDir, LocalDataDir, TempDir, WinDir}) {
    os::ensureFolder(folder);
  }
  // The user's temporary folder is created with the extra flag, unlike the others.
  os::ensureFolder(TempSistem, true);
}

std::string EtichetaUtilizator() {
  return os::computerName() + " - " + os::userName().value_or("Unknown");
}

}  // namespace zav::registry
