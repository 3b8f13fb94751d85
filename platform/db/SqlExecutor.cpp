#include "SqlExecutor.h"

#include <algorithm>

#include "DbError.h"
#include "SqlCondition.h"
#include "SqlValues.h"

namespace zav::db {

namespace {

/// The sortable form of one field of one record: stored bytes for texts and dates ("yyyyMMdd"),
/// the number for numbers, the decoded value otherwise.
struct SortCell {
  bool null = true;
  double number = 0;
  std::string bytes;
  Value value;
};

enum class KeyAccess { Text, Date, Number, Decoded };

KeyAccess keyAccessFor(FieldType type) {
  switch (type) {
    case FieldType::Char:
      return KeyAccess::Text;
    case FieldType::Date:
      return KeyAccess::Date;
    case FieldType::Numeric:
    case FieldType::Float:
      return KeyAccess::Number;
    default:
      return KeyAccess::Decoded;
  }
}

SortCell sortCell(const DbfTable& table, std::uint32_t record, int field, KeyAccess access) {
  SortCell cell;
  if (access == KeyAccess::Text) {
    std::string_view raw = trimRight(table.rawField(record, field));
    cell.null = raw.find_first_not_of(' ') == std::string_view::npos;
    if (!cell.null) cell.bytes.assign(raw);
    return cell;
  }
  if (access == KeyAccess::Date) {
    std::string_view raw = table.rawField(record, field);
    cell.null = !holdsStoredDate(raw);
    if (!cell.null) cell.bytes.assign(raw);
    return cell;
  }
  if (access == KeyAccess::Number) {
    bool ok = true;
    auto number = parseStoredNumber(table.rawField(record, field), ok);
    if (ok) {
      cell.null = !number;
      cell.number = number.value_or(0);
      return cell;
    }
  }
  cell.value = table.value(record, field);
  cell.null = cell.value.isNull();
  return cell;
}

// A cell's value for a comparison across kinds (a number field whose bytes were not plain digits).
Value cellValue(const SortCell& cell) {
  return cell.value.isNull() ? Value(cell.number) : cell.value;
}

// NULL is below every value.
int compareCells(const SortCell& a, const SortCell& b, KeyAccess access) {
  if (a.null || b.null) return a.null == b.null ? 0 : (a.null ? -1 : 1);
  if (access == KeyAccess::Text || access == KeyAccess::Date) {
    int result = a.bytes.compare(b.bytes);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  }
  if (access == KeyAccess::Number && a.value.isNull() && b.value.isNull()) {
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  }
  return compareValues(cellValue(a), cellValue(b));
}

std::vector<std::uint32_t> matchingRecords(const DbfTable& table, const SqlExpr* where,
                                           const SqlParameters& parameters) {
  RowCondition condition(where, table, parameters);
  std::vector<std::uint32_t> records;
  std::uint32_t count = table.recordCount();
  for (std::uint32_t record = 0; record < count; ++record) {
    if (!table.isDeleted(record) && condition.matches(record)) records.push_back(record);
  }
  return records;
}

void sortRecords(const DbfTable& table, const std::vector<OrderItem>& orderBy,
                 std::vector<std::uint32_t>& records) {
  struct Key {
    int field;
    KeyAccess access;
    bool descending;
  };
  std::vector<Key> keys;
  for (const OrderItem& item : orderBy) {
    int field = requireField(table, item.column);
    keys.push_back({field, keyAccessFor(table.fields()[field].type), item.descending});
  }
  const std::size_t width = keys.size();
  std::vector<SortCell> cells(records.size() * width);
  for (std::size_t row = 0; row < records.size(); ++row) {
    for (std::size_t k = 0; k < width; ++k) {
      cells[row * width + k] = sortCell(table, records[row], keys[k].field, keys[k].access);
    }
  }
  std::vector<std::size_t> rows(records.size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < width; ++k) {
      int order = compareCells(cells[a * width + k], cells[b * width + k], keys[k].access);
      if (order != 0) return keys[k].descending ? order > 0 : order < 0;
    }
    return false;
  });
  std::vector<std::uint32_t> sorted(records.size());
  for (std::size_t i = 0; i < rows.size(); ++i) sorted[i] = records[rows[i]];
  records = std::move(sorted);
}

// The greatest non-null value of the field among the records; NULL when there is none.
Value maximum(const DbfTable& table, int field, const std::vector<std::uint32_t>& records) {
  KeyAccess access = keyAccessFor(table.fields()[field].type);
  SortCell best;
  std::uint32_t bestRecord = 0;
  for (std::uint32_t record : records) {
    SortCell cell = sortCell(table, record, field, access);
    if (!cell.null && (best.null || compareCells(cell, best, access) > 0)) {
      best = std::move(cell);
      bestRecord = record;
    }
  }
  return best.null ? Value::null() : table.value(bestRecord, field);
}

ResultSet aggregate(const std::string& tableName, const DbfTable& table,
                    const std::vector<SelectItem>& items,
                    const std::vector<std::uint32_t>& records) {
  std::vector<ResultSet::Column> columns;
  std::vector<Value> row;
  for (const SelectItem& item : items) {
    ResultSet::Column column;
    if (item.kind == SelectItem::Kind::Count) {
      column.field = {item.alias.empty() ? "COUNT" : item.alias, FieldType::Numeric, 10, 0};
      row.emplace_back(static_cast<double>(records.size()));
    } else {
      int field = requireField(table, item.column);
      column.field = table.fields()[field];
      column.field.name = item.alias.empty() ? "MAX" : item.alias;
      row.push_back(maximum(table, field, records));
    }
    columns.push_back(std::move(column));
  }
  return ResultSet(tableName, std::move(columns), {std::move(row)});
}

std::vector<ResultSet::Column> selectedColumns(const DbfTable& table,
                                               const std::vector<SelectItem>& items) {
  std::vector<ResultSet::Column> columns;
  for (const SelectItem& item : items) {
    if (item.kind == SelectItem::Kind::AllColumns) {
      for (std::size_t i = 0; i < table.fields().size(); ++i) {
        columns.push_back({table.fields()[i], static_cast<int>(i)});
      }
      continue;
    }
    int field = requireField(table, item.column);
    ResultSet::Column column{table.fields()[field], field};
    if (!item.alias.empty()) column.field.name = item.alias;
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace

void requireParameters(const SqlStatement& statement, const SqlParameters& parameters) {
  for (const std::string& name : statement.parameters) parameters.get(name);
}

ResultSet SqlExecutor::select(const SqlStatement& statement, const SqlParameters& parameters) {
  const auto* select = std::get_if<SelectStatement>(&statement.body);
  if (!select) throw DbError("Instructiunea nu este o interogare SELECT.");
  requireParameters(statement, parameters);
  std::shared_ptr<const DbfTable> table = connection_.readTable(select->table);
  std::vector<std::uint32_t> records = matchingRecords(*table, select->where.get(), parameters);
  bool isAggregate = std::any_of(select->items.begin(), select->items.end(), [](const auto& i) {
    return i.kind == SelectItem::Kind::Max || i.kind == SelectItem::Kind::Count;
  });
  if (isAggregate) return aggregate(select->table, *table, select->items, records);
  std::vector<ResultSet::Column> columns = selectedColumns(*table, select->items);
  if (!select->orderBy.empty()) sortRecords(*table, select->orderBy, records);
  return ResultSet(select->table, std::move(table), std::move(columns), std::move(records));
}

long SqlExecutor::execute(const SqlStatement& statement, const SqlParameters& parameters) {
  requireParameters(statement, parameters);
  if (const auto* insert = std::get_if<InsertStatement>(&statement.body)) {
    return this->insert(*insert, parameters);
  }
  if (const auto* update = std::get_if<UpdateStatement>(&statement.body)) {
    return this->update(*update, parameters);
  }
  if (const auto* del = std::get_if<DeleteStatement>(&statement.body)) {
    return remove(*del, parameters);
  }
  if (const auto* create = std::get_if<CreateTableStatement>(&statement.body)) {
    connection_.createTable(create->table, create->columns);
    return 0;
  }
  if (const auto* alter = std::get_if<AlterTableStatement>(&statement.body)) {
    this->alter(*alter);
    return 0;
  }
  throw DbError("O interogare SELECT nu se executa: se deschide.");
}

long SqlExecutor::insert(const InsertStatement& insert, const SqlParameters& parameters) {
  Connection::StatementScope scope(connection_);
  DbfTable& table = connection_.writeTable(insert.table);
  std::vector<std::pair<int, Value>> values;
  for (std::size_t i = 0; i < insert.columns.size(); ++i) {
    int field = requireField(table, insert.columns[i]);
    for (const auto& [earlier, unused] : values) {
      if (earlier == field) {
        throw DbError("Campul " + insert.columns[i] + " apare de doua ori in INSERT.");
      }
    }
    Value value = constantValue(*insert.values[i], parameters);
    values.emplace_back(field, convertForField(value, table.fields()[field]));
  }
  std::uint32_t record = table.appendRecord();
  for (const auto& [field, value] : values) table.setValue(record, field, value);
  scope.commit();
  return 1;
}

long SqlExecutor::update(const UpdateStatement& update, const SqlParameters& parameters) {
  Connection::StatementScope scope(connection_);
  DbfTable& table = connection_.writeTable(update.table);
  std::vector<std::pair<int, Value>> values;
  for (const Assignment& assignment : update.assignments) {
    int field = requireField(table, assignment.column);
    Value value = constantValue(*assignment.value, parameters);
    values.emplace_back(field, convertForField(value, table.fields()[field]));
  }
  std::vector<std::uint32_t> records = matchingRecords(table, update.where.get(), parameters);
  for (std::uint32_t record : records) {
    for (const auto& [field, value] : values) table.setValue(record, field, value);
  }
  scope.commit();
  return static_cast<long>(records.size());
}

long SqlExecutor::remove(const DeleteStatement& del, const SqlParameters& parameters) {
  Connection::StatementScope scope(connection_);
  DbfTable& table = connection_.writeTable(del.table);
  std::vector<std::uint32_t> records = matchingRecords(table, del.where.get(), parameters);
  for (std::uint32_t record : records) table.markDeleted(record);
  scope.commit();
  return static_cast<long>(records.size());
}

void SqlExecutor::alter(const AlterTableStatement& alter) {
  std::shared_ptr<const DbfTable> table = connection_.readTable(alter.table);
  if (table->fieldIndex(alter.column.name) >= 0) {
    throw DbError("Campul " + alter.column.name + " exista deja in tabela " +
                  table->path().filename().string() + ".");
  }
  table.reset();
  connection_.addColumn(alter.table, alter.column);
}

}  // namespace zav::db
