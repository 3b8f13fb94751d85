#pragma once
// Act codes, dossier types and the order in which acts may follow each other in a dossier. The
// tables are data: one declaration drives the checks, the act editor's choices and the tests.

#include <span>
#include <string>
#include <string_view>

#include "ActDosar.h"

namespace zav::registry {

/// An act code, the title stored with its acts and the stage a dossier reaches after it. The
/// building and demolition codes have titles that depend on the dossier type (`DenumireAct`).
struct CodAct {
  std::string_view cod;
  std::string_view denumire;  // empty: by dossier type
  std::string_view etapaDupa;
};

/// A dossier type: the codes it accepts, its request and response codes, and the message for a
/// code it does not accept.
struct TipDosar {
  std::string_view nume;
  std::span<const std::string_view> coduri;
  std::string_view cerere;
  std::string_view raspuns;  // empty: none
  std::string_view mesajCodStrain;
};

std::span<const CodAct> CoduriActe();
/// The ten dossier types, in the order they are tested.
std::span<const TipDosar> TipuriDosar();
/// The type of a TIPDOS text (trimmed, ignoring case); for an unknown text, a type that accepts
/// no code and whose request and response are those of the building group.
const TipDosar& TipDosarDupaNume(std::string_view tipDos);

/// True for one of the act codes (compared exactly).
bool EsteCodAct(std::string_view cod);

/// The stage after an act of the code; the current stage for a code outside the table.
std::string EtapaDupaAct(std::string_view cod, std::string_view etapaCurenta);

/// The title written to DENACT for an act of the code in a dossier of the type.
std::string DenumireAct(std::string_view cod, std::string_view tipDos);

/// The dossier as the succession checks read it.
struct DosarPentruReguli {
  std::string TIPDOS;
  std::string ETAPA;
  ActeDosar acte;  // increasing IDACT
};

/// The new act as the succession checks read it.
struct ActNou {
  std::string TIPACT;
  db::Date DATAACT;
  std::string NOTFAZA;  // from its field list
};

/// Refuses a code that the dossier type does not accept.
void VerificaTipAct(std::string_view tipDos, std::string_view cod);

/// The checks of a new act before numbering: the dossier must be open, and the act must be the
/// one its type's succession allows next. Throws EroareRegistru with the rule's message.
void VerificaSuccesiune(const DosarPentruReguli& dosar, const ActNou& act);

/// The checks of a new certificate or request after numbering: a certificate needs its request
/// and exists once; a request exists once.
void VerificaCerereCertificat(const DosarPentruReguli& dosar, std::string_view cod);

}  // namespace zav::registry
