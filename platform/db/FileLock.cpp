#include "FileLock.h"

#include <fcntl.h>

#include "DbError.h"

namespace zav::db {

namespace {

// The byte locked for a table's writer: past any table the format can describe.
constexpr off_t kTableLockOffset = off_t{1} << 62;

}  // namespace

ExclusiveLockFile::ExclusiveLockFile(const std::filesystem::path& path)
    : path_(path), file_(FileHandle::open(path, O_RDWR | O_CREAT, "pentru blocare")) {
  if (!tryLockExclusive(file_.get(), 0, 0)) {
    throw DbError("Fisierul de blocare \"" + path.string() + "\" este folosit de alta operatie.");
  }
}

TableWriteLock::TableWriteLock(const std::filesystem::path& table)
    : table_(table), file_(FileHandle::open(table, O_RDWR, "pentru scriere")) {
  if (!tryLockExclusive(file_.get(), kTableLockOffset, 1)) {
    throw DbError("Tabelul \"" + table.filename().string() +
                  "\" este folosit de alta operatie de scriere. Reincercati.");
  }
}

TableWriteLock::~TableWriteLock() {
  if (file_.valid()) unlock(file_.get(), kTableLockOffset, 1);
}

}  // namespace zav::db
