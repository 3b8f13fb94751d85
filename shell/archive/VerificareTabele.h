#pragma once
// The check of a restored folder's tables before they replace the data: each is opened with the
// database engine as the program opens it at start.

#include <filesystem>

namespace zav::shell {

/// Opens every table of `folder` with the database engine and reads all its rows: a table the
/// engine refuses (its header, counts or lengths do not agree with its file, a torn write with no
/// journal, a memo file missing, ...) would stop the program's start. Throws EroareArhiva naming
/// the first such table and the engine's reason.
void VerificaTabele(const std::filesystem::path& folder);

}  // namespace zav::shell
