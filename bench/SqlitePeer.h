#pragma once
// The same tables in an SQLite database (no indexes), to run the same statements on the same
// rows as a point of comparison.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Statements.h"

struct sqlite3;

namespace zav::bench {

class SqlitePeer {
 public:
  /// Opens (creating) the database file; default journal and synchronous settings, so a commit
  /// is as durable as ours.
  explicit SqlitePeer(const std::filesystem::path& file);
  ~SqlitePeer();
  SqlitePeer(const SqlitePeer&) = delete;
  SqlitePeer& operator=(const SqlitePeer&) = delete;

  /// Copies every row of a dBase table into an SQLite table of the same columns, named after the
  /// file without its extension. Texts are kept trimmed and sort as ORDER BY sorts them in our
  /// engine (the collation "RO"); dates are kept as "yyyy-mm-dd" in columns of type DATE.
  void copyTable(db::Connection& connection, std::string_view fileName);

  /// Gives SQLite a page cache of (about) this many bytes.
  void setCacheBytes(std::size_t bytes);

  /// Every row of a SELECT (the first `rowLimit` ones when not 0), each value as text: NULL as
  /// "<NULL>", numbers as our engine writes them, dates as "dd.MM.yyyy".
  std::vector<std::vector<std::string>> rows(const Statement& statement, std::size_t rowLimit = 0);

  /// Runs a SELECT, reading every column of its rows (the first `rowLimit` ones when not 0);
  /// returns the number of rows read.
  std::size_t select(const Statement& statement, std::size_t rowLimit = 0);
  /// Runs a changing statement in its own committed transaction; returns the rows it changed.
  int execute(const Statement& statement);

  /// The statement text for SQLite: `"Acte.dbf"` becomes `Acte`.
  static std::string translate(const std::string& sql);

 private:
  void run(const char* sql);

  sqlite3* db_ = nullptr;
};

}  // namespace zav::bench
