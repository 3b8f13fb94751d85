#pragma once
// Creating the registry's tables and bringing older data folders up to date.

#include <filesystem>

#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace zav::registry {

/// Prepares one data folder: creates the missing act, number and regime tables, adds the columns
/// that older versions lacked (after a ".bak" copy of each table it changes), migrates legacy
/// act rows and refreshes the stages. Returns at once when the same folder was prepared last in
/// this run and its four tables still exist. Log lines go through `servicii`.
void PregatesteBazaDate(ServiciiProgram& servicii, const std::filesystem::path& dataDir);

/// Forgets the folder prepared last, so the next PregatesteBazaDate prepares again.
void UitaBazaPregatita();

/// CREATE TABLE "Acte.dbf" with all its columns, through the operation.
void CreeazaActe(TDBFOperatie& operatie);

/// Prepares DosLink.dbf: creates it when missing, adds IDLINK to an old table and numbers the
/// rows that have no id.
void PregatesteDosLink(const std::filesystem::path& dataDir);

/// Copies a table to "<file>.inainte_actualizare_<stamp>.bak" beside it, never over an existing
/// file. Throws EroareRegistru with the system's error when the copy fails.
std::filesystem::path CopieInainteDeActualizare(const std::filesystem::path& tabel,
                                                const MomentLocal& moment);

}  // namespace zav::registry
