#pragma once
// The stage and deadline of dossiers, recomputed from their acts in the tables.

#include <map>
#include <string_view>

#include "ActDosar.h"
#include "TDBFOperatie.h"

namespace zav::registry {

/// The acts of one dossier, in increasing IDACT.
ActeDosar CitesteActeDosar(TDBFOperatie& operatie, double idDos);

/// The acts of every dossier, by IDDOS, each in increasing IDACT; one pass over the table.
std::map<double, ActeDosar> CitesteActeleDosarelor(TDBFOperatie& operatie);

/// Writes the dossier's new ETAPA and TERMEN, computed from its acts, with `etapaCurenta` as the
/// stage to fall back on. Runs inside the caller's transaction. Throws when the update does not
/// change exactly one row.
void RecalculeazaEtapaDosar(TDBFOperatie& operatie, std::string_view etapaCurenta, double idDos);

/// The same from acts already read; writes only when the stage or deadline differs from
/// `etapaCurenta` / `termenCurent`, and returns whether it wrote.
bool ActualizeazaEtapaDosar(TDBFOperatie& operatie, std::string_view tipDos,
                            std::string_view etapaCurenta, db::Date termenCurent, double idDos,
                            const ActeDosar& acte);

}  // namespace zav::registry
