/*
 * Carries out parsed statements against a connection's tables. A SELECT opens a TableView, asks it
 * for the fields that WHERE, ORDER BY and MAX read, and finds the matching records. It then either
 * folds them into one aggregate row or sorts them and returns a ResultSet over the view's shared
 * table. INSERT, UPDATE and DELETE each run inside a Connection::StatementScope on the table from
 * writeTable and call commit only after every change is made. requireParameters runs before any
 * table is opened, so a missing parameter fails first.
 */
#include "SqlExecutor.h"

#include <algorithm>

#include "DbError.h"
#include "DbfFile.h"
#include "SqlCondition.h"
#include "SqlSort.h"
#include "SqlValues.h"
#include "TableView.h"

namespace zav::db {

namespace {

// Builds a RowCondition bound to the parameters and returns the record numbers it matches, in the
// order it gives them.
std::vector<std::uint32_t> matchingRecords(const DbfTable& table, const SqlExpr* where,
                                           const SqlParameters& parameters) {
  return RowCondition(where, table, parameters).matchingRecords();
}

// Builds the single row of an aggregate SELECT, one column per item in item order. COUNT becomes
// the number of matched records as a double in a Numeric field of length 10, so 3 matches give 3.
// MAX copies the source field's definition, so the value keeps its type and width, and renames it
// to the alias or MAX. Every item that is not COUNT is handled as MAX here. This relies on the
// parser refusing plain columns beside aggregates, and on '*' only ever standing alone.
ResultSet aggregate(const std::string& tableName, const DbfFile& table,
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
      row.push_back(maximumOf(table, field, records));
    }
    columns.push_back(std::move(column));
  }
  return ResultSet(tableName, std::move(columns), {std::move(row)});
}

// Maps the select list to result columns. '*' expands to every table field, with its index as
// sourceField. Any other item looks up its field and takes the alias as its name when there is
// one. Naming the same column twice gives two result columns on one source field.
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

// Calling get is enough: it throws DbError for the first name that has no value, which ends the
// loop there.
void requireParameters(const SqlStatement& statement, const SqlParameters& parameters) {
  for (const std::string& name : statement.parameters) parameters.get(name);
}

namespace {

/// The fields a SELECT compares, sorts or takes the maximum of: their columns are read first.
std::vector<int> scannedFields(const SelectStatement& select, const DbfFile& table) {
  std::vector<int> fields = conditionFields(select.where.get(), table);
  std::vector<int> order = orderFields(table, select.orderBy);
  fields.insert(fields.end(), order.begin(), order.end());
  // COUNT reads no field, so only MAX items add one; duplicates across WHERE, ORDER BY and MAX are
  // kept as they come.
  for (const SelectItem& item : select.items) {
    if (item.kind == SelectItem::Kind::Max) fields.push_back(requireField(table, item.column));
  }
  return fields;
}

/// Sorts the records the SELECT found. The order of a whole table is kept with the table and
/// given again while the table does not change.
void sortAll(const DbfFile& table, const SelectStatement& select, std::vector<std::uint32_t>& records) {
  // Only a SELECT without WHERE has the same record list each time, so filtered results are sorted
  // afresh and never cached.
  if (select.where) {
    sortRecords(table, select.orderBy, records);
    return;
  }
  // The cache key names each sort field by index and direction: ORDER BY field 2 DESC, then field
  // 0 gives "2D,0A,".
  std::string orderBy;
  for (const OrderItem& item : select.orderBy) {
    orderBy += std::to_string(requireField(table, item.column)) + (item.descending ? "D," : "A,");
  }
  if (auto kept = table.keptOrder(orderBy)) {
    records = *kept;
    return;
  }
  sortRecords(table, select.orderBy, records);
  // The sorted list is stored as a shared copy, so later queries with the same key reuse it
  // through keptOrder.
  table.keepOrder(orderBy, std::make_shared<const std::vector<std::uint32_t>>(records));
}

}  // namespace

ResultSet SqlExecutor::select(const SqlStatement& statement, const SqlParameters& parameters) {
  const auto* select = std::get_if<SelectStatement>(&statement.body);
  // Only SELECT bodies are accepted here; execute refuses them in turn.
  if (!select) throw DbError("Instructiunea nu este o interogare SELECT.");
  requireParameters(statement, parameters);
  TableView view = connection_.viewTable(select->table);
  const DbfFile& table = view.table();
  // The fields read by WHERE, ORDER BY and MAX are requested from the view before matching starts.
  view.needColumns(scannedFields(*select, table));
  std::vector<std::uint32_t> records = matchingRecords(table, select->where.get(), parameters);
  bool isAggregate = std::any_of(select->items.begin(), select->items.end(), [](const auto& i) {
    return i.kind == SelectItem::Kind::Max || i.kind == SelectItem::Kind::Count;
  });
  // Aggregates skip ORDER BY and the later column loading, because their row holds computed
  // values, not record numbers.
  if (isAggregate) return aggregate(select->table, table, select->items, records);
  std::vector<ResultSet::Column> columns = selectedColumns(table, select->items);
  if (!select->orderBy.empty()) sortAll(table, *select, records);
  // The rows are read now, while the view holds one committed state: whole rows for SELECT *,
  // else the columns named (which later queries share).
  const bool allColumns = std::any_of(select->items.begin(), select->items.end(),
                                      [](const auto& i) { return i.kind == SelectItem::Kind::AllColumns; });
  if (allColumns) {
    view.needRecords(records);
  } else {
    std::vector<int> fields;
    for (const auto& column : columns) fields.push_back(column.sourceField);
    view.needColumns(fields);
  }
  // The result holds the view's shared table pointer together with record numbers, and decodes
  // values from them when asked.
  return ResultSet(select->table, view.shared(), std::move(columns), std::move(records));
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
  // A SELECT ends up here: it has to go through select instead.
  throw DbError("O interogare SELECT nu se executa: se deschide.");
}

// Every value is looked up, checked for duplicates and converted before appendRecord. A duplicate
// column, a bad parameter or an unconvertible value therefore throws before any record exists.
// Duplicates are compared by field index, so two spellings that resolve to the same field also
// count.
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
  // commit is the last step; an exception anywhere above leaves the scope without commit.
  scope.commit();
  return 1;
}

// Values are converted once, before matching, and the same values are written to every matched
// record. There is no duplicate check: a column assigned twice ends with its last value, because
// setValue runs in assignment order.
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
  // Counts matched records, including those whose new values equal the old ones.
  return static_cast<long>(records.size());
}

// Marks each matched record deleted inside one statement scope and returns how many matched.
long SqlExecutor::remove(const DeleteStatement& del, const SqlParameters& parameters) {
  Connection::StatementScope scope(connection_);
  DbfTable& table = connection_.writeTable(del.table);
  std::vector<std::uint32_t> records = matchingRecords(table, del.where.get(), parameters);
  for (std::uint32_t record : records) table.markDeleted(record);
  scope.commit();
  return static_cast<long>(records.size());
}

// The inner block destroys the TableView before addColumn runs, so no view of the table is held
// while the column is added.
void SqlExecutor::alter(const AlterTableStatement& alter) {
  {
    TableView view = connection_.viewTable(alter.table);
    // fieldIndex gives a negative number for an unknown name, so any index of zero or more means
    // the name is already taken.
    if (view.table().fieldIndex(alter.column.name) >= 0) {
      throw DbError("Campul " + alter.column.name + " exista deja in tabela " +
                    view.table().path().filename().string() + ".");
    }
  }
  connection_.addColumn(alter.table, alter.column);
}

}  // namespace zav::db
