#include "SqlExecutor.h"

#include <algorithm>
#include <limits>

#include "DbError.h"
#include "DbfFile.h"
#include "SqlCondition.h"
#include "SqlValues.h"

namespace zav::db {

namespace {

/// The sortable form of one field of one record: the stored text (trailing blanks dropped), a
/// date as yyyymmdd or a number, or the decoded value when the bytes are not in their usual form.
struct SortCell {
  bool null = true;
  bool decoded = false;
  double number = 0;
  std::string_view text;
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

/// A key that orders as a whole number: a date as yyyymmdd, or a number of at most 15 digits.
/// kNullKey, below every other, stands for NULL. False when the field's bytes are not so simple.
constexpr std::int64_t kNullKey = std::numeric_limits<std::int64_t>::min();

bool wholeKey(std::string_view raw, KeyAccess access, std::int64_t& key) {
  if (access == KeyAccess::Date) {
    std::int32_t date = storedDateKey(raw);
    key = date < 0 ? kNullKey : date;
    return true;
  }
  if (access != KeyAccess::Number) return false;
  switch (readWholeNumber(raw, key)) {
    case StoredNumber::Blank:
      key = kNullKey;
      return true;
    case StoredNumber::Whole:
      return true;
    case StoredNumber::Other:
      return false;
  }
  return false;
}

SortCell sortCell(const DbfTable& table, std::uint32_t record, int field, KeyAccess access) {
  SortCell cell;
  std::string_view raw = access == KeyAccess::Decoded ? std::string_view() : table.rawField(record, field);
  if (access == KeyAccess::Text) {
    cell.text = trimRight(raw);
    cell.null = cell.text.find_first_not_of(' ') == std::string_view::npos;
    return cell;
  }
  std::int64_t key = 0;
  if (wholeKey(raw, access, key)) {
    cell.null = key == kNullKey;
    cell.number = static_cast<double>(key);
    return cell;
  }
  if (access == KeyAccess::Number) {
    bool ok = true;
    auto number = parseStoredNumber(raw, ok);
    if (ok) {
      cell.null = !number;
      cell.number = number.value_or(0);
      return cell;
    }
  }
  cell.decoded = true;
  cell.value = table.value(record, field);
  cell.null = cell.value.isNull();
  return cell;
}

// A cell's value for a comparison across kinds (a number field whose bytes were not plain digits).
Value cellValue(const SortCell& cell) { return cell.decoded ? cell.value : Value(cell.number); }

// NULL is below every value.
int compareCells(const SortCell& a, const SortCell& b, KeyAccess access) {
  if (a.null || b.null) return a.null == b.null ? 0 : (a.null ? -1 : 1);
  if (access == KeyAccess::Text) {
    int result = a.text.compare(b.text);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  }
  if (!a.decoded && !b.decoded) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  return compareValues(cellValue(a), cellValue(b));
}

std::vector<std::uint32_t> matchingRecords(const DbfTable& table, const SqlExpr* where,
                                           const SqlParameters& parameters) {
  return RowCondition(where, table, parameters).matchingRecords();
}

struct SortKey {
  int field;
  KeyAccess access;
  bool descending;
};

/// Sorts by one date or whole-number key as (key, position) pairs; false, leaving the records
/// as they are, when a row's bytes are not in that simple form.
bool sortByWholeKey(const DbfTable& table, const SortKey& key, std::vector<std::uint32_t>& records) {
  struct Pair {
    std::int64_t key;
    std::uint32_t position;
  };
  std::vector<Pair> pairs(records.size());
  // A table held as a file gives the key's column, which lies together in memory.
  const auto* file = dynamic_cast<const DbfFile*>(&table);
  const auto column = file ? file->column(key.field) : nullptr;
  const std::size_t width = static_cast<std::size_t>(table.fields()[key.field].length);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string_view raw = column ? std::string_view(column->data() + records[i] * width, width)
                                  : table.rawField(records[i], key.field);
    if (!wholeKey(raw, key.access, pairs[i].key)) return false;
    pairs[i].position = static_cast<std::uint32_t>(i);
  }
  // Equal keys keep the records' order, as a stable sort would.
  if (key.descending) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
      return a.key != b.key ? a.key > b.key : a.position < b.position;
    });
  } else {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
      return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
  }
  std::vector<std::uint32_t> sorted(records.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) sorted[i] = records[pairs[i].position];
  records = std::move(sorted);
  return true;
}

void sortRecords(const DbfTable& table, const std::vector<OrderItem>& orderBy,
                 std::vector<std::uint32_t>& records) {
  std::vector<SortKey> keys;
  for (const OrderItem& item : orderBy) {
    int field = requireField(table, item.column);
    keys.push_back({field, keyAccessFor(table.fields()[field].type), item.descending});
  }
  if (keys.size() == 1 && sortByWholeKey(table, keys.front(), records)) return;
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
