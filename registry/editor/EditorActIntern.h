#pragma once
// What the act editor's files share and nobody else needs: the dossier types and code groups they
// test, and reading a control's value back from an act row.

#include <initializer_list>
#include <string>
#include <string_view>

#include "Query.h"
#include "StareEditorAct.h"
#include "TextRegistru.h"

namespace zav::registry::editor {

inline constexpr std::string_view kTipAmplasare = "Aviz de amplasare";
inline constexpr std::string_view kTipPrimar = "Avizul primarului";
inline constexpr std::string_view kTipControl = "Control si contraventii";
inline constexpr std::string_view kTipNotificare = "Lucrari prin notificare";
inline constexpr std::string_view kTipRegularizare = "Regularizare";
inline constexpr std::string_view kTipDesfiintare = "Desfiintare";
inline constexpr std::string_view kTipConstruireDesfiintare = "Construire si desfiintare";

inline bool Intre(std::string_view cod, std::initializer_list<std::string_view> coduri) {
  for (auto c : coduri) {
    if (c == cod) return true;
  }
  return false;
}

/// The issued acts: they answer a request, whose number and date they show read-only.
inline bool CodEmis(std::string_view cod) {
  return Intre(cod, {"F_CU_05", "F_CU_06", "F_CU_07_0", "F_A_04", "F_AR_02", "F_06", "F_A_06"});
}

/// The construction dossier types.
inline bool TipConstructie(std::string_view tipDos) {
  return EgalFaraCaz(tipDos, "Construire") || EgalFaraCaz(tipDos, kTipDesfiintare) ||
         EgalFaraCaz(tipDos, kTipConstruireDesfiintare);
}

/// The text of a column of the row; empty when the row has no such column or it is null.
std::string TextColoana(const db::Query& rand, std::string_view coloana);

/// Puts the row's value of the control's column back into the control, as the inverse of the
/// control's encoding. Regime texts are not read here. `azi` is the date an empty date shows.
void IncarcaControl(ValoareControl& valoare, const DescriereControl& control,
                    const db::Query& rand, db::Date azi);

/// The entry equal to the text, else the first one equal ignoring letter case, diacritics and
/// surrounding blanks, as counties are compared; -1 for none.
int IndexAlegere(const ValoareControl& valoare, std::string_view text);

/// Puts a list's stored text back: the entry it names is chosen (IndexAlegere), or, when the list
/// has none, the text joins the entries and is chosen; either way an unchanged save keeps the text
/// as it was stored. An empty text chooses nothing.
void AlegeValoareStocata(ValoareControl& valoare, const std::string& stocat);

}  // namespace zav::registry::editor
