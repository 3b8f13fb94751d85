#pragma once
// Saving the data folder into an archive, without any window: the copy/replace form, the saving
// on exit and the online backup call it and show the outcome.

#include <filesystem>
#include <string>
#include <vector>

#include "ArhivaZa4.h"

namespace zav::shell {

/// The ending given to the bytes of a table that a save could not keep as a table.
inline constexpr const char* kSufixTabelNefinalizat = ".nefinalizat";

/// What a save could not keep as it is.
struct RezultatSalvare {
  /// The file names of tables left half-written by an interrupted write, with no journal to put
  /// them back: the archive holds their bytes as they are under "<name>.nefinalizat", not the
  /// tables themselves.
  std::vector<std::string> tabeleNefinalizate;
};

/// Packs the data folder into `tinta`: copies its non-empty files into a work folder under
/// `folderTemp` (the tables as one committed state of all of them, waiting for commits in
/// progress; the database engine's working files and lock files left out; a file that comes or
/// goes meanwhile does not fail the save), clears the index flag of the copied tables and packs
/// the copy. A torn table does not stop the save: see RezultatSalvare. A data folder whose files a
/// restore moves, or left half moved when cut short, is not saved. The archive is written
/// beside `tinta` and renamed over it, so a failure leaves the old archive whole.
/// Throws EroareArhiva ("Nu pot scrie pe harddisk!!" when the folder holds no file to save).
RezultatSalvare SalveazaDate(const std::filesystem::path& dataDir,
                             const std::filesystem::path& folderTemp,
                             const std::filesystem::path& tinta, const ProgresArhiva& progres = {});

/// The warning to show after a save that kept torn tables only as bytes; empty when there were
/// none.
std::string AvertismentSalvare(const RezultatSalvare& rezultat);

/// The automatic backup of `ziua` (yyyyMMdd) in `folder`: "<ziua>_<n>.za4" for the first n
/// whose file does not exist yet.
std::filesystem::path TintaSalvareAutomata(const std::filesystem::path& folder,
                                           const std::string& ziua);

}  // namespace zav::shell
