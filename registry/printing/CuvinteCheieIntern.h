#pragma once
// What the files that build an act's keywords share.

#include <string>
#include <string_view>

#include "DateAutoritate.h"
#include "ListaCuvinteCheie.h"
#include "Query.h"

namespace zav::registry::cuvinte {

/// The act row as the keywords read it.
class RandAct {
 public:
  explicit RandAct(const db::Query& act) : act_(act) {}
  const db::Query& Query() const { return act_; }

  /// The column's text (a date as "dd.MM.yyyy"); empty when it is null or the row lacks it.
  std::string Text(std::string_view coloana) const;
  /// The column's text without blanks at its ends.
  std::string Taiat(std::string_view coloana) const;
  /// The column's text as the documents print it: the sums and the land surface with the
  /// decimal comma (CuVirgulaZecimala), any other column as Text.
  std::string Tiparit(std::string_view coloana) const;
  db::Date Data(std::string_view coloana) const;
  bool Bifat(std::string_view coloana) const { return Text(coloana) == "X"; }
  /// The column read as a whole number; `implicit` when it holds none.
  long long Intreg(std::string_view coloana, long long implicit) const;
  /// The communication mode of a control report, as text.
  std::string ComunicareControl() const;

 private:
  const db::Query& act_;
};

/// True when the dossier type is `nume`, ignoring blanks at the ends and letter case.
bool TipEste(std::string_view tipDosar, std::string_view nume);

/// LOCIMOB, SATIMOB, STRIMOB and NRIMOB joined by blanks, without blanks at the ends.
std::string AdresaImobil(const RandAct& act);

/// The control report's keywords (dossiers "Control si contraventii").
void CuvinteControl(const RandAct& act, const DateAutoritate& autoritate, ListaCuvinteCheie& v);

/// The keywords chosen by the dossier type.
void CuvinteTipDosar(const RandAct& act, std::string_view tipDosar, ListaCuvinteCheie& v);

}  // namespace zav::registry::cuvinte
