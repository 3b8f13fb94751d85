#pragma once
// The dossier list's rules: which stages are final, which dossiers are overdue, which rows the
// search shows, and when a new act may not be added to a dossier.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Query.h"

namespace zav::registry {

/// A final stage: the dossier gets no new acts from the list and is never overdue. Stages and
/// types compare trimmed and ignoring letter case; a "Control si contraventii" dossier is also
/// final at "Masuri in curs".
bool EtapaFinala(std::string_view tipDos, std::string_view etapa);

/// Overdue: not in a final stage, with a deadline before `azi` (a deadline of today is not
/// overdue; no deadline is never overdue).
bool DosarDepasit(std::string_view tipDos, std::string_view etapa, const db::Date& termen,
                  const db::Date& azi);

/// The rows of Dosare.dbf the list shows: with a search text (trimmed), those whose NUMESOL
/// begins with it, ignoring letter case (the text is taken literally, quotes and stars too) and
/// comparing the letters as the table keeps them (a cedilla letter finds its comma-below twin);
/// with `doarActive`, only those whose ETAPA is neither "Dosar inchis" nor "Finalizat". An empty
/// function when every row shows.
db::Query::Filter FiltruDosare(std::string_view cautare, bool doarActive);

/// Why the list refuses to start a new act in a dossier: the text and the kind of its message.
struct RefuzActNou {
  std::string mesaj;
  std::uint8_t tip;
};

/// The refusal for a dossier of an unknown type or in a closing stage, or nothing.
std::optional<RefuzActNou> RefuzaActNou(std::string_view tipDos, std::string_view etapa);

}  // namespace zav::registry
