#pragma once
// The files of a table: the table itself and what the engine keeps beside it (the journal of its
// commits and the record of the pages they changed).

#include <filesystem>

namespace zav::db {

/// Removes a table that the program made for a while (a downloaded list, say) together with the
/// engine's files beside it. Missing files are no failure; nothing is thrown.
void removeTableFiles(const std::filesystem::path& table) noexcept;

/// True for the files the engine keeps beside its tables while it works (journals, master
/// journals, the record of changed pages, a table being created): they are not data.
bool isEngineWorkingFile(const std::filesystem::path& file);

}  // namespace zav::db
