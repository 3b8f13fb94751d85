#pragma once
// Deleting a whole dossier: its acts, their regime texts and documents, its file links and the
// attached files, in one transaction under the data folder's write lock.

#include <filesystem>
#include <string>

#include "ServiciiProgram.h"

namespace zav::registry {

/// Deletes the dossier with everything of it and returns a warning (empty when none).
///
/// Files removed from disk: the attached files of the dossier's links, and each act's document,
/// found by its file name in `dataDir` (a path stored by another computer or another data folder
/// never reaches outside the current one). A file that another dossier still links is kept and
/// named in the warning. Files go only once the change is committed; when any step fails, the
/// tables are left as they were, the files come back under their names and the error passes on.
/// Throws EroareRegistru "Dosarul nu mai exista." for a dossier that is gone.
std::string StergeDosar(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                        double idDosar);

}  // namespace zav::registry
