#pragma once
// The four long regime texts of an act (legal, economic, technical, utility networks), stored in
// Regimuri.dbf as numbered lines under an id; the act row holds only the ids.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Query.h"
#include "TDBFOperatie.h"

namespace zav::registry {

/// The largest regime text id.
constexpr double kIdRegimMaxim = 9999999999.0;

/// Creates Regimuri.dbf in the folder when its file is missing.
void CreeazaRegimuri(const std::filesystem::path& dataDir);

/// MAX(IDREG) + 1; 1 for an empty table.
double UrmatorulIdRegim(TDBFOperatie& operatie);

/// Writes the text under the id, as encoded chunks of at most 99 characters each followed by
/// "#". An empty text writes no row.
void ScrieRegim(TDBFOperatie& operatie, std::string_view text, double id);

/// Encodes a text into the chunks ScrieRegim stores (each without its "#").
std::vector<std::string> CodificaTextRegim(std::string_view text);

/// Decodes one stored line (a chunk followed by "#").
std::string DecodeazaTextRegim(std::string_view linie);

/// The whole text of an id; empty for an id of 0 or less.
std::string CitesteRegim(TDBFOperatie& operatie, double id);

/// One stored line of a regime text: its number and its encoded content.
struct LinieRegim {
  double numar;
  std::string continut;
};
using LiniiRegim = std::vector<LinieRegim>;

/// The stored lines of the ids, by id and in the order of their numbers, read in one pass over
/// the table (for a few ids, of their rows only). An id without rows is missing from the result.
std::map<double, LiniiRegim> CitesteLiniiRegimuri(TDBFOperatie& operatie,
                                                  const std::set<double>& iduri);

/// The whole text of an id's stored lines; throws EroareRegistru when it has none, or when its
/// numbers are not 1, 2, 3 ... (a line missing or repeated).
std::string TextDinLinii(double id, const LiniiRegim& linii);

/// The id column of a regime name (ignoring case): JURIDIC -> IDJURIDIC, ...
std::string CampIdRegim(std::string_view regim);

/// The text of a regime of the act row the query stands on: through its id column when the row
/// has one above 0, else from the legacy text columns.
std::string CitesteTextRegim(TDBFOperatie& operatie, const db::Query& act, std::string_view regim);

/// The legacy text of a regime of the act row: the columns name1..name8 that the row has, up to
/// the last non-empty one, each but the last padded with blanks to 254 characters.
std::string TextRegimVechi(const db::Query& act, std::string_view regim);

/// Deletes the text of the id when no act refers to it.
void StergeRegimNefolosit(TDBFOperatie& operatie, double id);

}  // namespace zav::registry
