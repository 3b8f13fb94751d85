#include "SqlResult.h"

#include <algorithm>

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

bool ResultSet::storesText(int column) const {
  return table_ && columns_[column].sourceField >= 0 && columns_[column].field.type == FieldType::Char;
}

std::optional<std::string_view> ResultSet::storedText(std::size_t row, int column) const {
  if (!storesText(column)) return std::nullopt;
  return dbf::trimRight(table_->rawField(records_[row], columns_[column].sourceField));
}

// A column read down many rows misses the processor's caches at almost every value. The values
// are all asked for first, and trimmed after: the reads go on together instead of each waiting
// for the trimming of the one before.
void ResultSet::storedTexts(std::span<const std::size_t> rows, int column,
                            std::span<std::optional<std::string_view>> texts) const {
  if (!storesText(column)) {
    std::fill(texts.begin(), texts.end(), std::nullopt);
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view raw = table_->rawField(records_[rows[i]], columns_[column].sourceField);
    texts[i] = raw;
    if (!raw.empty()) {
      __builtin_prefetch(raw.data());
      __builtin_prefetch(raw.data() + raw.size() - 1);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) texts[i] = dbf::trimRight(*texts[i]);
}

}  // namespace zav::db
