#pragma once
// Restoring the data folder from an archive, all or nothing also across a crash, and finishing at
// start a restore that was cut short. The copy/replace form and the online backup's download call
// the restore; the start-up sequence calls the finishing.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ArhivaZa4.h"

namespace zav::shell {

/// What a restore that replaced the data has to tell besides its success.
struct RezultatRestaurare {
  std::vector<std::string> avertismente;
};

/// Where a restore keeps the data it replaced: `progDir`/DataBAK.
std::filesystem::path FolderDataBAK(const std::filesystem::path& progDir);

/// Replaces the data folder by the content of `arhiva`. Before anything of the data folder is
/// touched, the archive is unpacked into the restore's folder inside the data folder
/// (RestaurareInCurs), flushed to disk, checked to hold the registry's tables (see
/// VerificaTabeleIndispensabile; the data folder is the program's own when it is `progDir`/Data)
/// and each of its tables opened with the database engine: a damaged or incomplete archive leaves
/// the data folder as it was. Then every other writer is kept out of the data folder (waited for a
/// while when one writes now, else the restore is refused), the data folder's files move aside and
/// the new ones move in, by renames, each step written down first; the replaced files end in
/// DataBAK (emptied first). A failure while they move puts the old files back. A restore cut short
/// is finished or undone by TerminaRestaurareIntrerupta at the next start.
/// Throws EroareArhiva with the cause when the data was not replaced.
RezultatRestaurare RestaureazaDate(const std::filesystem::path& arhiva,
                                   const std::filesystem::path& dataDir,
                                   const std::filesystem::path& progDir,
                                   const ProgresArhiva& progres = {});

/// Looks for a restore of `dataDir` that was cut short, and finishes it (the archive's files were
/// all unpacked and checked) or undoes it (they were not, or finishing failed). Returns the
/// message that tells the clerk which, and where the files that came into the data folder
/// meanwhile were kept (see RestaurareInCurs::Pastrate), or nothing when there was none. Throws EroareArhiva when
/// another program restores the folder now or writes in it (nothing is moved then), or when the
/// restore can be neither finished nor undone: the folder must then not be used, and the message
/// says where its files are.
std::optional<std::string> TerminaRestaurareIntrerupta(const std::filesystem::path& dataDir,
                                                       const std::filesystem::path& progDir);

}  // namespace zav::shell
