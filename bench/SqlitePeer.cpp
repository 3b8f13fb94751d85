/*
 * Mirrors tables in an SQLite database so the same statements can run against it. copyTable fills
 * a table from a dBase file in one transaction. rows, select and execute translate the statement
 * text, bind the named parameters, and step the statement. rows turns each cell into the text form
 * our engine writes, so compareResults can match results value by value. The "RO" collation,
 * registered when the database is opened, makes text ordering follow our engine.
 */
#include "SqlitePeer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <stdexcept>

#include "Collation.h"
#include "Cp1250.h"

namespace zav::bench {

namespace {

std::runtime_error sqliteError(sqlite3* db, const std::string& what) {
  return std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(db));
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The statement is owned by StatementPtr, so it is finalized on every exit path, including
// exceptions.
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
      // Whole numbers are bound as integers and everything else as doubles; for example 12.0 binds
      // as 12 and 12.5 as 12.5.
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
    // Parameters are looked up as ":NAME". A name that the statement does not use gets index 0 and
    // is skipped.
    int index = sqlite3_bind_parameter_index(statement, (":" + name).c_str());
    if (index > 0) bindValue(statement, index, value);
  }
}

const char* columnType(db::FieldType type) {
  switch (type) {
    case db::FieldType::Char: return "TEXT COLLATE RO";
    case db::FieldType::Date: return "DATE";
    default: return "NUMERIC";
  }
}

/// Our engine's ORDER BY order for texts, over SQLite's UTF-8 (ASCII texts, the most, as they are).
int romanianOrder(void*, int lengthA, const void* a, int lengthB, const void* b) {
  const std::string_view x(static_cast<const char*>(a), static_cast<std::size_t>(lengthA));
  const std::string_view y(static_cast<const char*>(b), static_cast<std::size_t>(lengthB));
  auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // ASCII-only pairs are compared as they are. Otherwise each side is converted to code page 1250
  // when it can be encoded, to match the bytes our engine stores and compares.
  if (ascii(x) && ascii(y)) return db::compareCollated(x, y);
  auto stored = [](std::string_view utf8) { return cp1250::canEncode(utf8) ? cp1250::fromUtf8(utf8) : std::string(utf8); };
  return db::compareCollated(stored(x), stored(y));
}

std::string cellText(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return "<NULL>";
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      // Numbers go through db::Value's text form, so integers and doubles print exactly as our
      // engine prints them.
      return db::Value(sqlite3_column_double(statement, column)).asText();
    default: {
      std::string text(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
      const char* declared = sqlite3_column_decltype(statement, column);
      // Only text in a column declared DATE with exactly 10 characters is reordered; for example
      // "2021-03-05" becomes "05.03.2021".
      if (declared && std::string_view(declared) == "DATE" && text.size() == 10) {
        return text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
      }
      return text;
    }
  }
}

}  // namespace

SqlitePeer::SqlitePeer(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // The error message is read before closing, because sqlite3_open can return a handle even when
    // it fails.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("SQLite: " + file.string() + ": " + message);
  }
  if (sqlite3_create_collation(db_, "RO", SQLITE_UTF8, nullptr, romanianOrder) != SQLITE_OK) {
    throw sqliteError(db_, "collation");
  }
}

void SqlitePeer::setCacheBytes(std::size_t bytes) {
  // A negative cache_size is read by SQLite as KiB. bytes / 1024 + 1 rounds up, so 1,000,000 bytes
  // gives 977.
  run(("PRAGMA cache_size = -" + std::to_string(bytes / 1024 + 1)).c_str());
}

std::vector<std::vector<std::string>> SqlitePeer::rows(const Statement& statement, std::size_t rowLimit) {
  StatementPtr prepared = prepare(db_, translate(statement.sql));
  bindParameters(prepared.get(), statement.parameters);
  const int columns = sqlite3_column_count(prepared.get());
  std::vector<std::vector<std::string>> rows;
  int status = SQLITE_DONE;
  // The limit is checked before stepping, so no row is fetched beyond it. When the limit stops the
  // loop, status is still SQLITE_ROW, which is not an error.
  while ((rowLimit == 0 || rows.size() < rowLimit) && (status = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(cellText(prepared.get(), c));
    rows.push_back(std::move(row));
  }
  if (status != SQLITE_DONE && status != SQLITE_ROW) throw sqliteError(db_, statement.sql);
  return rows;
}

SqlitePeer::~SqlitePeer() { sqlite3_close(db_); }

void SqlitePeer::run(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw sqliteError(db_, sql);
}

std::string SqlitePeer::translate(const std::string& sql) {
  // Replaces a double-quoted `name.dbf`, in any case, with the bare name; for example
  // "\"Acte.dbf\"" becomes Acte.
  static const std::regex kQuotedFile("\"([A-Za-z0-9_]+)\\.dbf\"", std::regex::icase);
  return std::regex_replace(sql, kQuotedFile, "$1");
}

void SqlitePeer::copyTable(db::Connection& connection, std::string_view fileName) {
  std::shared_ptr<const db::DbfTable> table = connection.readTable(fileName);
  // The SQLite table is named after the text before the first dot of the file name.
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
  // Deleted records are left out. Each insert is reset so the one prepared statement can be reused
  // for the next record.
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
    // Each value is fetched so SQLite does the conversion work a real reader would pay for; the
    // fetched values are discarded.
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
    // The message is copied before the statement is finalized and the transaction is rolled back,
    // since those calls can change the connection's error text.
    std::string message = sqliteError(db_, statement.sql).what();
    prepared.reset();
    run("ROLLBACK");
    throw std::runtime_error(message);
  }
  int changed = sqlite3_changes(db_);
  // The statement is finalized before COMMIT.
  prepared.reset();
  run("COMMIT");
  return changed;
}

}  // namespace zav::bench
