#pragma once
// Typed values of a statement's :NAME parameters, set by name.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Value.h"

namespace zav::db {

/// Parameter values by name; names ignore letter case. A parameter that a statement uses but that
/// was never set is an error when the statement runs.
class SqlParameters {
 public:
  void set(std::string_view name, Value value);
  void setFloat(std::string_view name, double number) { set(name, Value(number)); }
  void setText(std::string_view name, std::string text) { set(name, Value(std::move(text))); }
  /// An invalid (empty) date sets the parameter to NULL.
  void setDate(std::string_view name, Date date) {
    set(name, date.isValid() ? Value(date) : Value::null());
  }
  void setNull(std::string_view name) { set(name, Value::null()); }

  /// The value, or nullptr when the parameter was not set.
  const Value* find(std::string_view name) const;
  /// The value; throws DbError naming the parameter when it was not set.
  const Value& get(std::string_view name) const;
  void clear() { items_.clear(); }

 private:
  std::vector<std::pair<std::string, Value>> items_;
};

}  // namespace zav::db
