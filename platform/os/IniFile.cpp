/*
 * Reads and writes INI settings stored in code page 1250. A read decodes and parses the whole file
 * each time and takes no lock; since writes replace the file by rename, it sees either the old or
 * the new contents. A write locks the file's ".lock" sibling, reloads the file, changes it,
 * encodes it and replaces it. writeIniString goes through modifyIniFile, while writeIniValues
 * groups values by file, takes every lock in one fixed order and hands all new contents to
 * replaceFilesTogether at once.
 */
#include "IniFile.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <memory>

#include "Cp1250.h"
#include "FileOps.h"
#include "OsError.h"
#include "WaitingFileLock.h"

namespace zav::os {

namespace fs = std::filesystem;

namespace {

// How long a writer waits for another holder of the lock before failing with the busy message.
constexpr std::chrono::seconds kLockWait{10};

/// The name under which two paths of one file compare equal.
fs::path identity(const fs::path& file) {
  // weakly_canonical resolves links and "..", so "a/../s.ini" and "s.ini" fall together; when it
  // fails, the absolute normalised path is used, which leaves links unresolved.
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(file, ec);
  return ec ? fs::absolute(file, ec).lexically_normal() : canonical;
}

std::string busyMessage(const fs::path& file) {
  return "Fisierul de setari " + file.string() + " este folosit de alt program. Reincercati.";
}

/// A settings file whose folder is gone or may not be written: waiting would not help.
std::string unreachableMessage(const fs::path& file) {
  return "Fisierul de setari " + file.string() + " nu poate fi scris.";
}

}  // namespace

fs::path iniLockFile(const fs::path& file) {
  // For "c/app.ini" this gives "c/app.ini.lock", in the same folder as the file.
  return file.parent_path() / (file.filename().string() + ".lock");
}

IniDocument loadIniFile(const fs::path& file) {
  std::error_code ec;
  // A missing file, or one whose existence cannot be checked, reads as an empty document, so a
  // write creates it.
  if (!fs::exists(file, ec)) return {};
  // Decoding here and encoding in the writers means IniDocument only ever sees UTF-8.
  return IniDocument::parse(cp1250::toUtf8(readFile(file)));
}

std::string readIniString(const fs::path& file, std::string_view section, std::string_view key,
                          std::string_view fallback) {
  auto value = loadIniFile(file).value(section, key);
  return value ? *value : std::string(fallback);
}

void modifyIniFile(const fs::path& file, const std::function<void(IniDocument&)>& change) {
  // The lock is held from before the read until after the replace, so no other writer can read the
  // old contents in between and overwrite this change.
  WaitingFileLock lock(iniLockFile(file), kLockWait, busyMessage(file), unreachableMessage(file));
  IniDocument document = loadIniFile(file);
  change(document);
  // When change throws, nothing is written and the lock is released as the stack unwinds.
  writeFileAtomically(file, cp1250::fromUtf8(document.text()));
}

void writeIniString(const fs::path& file, std::string_view section, std::string_view key,
                    std::string_view value) {
  modifyIniFile(file, [&](IniDocument& document) { document.setValue(section, key, value); });
}

void writeIniValues(const std::vector<IniValue>& values) {
  // Values are grouped by file identity, keeping their given order within each file, so a later
  // value for the same key overwrites an earlier one.
  struct FileChange {
    fs::path identity;
    fs::path file;
    std::vector<const IniValue*> values;
  };
  std::vector<FileChange> changes;
  for (const IniValue& value : values) {
    const fs::path same = identity(value.file);
    auto found = std::find_if(changes.begin(), changes.end(),
                              [&](const FileChange& change) { return change.identity == same; });
    if (found == changes.end()) found = changes.insert(changes.end(), {same, value.file, {}});
    found->values.push_back(&value);
  }
  // Always in the same order, so that two programs writing the same files never wait on each other.
  std::sort(changes.begin(), changes.end(),
            [](const FileChange& a, const FileChange& b) { return a.identity < b.identity; });
  // Locks are kept on the heap because WaitingFileLock can be neither copied nor moved; all stay
  // held until replaceFilesTogether returns or throws.
  std::vector<std::unique_ptr<WaitingFileLock>> locks;
  std::vector<FileReplacement> replacements;
  for (const FileChange& change : changes) {
    locks.push_back(std::make_unique<WaitingFileLock>(iniLockFile(change.file), kLockWait,
                                                      busyMessage(change.file),
                                                      unreachableMessage(change.file)));
    IniDocument document = loadIniFile(change.file);
    // A value that setValue refuses throws here, before any file is replaced.
    for (const IniValue* value : change.values) document.setValue(value->section, value->key, value->value);
    replacements.push_back({change.file, cp1250::fromUtf8(document.text())});
  }
  // Files are replaced only once every one of them is locked, read, changed and encoded.
  replaceFilesTogether(replacements);
}

}  // namespace zav::os
