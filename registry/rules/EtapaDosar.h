#pragma once
// A dossier's stage (ETAPA) and deadline (TERMEN), computed from its acts.

#include <string>
#include <string_view>

#include "ActDosar.h"

namespace zav::registry {

struct EtapaSiTermen {
  std::string ETAPA;
  db::Date TERMEN;  // invalid: no deadline
};

/// The stage and deadline of a dossier of the type, whose stage is now `etapaCurenta`, from its
/// acts in increasing IDACT. A deadline counted from a date that is not set is not set either.
EtapaSiTermen CalculeazaEtapaDosar(std::string_view tipDos, std::string_view etapaCurenta,
                                   const ActeDosar& acte);

}  // namespace zav::registry
