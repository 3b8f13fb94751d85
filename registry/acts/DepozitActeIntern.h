#pragma once
// What the act store's files share and nobody else needs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DepozitActe.h"
#include "ListaCampuriActColoane.h"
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

/// What an edit sets, before it is compared with the act.
struct ValoriModificare {
  std::vector<ValoareColoana> coloane;  // the field list's columns, in the table's order
  std::string numar;                    // trimmed
  db::Date dataAct;
  std::array<std::string, 4> texteRegim;  // JURIDIC, ECONOM, TEHNIC, RETELE; empty for none
  bool StergeDocx = false;
  std::vector<std::string> coloaneVechi;  // the legacy regime columns the table still has
};

/// What an edit writes: the assignments of its UPDATE in statement order (a column and ":NAME"
/// or "NULL"), and which of its parts changed.
struct ScriereModificare {
  std::vector<std::pair<std::string, std::string>> atribuiri;
  std::array<bool, 4> regimuriNoi{};  // the regime's text changed: it is written under a new id
  bool numarScris = false;            // NRACT is written
  bool dataScrisa = false;            // DATAACT is written
};

/// Decides, column by column, what an edit writes over the stored act (the query's row): what
/// differs from the act as loaded (`incarcat`; without it, as stored), and the columns derived
/// from what is written. Throws EroareRandModificat when a column it writes is no longer what was
/// loaded.
ScriereModificare CeScrieModificarea(TDBFOperatie& operatie, const db::Query& stocat,
                                     const ValoriModificare& noi,
                                     const std::optional<ActIncarcat>& incarcat);

/// Throws EroareRegistru with the rule's message when the row the edit stores (what it writes,
/// over the act as it is stored now) breaks a rule that ties the act's columns, while the edit's
/// own values (`campuri`) keep it: a change another computer saved since the loading, kept where
/// the edit left the column as loaded, and the edit's own change break it together.
void VerificaReguliRandImbinat(std::string_view tipAct, std::string_view tipDos,
                               const ListaCampuriAct& campuri, const ScriereModificare& scriere,
                               const db::Query& stocat);

}  // namespace zav::registry::depozit
