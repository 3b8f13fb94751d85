#pragma once
// What the act store's files share and nobody else needs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Query.h"
#include "TDBFOperatie.h"
#include "TStareStergereFisiere.h"

namespace zav::registry::depozit {

/// An id as messages and log lines write it: a whole number.
std::string TextId(double id);

/// The full quoted path of a table of the folder, as the lookups name it.
std::string TabelCuCale(const std::filesystem::path& dataDir, std::string_view fisier);

/// Moves the year's proposed next number after the saved number: n + 1 for a numeric number n,
/// and a first row ("1") for a year without one when the number is not numeric.
void ActualizeazaNumerotare(TDBFOperatie& operatie, int an, std::string_view numar);

/// Stages the act's document (the act row the query stands on) for deletion, found by its file
/// name in the data folder.
void PregatesteStergereDocument(TStareStergereFisiere& stare, const std::filesystem::path& dataDir,
                                const db::Query& act);

/// The four regime ids of the act row, in the order JURIDIC, ECONOM, TEHNIC, RETELE.
std::array<double, 4> IdRegimuri(const db::Query& act);

/// Deletes the texts of the ids (0 and repeats ignored) that no act refers to any more.
void StergeRegimuriNefolosite(TDBFOperatie& operatie, const std::array<double, 4>& idRegimuri);

}  // namespace zav::registry::depozit
