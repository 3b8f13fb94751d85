#pragma once
// The dossier dialog's checks on confirmation, in their order, with the cleaning of the texts.

#include <optional>
#include <string>
#include <string_view>

#include "DateDosar.h"

namespace zav::registry {

/// The first failed check: the column of the control to point at, and the message.
struct ProblemaDosar {
  std::string_view coloana;
  std::string mesaj;
};

/// True for a personal code or, failing that, a fiscal code. Never throws: the dialog asks it at
/// every keystroke.
bool CodSolicitantValid(std::string_view cod) noexcept;

/// Runs the checks in order and stops at the first failure; last, a text the tables' code page
/// cannot hold is refused at its field (MesajTextNestocabil, naming the field by its label). The
/// applicant's texts are cleaned in place as the checks reach them (the code, the name, then the
/// others; the postal code is not cleaned). `areActe`: an edited dossier that has acts, whose
/// stored type is `tipInitial` and may not change.
std::optional<ProblemaDosar> VerificaDosar(DateDosar& dosar, bool areActe,
                                           std::string_view tipInitial);

}  // namespace zav::registry
