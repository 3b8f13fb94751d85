#include "TableCopy.h"

#include <fcntl.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DbError.h"
#include "PosixFile.h"
#include "TableReadSession.h"

namespace zav::db {

namespace {

constexpr std::size_t kCopyBlock = 1 << 20;

bool stillThere(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

/// The table's session, or null when the table is gone.
std::unique_ptr<TableReadSession> openIfThere(const std::filesystem::path& table) {
  try {
    return std::make_unique<TableReadSession>(table);
  } catch (const DbError&) {
    if (!stillThere(table)) return nullptr;  // removed after it was listed
    throw;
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

std::vector<std::filesystem::path> copyCommittedTables(std::vector<std::filesystem::path> tables,
                                                       const std::filesystem::path& targetFolder) {
  // A connection commits its tables in the order of their paths: taking the gates in the same
  // order, a save never waits for a committer that waits for it.
  std::sort(tables.begin(), tables.end());
  std::vector<std::unique_ptr<TableReadSession>> sessions;
  for (const auto& table : tables) {
    if (auto session = openIfThere(table)) sessions.push_back(std::move(session));
  }
  std::vector<std::filesystem::path> copies;
  for (const auto& session : sessions) {
    copies.push_back(targetFolder / session->table().filename());
    copyFile(*session, copies.back());
  }
  return copies;
}

}  // namespace zav::db
