#include "SqlResult.h"

#include "DbfFormat.h"
#include "SqlTokenizer.h"

namespace zav::db {

ResultSet::ResultSet(std::string tableName, std::shared_ptr<const DbfTable> table,
                     std::vector<Column> columns, std::vector<std::uint32_t> records)
    : tableName_(std::move(tableName)),
      table_(std::move(table)),
      columns_(std::move(columns)),
      records_(std::move(records)) {}

ResultSet::ResultSet(std::string tableName, std::vector<Column> columns,
                     std::vector<std::vector<Value>> rows)
    : tableName_(std::move(tableName)), columns_(std::move(columns)), rows_(std::move(rows)) {}

int ResultSet::columnIndex(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (sameSqlName(columns_[i].field.name, name)) return static_cast<int>(i);
  }
  return -1;
}

Value ResultSet::value(std::size_t row, int column) const {
  if (table_) return table_->value(records_[row], columns_[column].sourceField);
  return rows_[row][column];
}

std::optional<std::string_view> ResultSet::storedText(std::size_t row, int column) const {
  if (!table_ || columns_[column].sourceField < 0 || columns_[column].field.type != FieldType::Char) {
    return std::nullopt;
  }
  return dbf::trimRight(table_->rawField(records_[row], columns_[column].sourceField));
}

}  // namespace zav::db
