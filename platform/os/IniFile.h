#pragma once
// INI settings files on disk, in code page 1250. Every call opens the file, reads or writes one
// value and closes it again, so a value written by another program or computer is seen at once.
// A write goes through a temporary file and a rename, under a lock file beside the settings file
// ("<name>.lock"), so concurrent writers never lose each other's changes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "IniDocument.h"

namespace zav::os {

/// The value of the key, or `fallback` when the file, section or key is missing.
std::string readIniString(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view fallback);

/// Writes one value; creates the file and section when missing. A character that code page 1250
/// cannot hold is refused before anything is written.
void writeIniString(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view value);

/// One value of writeIniValues.
struct IniValue {
  std::filesystem::path file;
  std::string section;
  std::string key;
  std::string value;
};

/// Writes several values, into one file or several, all or none: every file is locked, read,
/// changed and encoded before the first is written, and the files are then replaced together
/// (replaceFilesTogether). A value a file cannot hold (a line break, a character that code page
/// 1250 lacks) is refused before anything is written.
void writeIniValues(const std::vector<IniValue>& values);

/// Reads the file, lets `change` edit it and writes it back, all under the file's lock, so a
/// read-modify-write (a counter) is never interleaved with another writer's.
void modifyIniFile(const std::filesystem::path& file,
                   const std::function<void(IniDocument&)>& change);

/// The lock file beside `file` that its writers hold while they read, change and replace it.
std::filesystem::path iniLockFile(const std::filesystem::path& file);

/// The document in the file; empty when the file is missing.
IniDocument loadIniFile(const std::filesystem::path& file);

}  // namespace zav::os
