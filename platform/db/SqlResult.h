#pragma once
// The rows a SELECT produced. Rows of a table keep only their record numbers and decode a value
// when it is asked for, so a wide table costs nothing for the columns nobody reads; aggregate
// rows (MAX, COUNT) are held as values.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DbfTable.h"
#include "Value.h"

namespace zav::db {

class ResultSet {
 public:
  struct Column {
    FieldDef field;        // name as the result calls it (the alias when there is one)
    int sourceField = -1;  // the table's field, -1 for an aggregate
  };

  ResultSet() = default;
  /// Rows that are records of `table`, in the given order.
  ResultSet(std::string tableName, std::shared_ptr<const DbfTable> table,
            std::vector<Column> columns, std::vector<std::uint32_t> records);
  /// Rows of computed values (one per aggregate statement).
  ResultSet(std::string tableName, std::vector<Column> columns,
            std::vector<std::vector<Value>> rows);

  const std::string& tableName() const { return tableName_; }
  const std::vector<Column>& columns() const { return columns_; }
  /// The column's index by name, ignoring letter case; -1 when there is none.
  int columnIndex(std::string_view name) const;
  std::size_t rowCount() const { return table_ ? records_.size() : rows_.size(); }
  Value value(std::size_t row, int column) const;
  /// The stored bytes of a CHAR column read from a table, without their trailing blanks (code
  /// page 1250, valid while this result lives); std::nullopt for any other column.
  std::optional<std::string_view> storedText(std::size_t row, int column) const;
  /// storedText of one column for several rows, read together.
  void storedTexts(std::span<const std::size_t> rows, int column,
                   std::span<std::optional<std::string_view>> texts) const;

  /// True when the rows are records of one table (a result that can be edited).
  bool isTableBacked() const { return table_ != nullptr; }
  std::uint32_t record(std::size_t row) const { return records_[row]; }

  // Used by an editable dataset after it wrote through the connection.
  void setTable(std::shared_ptr<const DbfTable> table) { table_ = std::move(table); }
  void appendRecord(std::uint32_t record) { records_.push_back(record); }
  void removeRow(std::size_t row) { records_.erase(records_.begin() + static_cast<long>(row)); }

 private:
  bool storesText(int column) const;
  std::string tableName_;
  std::shared_ptr<const DbfTable> table_;
  std::vector<Column> columns_;
  std::vector<std::uint32_t> records_;
  std::vector<std::vector<Value>> rows_;
};

}  // namespace zav::db
