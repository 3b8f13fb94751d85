#pragma once
// Saving the data folder into an archive and restoring it from one, without any window: the
// copy/replace form, the saving on exit and the online backup call these and show the outcome.

#include <filesystem>
#include <string>

#include "ArhivaZa4.h"

namespace zav::shell {

/// Packs the data folder into `tinta`: copies its non-empty files into a work folder under
/// `folderTemp` (the tables as one committed state of all of them, waiting for commits in
/// progress; the database engine's working files and lock files left out; a file that comes or
/// goes meanwhile does not fail the save), clears the index flag of the copied tables and packs
/// the copy. The archive is
/// written beside `tinta` and renamed over it, so a failure leaves the old archive whole.
/// Throws EroareArhiva ("Nu pot scrie pe harddisk!!" when the folder holds no file to save).
void SalveazaDate(const std::filesystem::path& dataDir, const std::filesystem::path& folderTemp,
                  const std::filesystem::path& tinta, const ProgresArhiva& progres = {});

/// The automatic backup of `ziua` (yyyyMMdd) in `folder`: "<ziua>_<n>.za4" for the first n
/// whose file does not exist yet.
std::filesystem::path TintaSalvareAutomata(const std::filesystem::path& folder,
                                           const std::string& ziua);

/// Where a restore keeps the data it replaced: `progDir`/DataBAK.
std::filesystem::path FolderDataBAK(const std::filesystem::path& progDir);

/// Replaces the data folder by the content of `arhiva`. The archive is unpacked into a work
/// folder first; the current files then move into DataBAK (emptied first) and the unpacked
/// files are copied in. When any step fails, the data folder is put back as it was and
/// EroareArhiva is thrown with the cause.
void RestaureazaDate(const std::filesystem::path& arhiva, const std::filesystem::path& dataDir,
                     const std::filesystem::path& progDir,
                     const std::filesystem::path& folderTemp, const ProgresArhiva& progres = {});

}  // namespace zav::shell
