#pragma once
// Checks that our engine and SQLite give one statement the same result: the same rows, value by
// value, and the ORDER BY columns in the same sequence (rows whose keys are equal may come in
// either order).

#include <string>
#include <vector>

#include "Connection.h"
#include "Statements.h"

namespace zav::bench {

/// Rows of a result, each value as text: NULL as "<NULL>", numbers as our engine writes them,
/// dates as "dd.MM.yyyy".
using Rows = std::vector<std::vector<std::string>>;

/// Our engine's rows of a SELECT; `names` receives the result's column names.
Rows ourRows(db::Connection& connection, const Statement& statement, std::vector<std::string>& names);

/// Empty when the two results agree; else what differs.
std::string compareResults(const Statement& statement, const std::vector<std::string>& names, const Rows& ours,
                           const Rows& theirs);

}  // namespace zav::bench
