#pragma once
// The files the program carries as Qt resources, found by a resource type and name as the
// program's menus and start-up name them, without regard to letter case.

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace zav::shell {

/// Registers the program's resources; call once before the first lookup (main and tests).
void IncarcaResurse();

/// The Qt path of the resource, or an empty text when the program does not carry it.
QString CaleResursa(std::string_view tip, std::string_view nume);

/// Writes the resource's bytes to `fisier` (beside it first, then renamed over it). Throws
/// os::OsError for a missing resource or a file that cannot be written.
void ResursaInFisier(std::string_view tip, std::string_view nume,
                     const std::filesystem::path& fisier);

}  // namespace zav::shell
