#pragma once
// The files the program carries (document models, blank forms, law texts, the manual, report
// templates), compiled in as Qt resources under <radacina>/<TYPE>/<NAME> and found by type and
// name without regard to letter case.

#include <QString>
#include <filesystem>
#include <string_view>

namespace zav::registry {

/// Where the program registers its carried files.
inline constexpr std::string_view kRadacinaResurse = ":/zav4/res";

/// The resource path of the type and name, or an empty text when the program does not carry it.
QString CaleResursa(std::string_view tip, std::string_view nume,
                    std::string_view radacina = kRadacinaResurse);

/// Writes the resource's bytes to `fisier`, beside it first and then renamed over it; returns
/// true. Throws os::OsError for a resource the program does not carry or a file that cannot be
/// written.
bool ResursaInFisier(std::string_view tip, std::string_view nume,
                     const std::filesystem::path& fisier,
                     std::string_view radacina = kRadacinaResurse);

}  // namespace zav::registry
