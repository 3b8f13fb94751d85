/*
 * Removes a table's files, and recognises the files the engine keeps beside its tables, by suffix
 * or through the journal module's own test.
 */
#include "TableFiles.h"

#include <string>
#include <system_error>

#include "ChangeRecord.h"
#include "Journal.h"

namespace zav::db {

void removeTableFiles(const std::filesystem::path& table) noexcept {
  // All three removals report into the same discarded code, so a missing table or journal does not
  // stop the next removal.
  std::error_code ignored;
  std::filesystem::remove(table, ignored);
  std::filesystem::remove(journalPathFor(table), ignored);
  std::filesystem::remove(changeRecordPathFor(table), ignored);
}

bool isEngineWorkingFile(const std::filesystem::path& file) {
  // Only the file name is tested, never the folder, so a folder ending in one of these suffixes
  // does not count.
  const std::string name = file.filename().string();
  return name.ends_with("-journal") || name.ends_with("-changes") || name.ends_with(".nou") ||
         isMasterJournal(file);
}

}  // namespace zav::db
