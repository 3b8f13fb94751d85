#pragma once
// Which keys an act field list may hold, and how its values become the values of the columns of
// Acte.dbf.

#include <string_view>
#include <vector>

#include "CatalogColoane.h"
#include "ListaCampuriAct.h"
#include "Value.h"

namespace zav::registry {

/// The columns of Acte.dbf that a field list sets, in the table's order: every column but the
/// act's identity, numbering, regime ids, previous stage, document path and notes, which the
/// store sets itself or no save writes.
const std::vector<const Coloana*>& ColoaneActAcceptate();

/// True for a key a field list may hold: an accepted column or a regime key, compared exactly.
bool EsteCheieAcceptata(std::string_view cheie);

/// Throws EroareRegistru "Camp neacceptat: " + key for the first key the list may not hold.
void VerificaCheiAcceptate(const ListaCampuriAct& lista);

/// Throws EroareRegistru with MesajTextNestocabil (the field named `camp`) when code page 1250,
/// the tables' code page, cannot hold a character of the text.
void VerificaTextSalvabil(std::string_view camp, std::string_view text);

struct ValoareColoana {
  const Coloana* coloana;
  db::Value valoare;  // null: the column is cleared
};

/// The value of every accepted column, in the table's order: null for a missing key, a date read
/// from "dd.MM.yyyy", a text as it is. Throws EroareRegistru for a text longer than its column
/// ("Text prea lung pentru " + key + "."), a text the tables cannot hold, or a date that cannot
/// be read. Regime texts are not columns: the list's regime keys are checked for their
/// characters only.
std::vector<ValoareColoana> ValoriColoaneAct(const ListaCampuriAct& lista);

}  // namespace zav::registry
