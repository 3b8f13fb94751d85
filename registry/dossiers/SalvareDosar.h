#pragma once
// Writing a dossier row of Dosare.dbf as the dossier dialog confirmed it, under the data
// folder's write lock, and the one question the dialog asks of the acts.

#include <filesystem>

#include "DateDosar.h"
#include "ServiciiProgram.h"

namespace zav::registry {

/// Adds the dossier and returns its id. The id is chosen and the row inserted in one writing
/// operation: the greater of the dossier counter (which advances, also when the insert then
/// fails) and MAX(IDDOS) + 1, so two computers sharing the folder never give one id twice, even
/// when the counter lags behind the table. TERMEN stays empty. The change-log line follows the
/// commit; when it cannot be written, that is a warning of the services.
double AdaugaDosar(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   const DateDosar& dosar);

/// Rewrites the dossier's date, type and applicant; its stage and deadline stay as the acts set
/// them. Throws EroareRegistru "Operatia nu a modificat exact un dosar. Reincarcati lista." when
/// the dossier is gone, and the dialog's type message when the dossier has acts and the type
/// changed.
void ModificaDosar(ServiciiProgram& servicii, const std::filesystem::path& dataDir, double idDos,
                   const DateDosar& dosar);

/// Whether Acte.dbf of the folder holds an act of the dossier (false when the table is missing).
bool DosarulAreActe(const std::filesystem::path& dataDir, double idDos);

/// "Tipul dosarului nu poate fi schimbat deoarece dosarul are deja acte."
extern const char* const kTipDosarBlocat;

}  // namespace zav::registry
