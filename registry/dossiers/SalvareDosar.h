#pragma once
// Writing a dossier row of Dosare.dbf as the dossier dialog confirmed it, under the data
// folder's write lock, and the one question the dialog asks of the acts.

#include <filesystem>

#include "DateDosar.h"
#include "RandIncarcat.h"
#include "ServiciiProgram.h"

namespace zav::registry {

/// Adds the dossier and returns its id. The id is chosen and the row inserted in one writing
/// operation: the greater of the dossier counter and MAX(IDDOS) + 1, so two computers sharing the
/// folder never give one id twice, even when the counter lags behind the table. The counter moves
/// past the id only once the row is committed: a failed save takes no number. TERMEN stays empty.
/// The change-log line follows the commit; when it, or the counter, cannot be written, that is a
/// warning of the services.
double AdaugaDosar(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   const DateDosar& dosar);

/// A dossier as the dialog loaded it for editing: the row as it stood, and the dialog's entries
/// right after loading it (what the clerk was shown). An empty row: nothing was loaded.
struct DosarIncarcat {
  RandIncarcat rand;
  DateDosar afisat;
};

/// Writes the dossier's date, type and applicant as the dialog confirmed them (`dosar`); its stage
/// and deadline stay as the acts set them. Of a dossier the dialog loaded (`incarcat`), only the
/// columns whose entry differs from what the dialog showed at loading are written: the others
/// keep their stored bytes, and a change another computer made to them meanwhile stays. With
/// nothing loaded every column is written. Returns false, writing no row and no change-log line,
/// when there is nothing to write. Throws EroareRegistru "Dosarul selectat nu mai exista." when
/// the dossier is gone, the dialog's type message when the dossier has acts and the type changed,
/// and EroareRandModificat when a column it writes is no longer what the dialog loaded.
bool ModificaDosar(ServiciiProgram& servicii, const std::filesystem::path& dataDir, double idDos,
                   const DateDosar& dosar, const DosarIncarcat& incarcat);

/// Whether Acte.dbf of the folder holds an act of the dossier (false when the table is missing).
bool DosarulAreActe(const std::filesystem::path& dataDir, double idDos);

/// "Tipul dosarului nu poate fi schimbat deoarece dosarul are deja acte."
extern const char* const kTipDosarBlocat;

}  // namespace zav::registry
