#include "IniFile.h"

#include <cerrno>
#include <chrono>

#include "Cp1250.h"
#include "FileOps.h"
#include "OsError.h"
#include "WaitingFileLock.h"

namespace zav::os {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds kLockWait{10};

}  // namespace

fs::path iniLockFile(const fs::path& file) {
  return file.parent_path() / (file.filename().string() + ".lock");
}

IniDocument loadIniFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  return IniDocument::parse(cp1250::toUtf8(readFile(file)));
}

std::string readIniString(const fs::path& file, std::string_view section, std::string_view key,
                          std::string_view fallback) {
  auto value = loadIniFile(file).value(section, key);
  return value ? *value : std::string(fallback);
}

void modifyIniFile(const fs::path& file, const std::function<void(IniDocument&)>& change) {
  WaitingFileLock lock(iniLockFile(file), kLockWait,
                       "Fisierul de setari " + file.string() +
                           " este folosit de alt program. Reincercati.");
  IniDocument document = loadIniFile(file);
  change(document);
  writeFileAtomically(file, cp1250::fromUtf8(document.text()));
}

void writeIniString(const fs::path& file, std::string_view section, std::string_view key,
                    std::string_view value) {
  modifyIniFile(file, [&](IniDocument& document) { document.setValue(section, key, value); });
}

}  // namespace zav::os
