#pragma once
// The document models of the acts: Model<code>.docx in the data folder, which the operator may
// edit, and the program's own copy of each, written out when the folder has none.

#include <filesystem>
#include <span>
#include <string_view>

namespace zav::registry {

/// The act codes whose acts can be printed.
std::span<const std::string_view> CoduriListabile();
bool EsteCodListabil(std::string_view cod);

/// <dataDir>/Model<code>.docx.
std::filesystem::path CaleModel(const std::filesystem::path& dataDir, std::string_view cod);

/// Writes the program's model of the code to `fisier`, replacing what is there. Throws OsError
/// when the program carries no model of the code or the file cannot be written.
void ScrieModelInitial(std::string_view cod, const std::filesystem::path& fisier);

/// The model of the code in the data folder, written from the program's copy when missing.
std::filesystem::path ModelInFolder(const std::filesystem::path& dataDir, std::string_view cod);

}  // namespace zav::registry
