#include "SqlitePeer.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <stdexcept>

namespace zav::bench {

namespace {

std::runtime_error sqliteError(sqlite3* db, const std::string& what) {
  return std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(db));
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

StatementPtr prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw sqliteError(db, sql);
  return StatementPtr(statement);
}

std::string isoDate(const db::Date& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buffer;
}

void bindValue(sqlite3_stmt* statement, int index, const db::Value& value) {
  switch (value.kind()) {
    case db::ValueKind::Null: sqlite3_bind_null(statement, index); break;
    case db::ValueKind::Number: {
      double number = value.asNumber();
      auto whole = static_cast<sqlite3_int64>(number);
      if (static_cast<double>(whole) == number) sqlite3_bind_int64(statement, index, whole);
      else sqlite3_bind_double(statement, index, number);
      break;
    }
    case db::ValueKind::Date:
      sqlite3_bind_text(statement, index, isoDate(value.asDate()).c_str(), -1, SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_text(statement, index, value.asText().c_str(), -1, SQLITE_TRANSIENT);
  }
}

void bindParameters(sqlite3_stmt* statement, const Parameters& parameters) {
  for (const auto& [name, value] : parameters) {
    int index = sqlite3_bind_parameter_index(statement, (":" + name).c_str());
    if (index > 0) bindValue(statement, index, value);
  }
}

const char* columnType(db::FieldType type) {
  switch (type) {
    case db::FieldType::Char: return "TEXT";
    case db::FieldType::Date: return "TEXT";
    default: return "NUMERIC";
  }
}

}  // namespace

SqlitePeer::SqlitePeer(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("SQLite: " + file.string() + ": " + message);
  }
}

SqlitePeer::~SqlitePeer() { sqlite3_close(db_); }

void SqlitePeer::run(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw sqliteError(db_, sql);
}

std::string SqlitePeer::translate(const std::string& sql) {
  static const std::regex kQuotedFile("\"([A-Za-z0-9_]+)\\.dbf\"", std::regex::icase);
  return std::regex_replace(sql, kQuotedFile, "$1");
}

void SqlitePeer::copyTable(db::Connection& connection, std::string_view fileName) {
  std::shared_ptr<const db::DbfTable> table = connection.readTable(fileName);
  std::string name(fileName.substr(0, fileName.find('.')));
  std::string create = "CREATE TABLE " + name + " (";
  std::string insert = "INSERT INTO " + name + " VALUES (";
  const auto& fields = table->fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    create += (i ? "," : "") + fields[i].name + " " + columnType(fields[i].type);
    insert += i ? ",?" : "?";
  }
  run((create + ")").c_str());
  run("BEGIN");
  StatementPtr statement = prepare(db_, insert + ")");
  for (std::uint32_t record = 0; record < table->recordCount(); ++record) {
    if (table->isDeleted(record)) continue;
    for (std::size_t i = 0; i < fields.size(); ++i)
      bindValue(statement.get(), static_cast<int>(i) + 1, table->value(record, static_cast<int>(i)));
    if (sqlite3_step(statement.get()) != SQLITE_DONE) throw sqliteError(db_, insert);
    sqlite3_reset(statement.get());
  }
  run("COMMIT");
}

std::size_t SqlitePeer::select(const Statement& statement, std::size_t rowLimit) {
  StatementPtr prepared = prepare(db_, translate(statement.sql));
  bindParameters(prepared.get(), statement.parameters);
  int columns = sqlite3_column_count(prepared.get());
  std::size_t rows = 0;
  int status = SQLITE_DONE;
  while ((rowLimit == 0 || rows < rowLimit) &&
         (status = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      // Read each value in its stored form, as a dataset's field would be read.
      if (sqlite3_column_type(prepared.get(), c) == SQLITE_TEXT)
        sqlite3_column_text(prepared.get(), c);
      else
        sqlite3_column_double(prepared.get(), c);
    }
    ++rows;
  }
  if (status != SQLITE_DONE && status != SQLITE_ROW) throw sqliteError(db_, statement.sql);
  return rows;
}

int SqlitePeer::execute(const Statement& statement) {
  run("BEGIN");
  StatementPtr prepared = prepare(db_, translate(statement.sql));
  bindParameters(prepared.get(), statement.parameters);
  if (sqlite3_step(prepared.get()) != SQLITE_DONE) {
    std::string message = sqliteError(db_, statement.sql).what();
    prepared.reset();
    run("ROLLBACK");
    throw std::runtime_error(message);
  }
  int changed = sqlite3_changes(db_);
  prepared.reset();
  run("COMMIT");
  return changed;
}

}  // namespace zav::bench
