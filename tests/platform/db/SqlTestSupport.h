#pragma once
// A data folder with a connection, and short ways to run statements in tests of the SQL layer.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Connection.h"
#include "Query.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TestEnv.h"

namespace zav::db::test {

/// Parameters from name/value pairs.
inline SqlParameters params(std::initializer_list<std::pair<const char*, Value>> values) {
  SqlParameters parameters;
  for (const auto& [name, value] : values) parameters.set(name, value);
  return parameters;
}

class SqlFolder {
 public:
  SqlFolder() : connection_(dir_.path()) {}

  Connection& connection() { return connection_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  long exec(const std::string& sql, const SqlParameters& parameters = {}) {
    return SqlExecutor(connection_).execute(parseSql(sql), parameters);
  }

  ResultSet select(const std::string& sql, const SqlParameters& parameters = {}) {
    return SqlExecutor(connection_).select(parseSql(sql), parameters);
  }

  /// One column of every row, as texts ("" for NULL), for compact expectations.
  std::vector<std::string> column(const std::string& sql, int index = 0,
                                  const SqlParameters& parameters = {}) {
    ResultSet result = select(sql, parameters);
    std::vector<std::string> values;
    for (std::size_t row = 0; row < result.rowCount(); ++row) {
      values.push_back(result.value(row, index).asText());
    }
    return values;
  }

 private:
  zav::test::TempDir dir_;
  Connection connection_;
};

}  // namespace zav::db::test
