#include "Connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfFormat.h"
#include "FileLock.h"
#include "FolderMoveMark.h"
#include "Journal.h"
#include "PosixFile.h"
#include "TableCache.h"
#include "TablePath.h"

namespace zav::db {

namespace {

/// A table this connection writes or has locked.
struct WrittenTable {
  WrittenTable() = default;
  WrittenTable(const WrittenTable&) = delete;
  WrittenTable& operator=(const WrittenTable&) = delete;
  ~WrittenTable() { dropTable(); }

  /// Lets go of the table; results that still hold it read only what they read meanwhile.
  void dropTable() {
    if (table) table->setSource(-1);
    table.reset();
  }

  std::unique_ptr<TableWriteLock> lock;
  std::shared_ptr<DbfFile> table;  // taken under the lock; kept while the lock is held
  bool heldByLockTable = false;    // lockTable: kept beyond the transaction
  bool inTransaction = false;      // written (or about to be) in the current transaction
  bool recovered = false;          // a journal left by a dead writer was looked for since the
                                   // lock or the last failed commit
};

std::string displayName(const std::filesystem::path& path) { return path.filename().string(); }

}  // namespace

struct Connection::Impl {
  std::filesystem::path folder;
  bool inTransaction = false;
  std::map<std::filesystem::path, WrittenTable> tables;
  /// Per open statement inside a transaction: each loaded table's position in its change log.
  std::vector<std::map<const DbfFile*, std::size_t>> savepoints;

  WrittenTable& lockedEntry(const std::filesystem::path& path) {
    auto& entry = tables[path];
    if (!entry.lock) {
      try {
        entry.lock = std::make_unique<TableWriteLock>(path);
        recoverHotJournalLocked(path, entry.lock->fd());
        entry.recovered = true;
      } catch (...) {
        tables.erase(path);
        throw;
      }
    }
    return entry;
  }

  DbfFile& loadedTable(WrittenTable& entry, const std::filesystem::path& path) {
    if (!entry.table) {
      // A commit of this connection that failed and could not put the table back left its
      // journal: the table is put back before it is read again.
      if (!entry.recovered) recoverHotJournalLocked(path, entry.lock->fd());
      entry.recovered = true;
      entry.table = loadTableForWriting(path, entry.lock->fd());
    }
    return *entry.table;
  }

  /// Ends the transaction: tables not kept by lockTable let go of their lock.
  void endTransaction() {
    inTransaction = false;
    savepoints.clear();
    for (auto it = tables.begin(); it != tables.end();) {
      it->second.inTransaction = false;
      if (!it->second.heldByLockTable) {
        it = tables.erase(it);
      } else {
        ++it;
      }
    }
  }

  void requireExisting(const std::filesystem::path& path) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      throw DbError("Tabelul \"" + path.string() + "\" nu exista.");
    }
  }
};

Connection::Connection(std::filesystem::path folder) : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
}

Connection::~Connection() {
  if (impl_->inTransaction) {
    try {
      rollback();
    } catch (const DbError&) {
      // The tables are untouched on disk until a commit, so dropping the changes is the rollback.
    }
  }
}

const std::filesystem::path& Connection::folder() const { return impl_->folder; }

std::filesystem::path Connection::resolveTable(std::string_view name) const {
  return resolveTablePath(impl_->folder, name);
}

bool Connection::tableExists(std::string_view name) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(resolveTable(name), ec);
}

std::shared_ptr<const DbfTable> Connection::readTable(std::string_view name) {
  auto path = resolveTable(name);
  auto found = impl_->tables.find(path);
  if (found != impl_->tables.end()) {
    impl_->loadedTable(found->second, path);
    return found->second.table;
  }
  impl_->requireExisting(path);
  return loadTableForReading(path);
}

TableView Connection::viewTable(std::string_view name) {
  auto path = resolveTable(name);
  auto found = impl_->tables.find(path);
  if (found != impl_->tables.end()) {
    impl_->loadedTable(found->second, path);
    return TableView(found->second.table);
  }
  impl_->requireExisting(path);
  return viewTableForReading(path);
}

DbfTable& Connection::writeTable(std::string_view name) {
  if (!impl_->inTransaction) {
    throw DbError("Scrierea in tabel se face numai intr-o tranzactie.");
  }
  auto path = resolveTable(name);
  impl_->requireExisting(path);
  auto& entry = impl_->lockedEntry(path);
  entry.inTransaction = true;
  return impl_->loadedTable(entry, path);
}

void Connection::createTable(std::string_view name, const std::vector<FieldDef>& fields) {
  auto path = resolveTable(name);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    throw DbError("Tabelul \"" + displayName(path) + "\" exista deja.");
  }
  // A table missing because it was moved aside must not be made anew in its place.
  refuseWhileFilesMove(path.parent_path());
  std::string bytes = dbf::buildEmptyTable(7, fields);
  auto temporary = path;
  temporary += ".nou";
  {
    FileHandle file = openRegularFile(temporary, O_WRONLY | O_CREAT | O_TRUNC);  // never through a link
    if (!file.valid()) {
      throw DbError("Fisierul \"" + temporary.string() + "\" nu poate fi deschis pentru scriere: " +
                    systemReason(errno) + ".");
    }
    writeAt(file.get(), 0, bytes.data(), bytes.size(), displayName(temporary));
    syncFile(file.get(), displayName(temporary));
  }
  // link() never replaces a file: a table created meanwhile by someone else is left alone.
  int linked = ::link(temporary.c_str(), path.c_str());
  int error = errno;
  ::unlink(temporary.c_str());
  if (linked != 0) {
    throw DbError("Tabelul \"" + displayName(path) + "\" nu poate fi creat: " + systemReason(error) + ".");
  }
  syncFolder(path.parent_path());
}

void Connection::addColumn(std::string_view name, const FieldDef& field) {
  StatementScope scope(*this);
  auto& table = static_cast<DbfFile&>(writeTable(name));
  table.takeWholeFile();
  table.replaceAll(table.withAddedField(field));
  scope.commit();
}

void Connection::pack(std::string_view name) {
  StatementScope scope(*this);
  auto& table = static_cast<DbfFile&>(writeTable(name));
  table.takeWholeFile();
  table.replaceAll(table.withoutDeletedRows());
  scope.commit();
}

void Connection::startTransaction() {
  if (impl_->inTransaction) throw DbError("O tranzactie este deja deschisa.");
  impl_->inTransaction = true;
}

void Connection::commit() {
  if (!impl_->inTransaction) throw DbError("Nu exista nicio tranzactie deschisa.");
  std::vector<TableChange> changes;
  try {
    for (auto& [path, entry] : impl_->tables) {
      if (entry.inTransaction && entry.table && entry.table->modified()) {
        // What another program wrote meanwhile is taken in, or the commit refused.
        entry.table->takeDiskChangesBeforeCommit();
        changes.push_back({entry.table.get(), entry.lock->fd()});
      }
    }
    commitChanges(changes);
  } catch (...) {
    rollback();
    throw;
  }
  // Still under the tables' locks: readers of this process take the tables as committed, which is
  // what the files hold. A table whose lock ends with the transaction goes to them as it is; one
  // kept locked, as a copy.
  for (auto& item : impl_->tables) {
    WrittenTable& entry = item.second;
    const DbfFile* table = entry.table.get();
    if (!entry.inTransaction || !table ||
        std::none_of(changes.begin(), changes.end(), [table](const TableChange& c) { return c.table == table; })) {
      continue;
    }
    if (entry.heldByLockTable) {
      rememberCommittedTable(entry.table->copy(), entry.lock->fd());
    } else {
      entry.table->setSource(-1);
      rememberCommittedTable(entry.table, entry.lock->fd());
    }
  }
  impl_->endTransaction();
}

void Connection::rollback() {
  if (!impl_->inTransaction) throw DbError("Nu exista nicio tranzactie deschisa.");
  // Nothing reached the disk before the commit: dropping the changed copies undoes them.
  for (auto& [path, entry] : impl_->tables) {
    if (entry.inTransaction && entry.table && entry.table->modified()) {
      entry.dropTable();
      entry.recovered = false;
    }
  }
  impl_->endTransaction();
}

bool Connection::inTransaction() const { return impl_->inTransaction; }

void Connection::lockTable(std::string_view name) {
  auto path = resolveTable(name);
  impl_->requireExisting(path);
  impl_->lockedEntry(path).heldByLockTable = true;
}

void Connection::unlockTable(std::string_view name) {
  auto path = resolveTable(name);
  auto found = impl_->tables.find(path);
  if (found == impl_->tables.end()) return;
  found->second.heldByLockTable = false;
  // A table written in the open transaction keeps its lock until the transaction ends.
  if (!found->second.inTransaction) impl_->tables.erase(found);
}

std::size_t Connection::beginStatement() {
  std::map<const DbfFile*, std::size_t> marks;
  for (const auto& [path, entry] : impl_->tables) {
    if (entry.table) marks[entry.table.get()] = entry.table->undoMark();
  }
  impl_->savepoints.push_back(std::move(marks));
  return impl_->savepoints.size();
}

void Connection::endStatement(std::size_t savepoint, bool succeeded) {
  if (savepoint == 0 || savepoint != impl_->savepoints.size()) return;  // the transaction ended meanwhile
  auto marks = std::move(impl_->savepoints.back());
  impl_->savepoints.pop_back();
  for (auto& [path, entry] : impl_->tables) {
    if (!entry.table) continue;
    if (!succeeded) {
      auto found = marks.find(entry.table.get());
      entry.table->undoTo(found == marks.end() ? 0 : found->second);  // a table loaded since: all of it
    } else if (impl_->savepoints.empty()) {
      entry.table->clearUndo();  // no enclosing statement can undo past this one
    }
  }
}

Connection::StatementScope::StatementScope(Connection& connection) : connection_(connection) {
  if (!connection_.inTransaction()) {
    connection_.startTransaction();
    owns_ = true;
  } else {
    savepoint_ = connection_.beginStatement();
  }
}

Connection::StatementScope::~StatementScope() {
  if (done_) return;
  if (!owns_) {
    connection_.endStatement(savepoint_, false);
  } else if (connection_.inTransaction()) {
    try {
      connection_.rollback();
    } catch (const DbError&) {
      // Nothing was written: the changes lived only in memory.
    }
  }
}

void Connection::StatementScope::commit() {
  if (done_) return;
  if (owns_) {
    connection_.commit();
  } else {
    connection_.endStatement(savepoint_, true);
  }
  done_ = true;
}

}  // namespace zav::db
