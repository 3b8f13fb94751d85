#pragma once
// Files of any kind attached to a dossier by their path (scans, drawings, correspondence): the
// links are rows of DosLink.dbf, the path split over CALE and CALE2.

#include <filesystem>
#include <string>
#include <string_view>

#include "Query.h"
#include "ServiciiProgram.h"

namespace zav::registry {

/// The longest path a link holds (two columns of 254 characters).
constexpr std::size_t kLungimeMaximaCaleLink = 508;

/// The full path of the link row the query stands on: CALE, and when CALE2 is not empty, CALE
/// padded with blanks to 254 characters followed by CALE2.
std::string CaleLink(const db::Query& link);

/// The form in which two link paths compare: equal keys mean the same path, ignoring letter case.
std::string CheieCaleLink(std::string_view cale);

/// Links the file to the dossier and returns true; false when the dossier already links that path
/// (ignoring letter case), and nothing is written. The path is stored in its full form. Throws
/// EroareRegistru for a path longer than 508 characters or one the tables cannot hold, a file
/// that does not exist, or a dossier that is gone.
bool AdaugaLink(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                const std::string& cale, double idDosar);

/// Removes the dossier's links whose path equals `cale` ignoring letter case (the path is taken as
/// given). The file itself stays on disk.
void StergeLink(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                const std::string& cale, double idDosar);

}  // namespace zav::registry
