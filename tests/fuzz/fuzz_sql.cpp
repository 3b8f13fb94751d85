// Feeds arbitrary text to the SQL parser; statements that parse and name the fixture table T are
// also run against it (writes inside a transaction that is rolled back, so T never changes).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "Connection.h"
#include "DbError.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "SqlTokenizer.h"

namespace {

using namespace zav::db;

// Folder, connection and table are function statics. They are made on the first input and shared
// by every later one, so T must end each run as it began.
Connection& fixtureConnection() {
  static std::filesystem::path folder = [] {
    char pattern[] = "/tmp/zav4-fuzz-sql-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    // mkdtemp fills in the XXXXXX in place. Without a folder no statement can run, so the process
    // stops.
    if (!made) std::abort();
    // Static so the capture-less atexit callback can still reach the folder and remove it at exit.
    static std::filesystem::path path(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return path;
  }();
  static Connection connection(folder);
  // Runs once. The rows cover a negative number, an empty text, a NULL date, a leap day and a row
  // with only C set.
  static bool filled = [] {
    SqlExecutor executor(connection);
    executor.execute(
        parseSql("CREATE TABLE T (N DECIMAL(10,0), C CHAR(20), D DATE, M DECIMAL(8,2))"), {});
    const char* rows[] = {
        "INSERT INTO T (N, C, D, M) VALUES (1, 'unu', '01.02.2024', 1.5)",
        "INSERT INTO T (N, C, D) VALUES (2, '', NULL)",
        "INSERT INTO T (N, C, D, M) VALUES (-3, 'ȘȚ ', '29.02.2024', -2.25)",
        "INSERT INTO T (C) VALUES ('fara numar')",
    };
    for (const char* row : rows) executor.execute(parseSql(row), {});
    return true;
  }();
  (void)filled;
  return connection;
}

// True only when the body holds this statement kind and its table is T or T.dbf as sameSqlName
// matches them.
template <typename Statement>
bool namesFixture(const SqlStatement& statement) {
  const auto* body = std::get_if<Statement>(&statement.body);
  return body && (sameSqlName(body->table, "T") || sameSqlName(body->table, "T.dbf"));
}

// Cycles through four kinds by position. index grows before setFloat, so with six parameters the
// first gets 1, the fifth gets 5 and the sixth a text.
SqlParameters someParameters(const SqlStatement& statement) {
  SqlParameters parameters;
  int index = 0;
  for (const std::string& name : statement.parameters) {
    switch (index++ % 4) {
      case 0:
        parameters.setFloat(name, index);
        break;
      case 1:
        parameters.setText(name, "unu");
        break;
      case 2:
        parameters.setDate(name, Date{2024, 2, 1});
        break;
      default:
        parameters.setNull(name);
        break;
    }
  }
  return parameters;
}

void run(const SqlStatement& statement) {
  Connection& connection = fixtureConnection();
  SqlExecutor executor(connection);
  SqlParameters parameters = someParameters(statement);
  // Statements of other kinds, or naming any other table, are only parsed.
  if (namesFixture<SelectStatement>(statement)) {
    ResultSet result = executor.select(statement, parameters);
    for (std::size_t row = 0; row < result.rowCount(); ++row) {
      for (std::size_t column = 0; column < result.columns().size(); ++column) {
        result.value(row, static_cast<int>(column)).asText();
      }
    }
  } else if (namesFixture<InsertStatement>(statement) || namesFixture<UpdateStatement>(statement) ||
             namesFixture<DeleteStatement>(statement)) {
    // Rolled back on success and on failure, so T keeps its four rows. The rethrow lets a DbError
    // reach the entry point's catch, while any other exception ends the run.
    connection.startTransaction();
    try {
      executor.execute(statement, parameters);
    } catch (...) {
      connection.rollback();
      throw;
    }
    connection.rollback();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    run(parseSql(text));
  } catch (const DbError&) {
    // Refusing bad input with a message is the expected outcome.
  }
  return 0;
}
