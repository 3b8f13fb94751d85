/*
 * Runs a Statement through the engine's db::Query and turns every cell into text, then compares
 * those rows with SQLite's. It checks the row count first, then the ORDER BY columns row by row,
 * then the rows as sorted lists. compareResults returns an empty string when they agree, otherwise
 * one line describing the first difference found.
 */
#include "ResultCheck.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "AsciiCase.h"
#include "Query.h"

namespace zav::bench {

namespace {

// NULL becomes "<NULL>" so it is told apart from empty text.
std::string cellText(const db::Value& value) { return value.isNull() ? "<NULL>" : value.asText(); }

/// The columns of the statement's ORDER BY, as the result names them (empty when one is not in it).
std::vector<int> orderColumns(const std::string& sql, const std::vector<std::string>& names) {
  std::string upper = sql;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The uppercase copy is used only to find the keyword. toupper keeps the length, so the same
  // offset reads the items from the original text.
  std::size_t at = upper.find("ORDER BY");
  if (at == std::string::npos) return {};
  // Everything after ORDER BY is split at commas, so the last item runs to the end of the
  // statement; only each item's first word is used.
  std::istringstream items(sql.substr(at + 8));
  std::vector<int> columns;
  for (std::string item; std::getline(items, item, ',');) {
    std::istringstream words(item);
    std::string name;
    // "name DESC" yields "name". An item that names no result column makes the whole list empty,
    // and order then goes unchecked.
    words >> name;
    auto found = std::find_if(names.begin(), names.end(),
                              [&](const std::string& n) { return db::equalIgnoringAsciiCase(n, name); });
    if (found == names.end()) return {};
    columns.push_back(static_cast<int>(found - names.begin()));
  }
  return columns;
}

std::string describe(const std::vector<std::string>& row) {
  std::string text;
  for (const auto& cell : row) {
    if (!text.empty()) text += '|';
    // At most 40 bytes of each cell, to keep the message short.
    text.append(cell, 0, 40);
  }
  return text;
}

}  // namespace

Rows ourRows(db::Connection& connection, const Statement& statement, std::vector<std::string>& names) {
  db::Query query(connection);
  query.setSql(statement.sql);
  // Every parameter is bound before the query opens.
  for (const auto& [name, value] : statement.parameters) query.params().set(name, value);
  query.open();
  names.clear();
  for (int f = 0; f < query.fieldCount(); ++f) names.push_back(query.fieldDef(f).name);
  Rows rows;
  for (query.first(); !query.eof(); query.next()) {
    std::vector<std::string> row;
    for (int f = 0; f < query.fieldCount(); ++f) row.push_back(cellText(query.field(f).value()));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string compareResults(const Statement& statement, const std::vector<std::string>& names, const Rows& ours,
                           const Rows& theirs) {
  if (ours.size() != theirs.size()) {
    return std::to_string(ours.size()) + " rows, " + std::to_string(theirs.size()) + " in SQLite";
  }
  for (int column : orderColumns(statement.sql, names)) {
    for (std::size_t row = 0; row < ours.size(); ++row) {
      // Only the ordered columns are compared position by position; rows that tie on them may
      // differ elsewhere, which the sorted comparison below catches.
      if (ours[row][column] != theirs[row][column]) {
        return "row " + std::to_string(row + 1) + " is out of order: " + names[column] + " = '" + ours[row][column] +
               "', in SQLite '" + theirs[row][column] + "'";
      }
    }
  }
  Rows a = ours, b = theirs;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  // The sizes were found equal above, so walking `b` alongside `a` stays in range.
  auto differ = std::mismatch(a.begin(), a.end(), b.begin());
  if (differ.first != a.end()) return "a row differs: " + describe(*differ.first) + " / SQLite " + describe(*differ.second);
  return {};
}

}  // namespace zav::bench
