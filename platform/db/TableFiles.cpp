#include "TableFiles.h"

#include <system_error>

#include "ChangeRecord.h"
#include "Journal.h"

namespace zav::db {

void removeTableFiles(const std::filesystem::path& table) noexcept {
  std::error_code ignored;
  std::filesystem::remove(table, ignored);
  std::filesystem::remove(journalPathFor(table), ignored);
  std::filesystem::remove(changeRecordPathFor(table), ignored);
}

}  // namespace zav::db
