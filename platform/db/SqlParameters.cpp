/*
 * Keeps parameter values as a list of name and value pairs, searched in order with sameSqlName.
 */
#include "SqlParameters.h"

#include "DbError.h"
#include "SqlTokenizer.h"

namespace zav::db {

// An existing name has its value replaced in place and keeps its first spelling; only new names
// are appended.
void SqlParameters::set(std::string_view name, Value value) {
  for (auto& [known, stored] : items_) {
    if (sameSqlName(known, name)) {
      stored = std::move(value);
      return;
    }
  }
  items_.emplace_back(std::string(name), std::move(value));
}

const Value* SqlParameters::find(std::string_view name) const {
  for (const auto& [known, stored] : items_) {
    if (sameSqlName(known, name)) return &stored;
  }
  return nullptr;
}

const Value& SqlParameters::get(std::string_view name) const {
  if (const Value* value = find(name)) return *value;
  throw DbError("Parametrul :" + std::string(name) + " nu are valoare.");
}

}  // namespace zav::db
