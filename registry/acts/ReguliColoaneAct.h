#pragma once
// The rules that tie columns of an act row together, each declared once: the acts it holds for,
// what breaks it and the message a save that breaks it is refused with. The act editor checks
// each one on the act it is about to save, at its place among its checks; the act store checks
// them again on the row an edit stores once it is merged with what another computer saved since
// the act was loaded, where each computer's own act kept them and the two together may not.
// Beside them, the pairs of columns that hold one choice: an edit changes such a pair as one box.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ListaCampuriAct.h"

namespace zav::registry {

/// An act's values as the rules read them: each column's value as text, empty for none.
class ValoriAct {
 public:
  virtual ~ValoriAct() = default;
  virtual std::string Text(std::string_view coloana) const = 0;

  /// Empty after trimming.
  bool Gol(std::string_view coloana) const;
  /// A flag that is set ("X").
  bool Bifat(std::string_view coloana) const;
  /// The value without the blanks around it is `valoare`, ignoring letter case.
  bool Este(std::string_view coloana, std::string_view valoare) const;
};

/// The values of a field list: a save's request, or the act the editor is about to save.
class ValoriLista : public ValoriAct {
 public:
  explicit ValoriLista(const ListaCampuriAct& lista) : lista_(lista) {}
  std::string Text(std::string_view coloana) const override { return lista_.Valoare(coloana); }

 private:
  const ListaCampuriAct& lista_;
};

enum class RegulaAct {
  EmailComunicareDigitala,
  MotivareImposibilitate,
  CnpContravenient,
  CuiContravenient,
  TemeiLegal,
  AmendaArt570,
  AmendaSauAvertismentArt144,
  DataComunicariiPv,
  FinalizatDupaComunicare,
  AnexeCadastrale,
  EmitentAutorizatie,
  ConditiiAvizFavorabil,
  MotivareAvizNefavorabil,
};

struct RegulaColoaneAct {
  RegulaAct regula;
  std::string_view mesaj;
  /// Whether the rule holds for an act of the code in a dossier of the type.
  bool (*seAplica)(std::string_view tipAct, std::string_view tipDos);
  bool (*incalcata)(const ValoriAct& act);

  /// The act of the code, in a dossier of the type, with these values breaks the rule.
  bool IncalcataDe(std::string_view tipAct, std::string_view tipDos, const ValoriAct& act) const {
    return seAplica(tipAct, tipDos) && incalcata(act);
  }
};

/// Every rule, in the order the editor checks them.
std::span<const RegulaColoaneAct> ReguliColoaneAct();
const RegulaColoaneAct& Regula(RegulaAct regula);

/// The pairs of columns that hold one choice between them: the property is land or buildings,
/// the applicant the holder of the property or the holder's proxy. An edit that changes one
/// column of a pair while another computer changed the other one is refused as a column both
/// changed, for the two together would be a choice neither computer made.
std::span<const std::array<std::string_view, 2>> ColoaneUneiAlegeri();

}  // namespace zav::registry
