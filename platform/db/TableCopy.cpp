#include "TableCopy.h"

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DbError.h"
#include "Journal.h"
#include "PosixFile.h"
#include "TableReadSession.h"

namespace zav::db {

namespace {

constexpr std::size_t kCopyBlock = 1 << 20;

bool stillThere(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

/// The table's session; null when the table is gone, or torn for good (then added to `torn`).
std::unique_ptr<TableReadSession> openIfThere(const std::filesystem::path& table,
                                              std::vector<std::filesystem::path>& torn) {
  try {
    return std::make_unique<TableReadSession>(table);
  } catch (const DbError&) {
    if (!stillThere(table)) return nullptr;  // removed after it was listed
    if (!isTornForGood(table)) throw;
    torn.push_back(table);
    return nullptr;
  }
}

void copyFile(const TableReadSession& session, const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  FileHandle out = FileHandle::open(target, O_WRONLY | O_CREAT | O_TRUNC, "pentru scriere");
  std::string block(kCopyBlock, '\0');
  off_t offset = 0;
  for (;;) {
    const std::size_t n = readInto(session.fd(), offset, block.data(), block.size());
    if (n == 0) break;
    writeAt(out.get(), offset, block.data(), n, name);
    offset += static_cast<off_t>(n);
  }
}

}  // namespace

bool isTornForGood(const std::filesystem::path& table) {
  FileHandle file;
  TableFileState state;
  try {
    file = FileHandle::open(table, O_RDONLY, "pentru citire");
    state = readTableFileState(file.get(), table);
    if (!state.incomplete || journalStatus(table) == JournalStatus::Hot) return false;
  } catch (const DbError&) {
    return false;  // unreadable for another reason
  }
  try {
    refuseIfIncomplete(file.get(), state, table);
  } catch (const DbError&) {
    return true;
  }
  return false;  // the flag's byte of a file that is no table
}

CommittedTableCopies copyCommittedTables(std::vector<std::filesystem::path> tables,
                                         const std::filesystem::path& targetFolder) {
  // A connection commits its tables in the order of their paths: taking the gates in the same
  // order, a save never waits for a committer that waits for it.
  std::sort(tables.begin(), tables.end());
  CommittedTableCopies result;
  std::vector<std::unique_ptr<TableReadSession>> sessions;
  for (const auto& table : tables) {
    if (auto session = openIfThere(table, result.torn)) sessions.push_back(std::move(session));
  }
  for (const auto& session : sessions) {
    result.copies.push_back(targetFolder / session->table().filename());
    copyFile(*session, result.copies.back());
  }
  return result;
}

}  // namespace zav::db
