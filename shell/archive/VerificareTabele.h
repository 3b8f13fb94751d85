#pragma once
// The check of a restored folder's tables before they replace the data: the registry's own tables
// are there, and each table opens with the database engine as the program opens it at start.

#include <filesystem>

namespace zav::shell {

/// Refuses a restored folder that lacks a table the registry cannot work without: Dosare.dbf and
/// Acte.dbf, which hold the registry (the start would put empty ones in their place), and, for a
/// folder other than the program's own data folder (a server folder), Log.dbf and DosLink.dbf,
/// which the start of a server folder needs and does not make. The start of the program's own
/// folder makes every other table that is missing. Names are compared without regard to case.
/// Throws EroareArhiva naming the missing tables.
void VerificaTabeleIndispensabile(const std::filesystem::path& folder, bool folderulProgramului);

/// Opens every table of `folder` with the database engine and reads all its rows: a table the
/// engine refuses (its header, counts or lengths do not agree with its file, a torn write with no
/// journal, a memo file missing, ...) would stop the program's start. Throws EroareArhiva naming
/// the first such table and the engine's reason.
void VerificaTabele(const std::filesystem::path& folder);

}  // namespace zav::shell
