#pragma once
// A connection to one data folder: the tables it reads and writes, its transaction, and the table
// locks it holds. The SQL layer (Query) works only through this class.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DbfTable.h"
#include "TableView.h"

namespace zav::db {

class Connection {
 public:
  /// A connection whose bare table names resolve in `folder`.
  explicit Connection(std::filesystem::path folder);
  ~Connection();  // rolls back an open transaction, releases its table locks
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::filesystem::path& folder() const;

  /// The file a statement's table name means: a bare or relative name in the folder, or a full
  /// path; the file is found without regard to letter case. Does not require the file to exist.
  std::filesystem::path resolveTable(std::string_view name) const;
  bool tableExists(std::string_view name) const;

  /// The table as it is now, for reading: one committed state of it, every row read (a table
  /// a crashed writer left half-written is put back first). On a table this connection writes or
  /// has locked it is the same object the transaction writes, so reads see its writes; its rows
  /// are read as they are asked for while the lock lasts.
  std::shared_ptr<const DbfTable> readTable(std::string_view name);

  /// The table as one query reads it (see TableView): what readTable gives, reading only the
  /// columns and rows the query asks for.
  TableView viewTable(std::string_view name);

  /// The table for writing in the current statement. Outside a transaction the caller must hold a
  /// StatementScope. Takes the table's write lock for the statement unless the connection holds it
  /// already (lockTable); waits a few seconds for another writer that holds it, then fails with a
  /// Romanian message (see TableWriteLock).
  DbfTable& writeTable(std::string_view name);

  /// CREATE TABLE: fails when the file exists, or while the folder's files are being moved.
  void createTable(std::string_view name, const std::vector<FieldDef>& fields);
  /// ALTER TABLE ADD: rewrites the table with one more (blank) column; every row and value kept.
  void addColumn(std::string_view name, const FieldDef& field);
  /// Drops deleted rows from the file.
  void pack(std::string_view name);

  void startTransaction();
  void commit();
  void rollback();
  bool inTransaction() const;

  /// Keeps the table's write lock until unlockTable or the connection's end (a live query of a
  /// writing operation). Readers still read the table; other writers are refused.
  void lockTable(std::string_view name);
  void unlockTable(std::string_view name);

  /// Makes one statement atomic: outside a transaction it begins an implicit one and commits it
  /// when commit() is called, rolls back otherwise; inside a transaction it keeps the transaction
  /// open and, when commit() is not called, undoes only this statement's changes.
  class StatementScope {
   public:
    explicit StatementScope(Connection& connection);
    ~StatementScope();
    void commit();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

   private:
    Connection& connection_;
    bool owns_ = false;
    bool done_ = false;
    std::size_t savepoint_ = 0;  // inside a transaction: where this statement's changes begin
  };

 private:
  std::size_t beginStatement();
  void endStatement(std::size_t savepoint, bool succeeded);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zav::db
