#pragma once
// Appends rows to an open table, setting fields by column name. Texts are cut to the column's
// width, and empty texts and invalid dates stay blank (they read back as NULL).

#include <string>
#include <string_view>
#include <unordered_map>

#include "DbfTable.h"

namespace zav::bench {

class RowWriter {
 public:
  explicit RowWriter(db::DbfTable& table);

  /// Appends a blank row; the setters below write into it.
  void newRow();

  void text(std::string_view column, const std::string& value);
  void number(std::string_view column, double value);
  void date(std::string_view column, db::Date value);
  /// A one-character flag: "X" when set, blank otherwise.
  void flag(std::string_view column, bool set);

 private:
  int field(std::string_view column);

  db::DbfTable& table_;
  std::uint32_t record_ = 0;
  std::unordered_map<std::string, int> fields_;
};

}  // namespace zav::bench
