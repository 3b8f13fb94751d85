#pragma once
// The print keywords of an act: every column of its row under its own name, and the keywords
// derived from the row, its dossier, the dossier's other acts and the authority's data (aliases,
// dates and deadlines, amounts, check marks, texts chosen by the dossier type).

#include <filesystem>

#include "DateAutoritate.h"
#include "ListaCuvinteCheie.h"
#include "Query.h"

namespace zav::registry {

/// Clears `valori` and fills it with the keywords of the act row the query stands on. Reads the
/// dossier and the dossier's other acts in `dataDir`. Throws EroareRegistru "Dosarul actului nu
/// mai exista." when the dossier row is missing, and for a fine that is no amount.
void PregatesteCuvinteCheie(const std::filesystem::path& dataDir, const db::Query& act,
                            const DateAutoritate& autoritate, ListaCuvinteCheie& valori);

/// The seven lines of the authority's data that printing appends after the act's keywords; they
/// count only where the act's list has no such key.
void AdaugaAutoritateListare(const DateAutoritate& autoritate, ListaCuvinteCheie& valori);

/// The list a model is filled with: the act's keywords, then the printing's authority lines.
void CuvinteCheieListare(const std::filesystem::path& dataDir, const db::Query& act,
                         const DateAutoritate& autoritate, ListaCuvinteCheie& valori);

}  // namespace zav::registry
