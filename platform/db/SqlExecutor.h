#pragma once
// Runs parsed statements against the tables of a connection.

#include "Connection.h"
#include "SqlParameters.h"
#include "SqlResult.h"
#include "SqlStatement.h"

namespace zav::db {

class SqlExecutor {
 public:
  explicit SqlExecutor(Connection& connection) : connection_(connection) {}

  /// Runs a SELECT: rows in file order unless ORDER BY says otherwise (NULLs first), deleted
  /// records skipped; MAX and COUNT give exactly one row.
  ResultSet select(const SqlStatement& statement, const SqlParameters& parameters);

  /// Runs INSERT, UPDATE or DELETE as one atomic change and returns the rows affected; CREATE
  /// TABLE and ALTER TABLE return 0. A SELECT is refused.
  long execute(const SqlStatement& statement, const SqlParameters& parameters);

 private:
  Connection& connection_;

  long insert(const InsertStatement& insert, const SqlParameters& parameters);
  long update(const UpdateStatement& update, const SqlParameters& parameters);
  long remove(const DeleteStatement& del, const SqlParameters& parameters);
  void alter(const AlterTableStatement& alter);
};

/// Checks that every parameter the statement uses has a value; throws DbError naming the first
/// that has none.
void requireParameters(const SqlStatement& statement, const SqlParameters& parameters);

}  // namespace zav::db
