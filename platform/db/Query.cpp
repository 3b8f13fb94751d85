/*
 * Presents the rows of a SELECT as a dataset with a cursor, calculated fields, a filter and
 * editing. The SQL is kept as lines and parsed once into a cached statement. open runs it through
 * SqlExecutor into result_. rows_ maps each visible position, after the filter, to a result row,
 * and cursor_ indexes rows_. Calculated fields are numbered after the result columns; the
 * calculate_ callback fills them per result row on first read, and calculated_ caches them. edit
 * and append buffer values in editValues_, and post writes them to the table under a statement
 * scope, then reloads the table into result_. Observers receive each event, unless controls are
 * disabled.
 */
#include "Query.h"

#include <algorithm>
#include <cmath>

#include "DbError.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "SqlTokenizer.h"
#include "SqlValues.h"

namespace zav::db {

// --- QueryField ---

const FieldDef& QueryField::def() const {
  return query_->fieldDef(column_);
}

bool QueryField::isCalculated() const {
  // Calculated fields are numbered after every result column.
  return column_ >= query_->resultColumns();
}

Value QueryField::value() const {
  return query_->currentValue(column_);
}

std::optional<std::string_view> QueryField::storedText() const {
  return query_->currentStoredText(column_);
}

double QueryField::asFloat() const {
  Value v = value();
  // Text is converted as if stored in a Numeric field 20 wide with 0 decimals. Other kinds go
  // straight to asNumber.
  if (v.kind() == ValueKind::Text) v = convertForField(v, {name(), FieldType::Numeric, 20, 0});
  return v.asNumber();
}

long long QueryField::asInteger() const {
  // llround rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
  return std::llround(asFloat());
}

Date QueryField::asDate() const {
  Value v = value();
  if (v.kind() == ValueKind::Text) v = convertForField(v, {name(), FieldType::Date, 8, 0});
  return v.asDate();
}

void QueryField::setValue(const Value& value) const {
  // QueryField holds a const Query pointer. setEditValue checks the field and the state before
  // changing anything.
  const_cast<Query*>(query_)->setEditValue(column_, value);
}

// --- one row, for filters and calculated fields ---

class Query::RowAccess : public CalculatedRow {
 public:
  // `calculating` is non-null only while calculate_ fills one row. Filters get null: they read
  // calculated fields through the cache and cannot set them.
  RowAccess(const Query& query, std::size_t resultRow, std::vector<Value>* calculating)
      : query_(query), resultRow_(resultRow), calculating_(calculating) {}

  Value value(std::string_view name) const override {
    int field = index(name);
    // During calculation, calculated fields are read from the vector being filled.
    // calculatedValues would otherwise compute this same row again, because its slot is filled
    // only afterwards.
    if (field >= query_.resultColumns() && calculating_) {
      return (*calculating_)[field - query_.resultColumns()];
    }
    return query_.rowValue(resultRow_, field);
  }

  void setValue(std::string_view name, Value value) override {
    int field = index(name);
    // Only calculated fields can be set, and only during calculation.
    if (!calculating_ || field < query_.resultColumns()) {
      throw DbError("Campul " + std::string(name) + " nu este un camp calculat.");
    }
    (*calculating_)[field - query_.resultColumns()] = std::move(value);
  }

 private:
  const Query& query_;
  std::size_t resultRow_;
  std::vector<Value>* calculating_;

  int index(std::string_view name) const {
    int field = query_.fieldIndex(name);
    if (field < 0) throw DbError("Campul " + std::string(name) + " nu exista in interogare.");
    return field;
  }
};

// --- Query ---

Query::Query(Connection& connection) : connection_(connection) {}

Query::~Query() = default;

// Splits on '\n' and drops a trailing '\r', so "a\r\nb" gives {"a", "b"}. Empty text gives one
// empty line, and a final newline gives a trailing empty line.
void Query::setSql(std::string text) {
  lines_.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  sqlChanged();
}

// Rejoins with '\n', so sql() returns setSql's text without its '\r's.
std::string Query::sql() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines_[i];
  }
  return text;
}

void Query::setSqlLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  sqlChanged();
}

void Query::setSqlLine(std::size_t index, std::string line) {
  // Grows the list with empty lines: setting index 3 of a one-line query leaves four lines.
  if (index >= lines_.size()) lines_.resize(index + 1);
  lines_[index] = std::move(line);
  sqlChanged();
}

void Query::addSqlLine(std::string line) {
  lines_.push_back(std::move(line));
  sqlChanged();
}

// Any change of SQL closes the query and drops the cached parse, so the next open or execSql
// parses again.
void Query::sqlChanged() {
  close();
  parsed_.reset();
}

const SqlStatement& Query::parse() const {
  if (!parsed_) parsed_ = std::make_shared<const SqlStatement>(parseSql(sql()));
  return *parsed_;
}

void Query::open() {
  // Opening an open query does nothing. To run it again with new SQL or parameters, close it
  // first.
  if (isOpen()) return;
  const SqlStatement& statement = parse();
  if (!statement.isSelect()) {
    throw DbError("Instructiunea nu intoarce randuri; se executa, nu se deschide.");
  }
  ResultSet result = SqlExecutor(connection_).select(statement, parameters_);
  // The check comes before result_ is replaced, so a refused live request leaves the query closed.
  if (requestLive_ && !result.isTableBacked()) {
    throw DbError("Rezultatul interogarii nu poate fi modificat.");
  }
  result_ = std::move(result);
  // One empty slot per result row, indexed by result row and not by visible position.
  calculated_.assign(result_.rowCount(), std::nullopt);
  rebuildRows();
  // After open, bof is always true, and eof is true only when no row passed the filter.
  cursor_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  state_ = DatasetState::Browse;
  notify(DatasetEvent::Opened);
  run(afterOpen_);
}

void Query::close() {
  // Closing a closed query does nothing and sends no event.
  if (!isOpen()) return;
  state_ = DatasetState::Inactive;
  result_ = ResultSet();
  rows_.clear();
  calculated_.clear();
  editValues_.clear();
  editChanged_.clear();
  cursor_ = -1;
  bof_ = eof_ = true;
  notify(DatasetEvent::Closed);
  run(afterClose_);
}

void Query::execSql() {
  const SqlStatement& statement = parse();
  if (statement.isSelect()) {
    throw DbError("O interogare SELECT se deschide, nu se executa.");
  }
  // Zeroed first, so a throwing execute leaves 0 rather than the previous statement's count.
  rowsAffected_ = 0;
  rowsAffected_ = SqlExecutor(connection_).execute(statement, parameters_);
}

// --- fields ---

int Query::fieldCount() const {
  return resultColumns() + static_cast<int>(calculatedDefs_.size());
}

const FieldDef& Query::fieldDef(int index) const {
  if (index < resultColumns()) return result_.columns()[index].field;
  return calculatedDefs_[index - resultColumns()];
}

int Query::fieldIndex(std::string_view name) const {
  // Result columns are searched first, so a calculated field named like a column is never found by
  // name.
  int index = result_.columnIndex(name);
  if (index >= 0) return index;
  for (std::size_t i = 0; i < calculatedDefs_.size(); ++i) {
    if (sameSqlName(calculatedDefs_[i].name, name)) return resultColumns() + static_cast<int>(i);
  }
  return -1;
}

QueryField Query::fieldByName(std::string_view name) const {
  requireOpen();
  int index = fieldIndex(name);
  if (index < 0) throw DbError("Campul " + std::string(name) + " nu exista in interogare.");
  return QueryField(this, index);
}

QueryField Query::field(int index) const {
  requireOpen();
  if (index < 0 || index >= fieldCount()) {
    throw DbError("Interogarea nu are campul cu numarul " + std::to_string(index) + ".");
  }
  return QueryField(this, index);
}

void Query::addCalculatedField(FieldDef def) {
  // Cached rows hold one value per calculated definition, so a field added while open would be
  // missing from them.
  if (isOpen()) throw DbError("Campurile calculate se adauga inainte de deschiderea interogarii.");
  calculatedDefs_.push_back(std::move(def));
}

Value Query::rowValue(std::size_t resultRow, int field) const {
  if (field < resultColumns()) return result_.value(resultRow, field);
  return calculatedValues(resultRow)[field - resultColumns()];
}

// Computed on first request and cached per result row. Without calculate_, the values stay
// default-constructed.
const std::vector<Value>& Query::calculatedValues(std::size_t resultRow) const {
  auto& slot = calculated_[resultRow];
  if (!slot) {
    std::vector<Value> values(calculatedDefs_.size());
    if (calculate_ && !values.empty()) {
      RowAccess row(*this, resultRow, &values);
      calculate_(row);
    }
    slot = std::move(values);
  }
  return *slot;
}

Value Query::currentValue(int field) const {
  bool editing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
  // While editing, result columns come from the buffer. In Insert, calculated fields read as NULL,
  // since there is no row yet.
  if (editing && field < resultColumns()) return editValues_[field];
  if (state_ == DatasetState::Insert || cursor_ < 0) return Value::null();
  return rowValue(rows_[cursor_], field);
}

std::optional<std::string_view> Query::currentStoredText(int field) const {
  // Stored text exists only in Browse, for a result column of the current row. Buffered edits have
  // none.
  if (state_ != DatasetState::Browse || cursor_ < 0 || field >= resultColumns()) return std::nullopt;
  return result_.storedText(rows_[cursor_], field);
}

void Query::requireRowAndField(int row, int field) const {
  requireOpen();
  // `row` is a 0-based visible position; the message counts rows and fields from 1.
  if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount()) {
    throw DbError("Randul " + std::to_string(row + 1) + " sau campul " + std::to_string(field + 1) +
                  " nu exista in interogare.");
  }
}

std::optional<std::string_view> Query::storedTextAt(int row, int field) const {
  requireRowAndField(row, field);
  if (state_ != DatasetState::Browse || field >= resultColumns()) return std::nullopt;
  return result_.storedText(rows_[row], field);
}

void Query::storedTextsAt(std::span<const int> rows, int field,
                          std::span<std::optional<std::string_view>> texts) const {
  // Texts past rows.size() are left alone by a read but cleared by the NULL fill below.
  if (texts.size() < rows.size()) throw DbError("Textele cerute nu au loc unde sunt asteptate.");
  std::vector<std::size_t> resultRows;
  resultRows.reserve(rows.size());
  for (int row : rows) {
    // Every row is checked before any text is written.
    requireRowAndField(row, field);
    resultRows.push_back(rows_[row]);
  }
  if (state_ != DatasetState::Browse || field >= resultColumns()) {
    std::fill(texts.begin(), texts.end(), std::nullopt);
    return;
  }
  // All rows are mapped to result rows and read in one call.
  result_.storedTexts(resultRows, field, texts.first(rows.size()));
}

Value Query::valueAt(int row, int field) const {
  requireRowAndField(row, field);
  return rowValue(rows_[row], field);
}

// --- cursor ---

void Query::moveTo(int row) {
  // Clamps to the visible rows: 10 of 4 rows gives 3, and -1 gives 0. With no rows the cursor is
  // -1. afterScroll_ runs even when nothing moved.
  int target = rows_.empty() ? -1 : std::clamp(row, 0, recordCount() - 1);
  bool moved = target != cursor_;
  cursor_ = target;
  if (moved) notify(DatasetEvent::CursorMoved);
  run(afterScroll_);
}

void Query::first() {
  requireOpen();
  // An unposted edit or insert is posted before the cursor moves.
  checkBrowseMode();
  bof_ = true;
  eof_ = rows_.empty();
  moveTo(0);
}

void Query::last() {
  requireOpen();
  checkBrowseMode();
  eof_ = true;
  bof_ = rows_.empty();
  // With no rows this passes -1, which moveTo turns into -1 again.
  moveTo(recordCount() - 1);
}

void Query::next() {
  moveBy(1);
}

void Query::prior() {
  moveBy(-1);
}

// Returns the steps actually taken. From position 2 of 5 rows, moveBy(4) stops at 4, returns 2 and
// sets eof. moveBy(0) clears both flags.
int Query::moveBy(int distance) {
  requireOpen();
  checkBrowseMode();
  if (rows_.empty()) {
    bof_ = eof_ = true;
    return 0;
  }
  int target = std::clamp(cursor_ + distance, 0, recordCount() - 1);
  int moved = target - cursor_;
  bof_ = distance < 0 && moved != distance;
  eof_ = distance > 0 && moved != distance;
  // Nothing happens at an edge, so afterScroll_ runs only when the cursor moved.
  if (moved != 0) moveTo(target);
  return moved;
}

void Query::setRecNo(int recNo) {
  requireOpen();
  checkBrowseMode();
  bof_ = eof_ = rows_.empty();
  // recNo counts from 1 and is clamped like moveTo.
  moveTo(recNo - 1);
}

bool Query::locate(std::string_view fieldName, const Value& value) {
  requireOpen();
  checkBrowseMode();
  int field = fieldIndex(fieldName);
  if (field < 0) throw DbError("Campul " + std::string(fieldName) + " nu exista in interogare.");
  // Scans the visible rows from the first, so the first match wins and rows hidden by the filter
  // are never found.
  for (int row = 0; row < recordCount(); ++row) {
    Value stored = rowValue(rows_[row], field);
    // A NULL equals only a NULL. Two non-NULL values are compared below, and kinds that cannot be
    // compared count as different.
    bool equal = stored.isNull() || value.isNull() ? stored.isNull() == value.isNull() : false;
    if (!stored.isNull() && !value.isNull()) {
      try {
        equal = compareValues(stored, value) == 0;
      } catch (const DbError&) {
        equal = false;  // a value of another kind never equals
      }
    }
    if (equal) {
      bof_ = eof_ = false;
      moveTo(row);
      return true;
    }
  }
  return false;
}

Bookmark Query::bookmark() const {
  return cursor_ < 0 || state_ == DatasetState::Insert ? Bookmark{} : bookmarkAt(cursor_);
}

Bookmark Query::bookmarkAt(int row) const {
  if (row < 0 || row >= recordCount()) return {};
  std::size_t resultRow = rows_[row];
  // A table-backed bookmark is the record number, so it still finds its row after filtering or
  // deleting shifts positions.
  return {result_.isTableBacked() ? result_.record(resultRow) : resultRow};
}

bool Query::bookmarkValid(const Bookmark& bookmark) const {
  if (!bookmark.isValid()) return false;
  // A bookmark of a row the filter now hides is not valid.
  for (int row = 0; row < recordCount(); ++row) {
    if (bookmarkAt(row) == bookmark) return true;
  }
  return false;
}

bool Query::gotoBookmark(const Bookmark& bookmark) {
  requireOpen();
  checkBrowseMode();
  if (!bookmark.isValid()) return false;
  for (int row = 0; row < recordCount(); ++row) {
    if (bookmarkAt(row) == bookmark) {
      bof_ = eof_ = false;
      moveTo(row);
      return true;
    }
  }
  return false;
}

// --- filter ---

void Query::rebuildRows() {
  rows_.clear();
  for (std::size_t row = 0; row < result_.rowCount(); ++row) {
    // The filter applies only while filtered_ is on. RowAccess gets no calculation vector, so the
    // filter can read calculated fields but not set them.
    if (filtered_ && filter_) {
      RowAccess access(*this, row, nullptr);
      if (!filter_(access)) continue;
    }
    rows_.push_back(row);
  }
}

void Query::setFilter(Filter filter) {
  filter_ = std::move(filter);
  // While filtering, a new filter is applied at once and the cursor goes to the first row.
  // Otherwise it is only stored.
  if (isOpen() && filtered_) {
    checkBrowseMode();
    rebuildRows();
    notify(DatasetEvent::DataChanged);
    first();
  }
}

void Query::setFiltered(bool filtered) {
  if (filtered == filtered_) return;
  filtered_ = filtered;
  if (isOpen()) {
    checkBrowseMode();
    rebuildRows();
    notify(DatasetEvent::DataChanged);
    first();
  }
}

// --- editing ---

void Query::requireOpen() const {
  if (!isOpen()) throw DbError("Interogarea nu este deschisa.");
}

void Query::requireLive() const {
  requireOpen();
  // Both are needed: a live request, and a result read straight from one table.
  if (!requestLive_ || !result_.isTableBacked()) {
    throw DbError("Rezultatul interogarii nu poate fi modificat.");
  }
}

void Query::edit() {
  requireLive();
  // A second edit keeps the buffer. From Insert, checkBrowseMode posts the new row first.
  if (state_ == DatasetState::Edit) return;
  checkBrowseMode();
  if (rows_.empty()) throw DbError("Nu exista niciun rand de modificat.");
  editValues_.clear();
  for (int field = 0; field < resultColumns(); ++field) {
    // Only result columns are buffered; calculated fields keep their cached values.
    editValues_.push_back(rowValue(rows_[cursor_], field));
  }
  editChanged_.assign(editValues_.size(), false);
  setState(DatasetState::Edit);
}

void Query::append() {
  requireLive();
  checkBrowseMode();
  editValues_.assign(resultColumns(), Value::null());
  editChanged_.assign(editValues_.size(), false);
  // Remembered so that cancel can put the cursor back.
  cursorBeforeInsert_ = cursor_;
  setState(DatasetState::Insert);
}

void Query::setEditValue(int field, const Value& value) {
  const FieldDef& def = fieldDef(field);
  if (field >= resultColumns()) {
    throw DbError("Campul calculat " + def.name + " nu se poate modifica.");
  }
  if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) {
    throw DbError("Campul " + def.name + " se poate modifica numai in modul de editare.");
  }
  // Converted here, so a bad value throws before the field is marked changed.
  editValues_[field] = convertForField(value, def);
  editChanged_[field] = true;
  notify(DatasetEvent::DataChanged);
}

void Query::post() {
  if (state_ == DatasetState::Edit) {
    postEdit();
  } else if (state_ == DatasetState::Insert) {
    postInsert();
  } else {
    return;
  }
  setState(DatasetState::Browse);
  notify(DatasetEvent::DataChanged);
}

void Query::postEdit() {
  // With nothing changed, nothing is written, but post still returns to Browse and notifies.
  if (std::none_of(editChanged_.begin(), editChanged_.end(), [](bool b) { return b; })) return;
  std::size_t resultRow = rows_[cursor_];
  {
    // commit is reached only if every setValue succeeded.
    Connection::StatementScope scope(connection_);
    DbfTable& table = connection_.writeTable(result_.tableName());
    std::uint32_t record = result_.record(resultRow);
    for (int field = 0; field < resultColumns(); ++field) {
      if (!editChanged_[field]) continue;
      int source = result_.columns()[field].sourceField;
      // sourceField maps the result column to its table field, and the value is converted again to
      // that field's definition.
      table.setValue(record, source, convertForField(editValues_[field], table.fields()[source]));
    }
    scope.commit();
  }
  // Reloading gives result_ the new values. Only this row's calculated values are dropped, to be
  // computed again on their next read.
  result_.setTable(connection_.readTable(result_.tableName()));
  calculated_[resultRow].reset();
}

void Query::postInsert() {
  std::uint32_t record = 0;
  {
    Connection::StatementScope scope(connection_);
    DbfTable& table = connection_.writeTable(result_.tableName());
    record = table.appendRecord();
    for (int field = 0; field < resultColumns(); ++field) {
      // NULL values are not written, so those fields keep what appendRecord gave the new record.
      if (editValues_[field].isNull()) continue;
      int source = result_.columns()[field].sourceField;
      table.setValue(record, source, convertForField(editValues_[field], table.fields()[source]));
    }
    scope.commit();
  }
  result_.setTable(connection_.readTable(result_.tableName()));
  // The new row is shown last, even if the filter would hide it, and the cursor moves onto it.
  result_.appendRecord(record);
  calculated_.emplace_back();
  rows_.push_back(result_.rowCount() - 1);
  cursor_ = recordCount() - 1;
  bof_ = eof_ = false;
  notify(DatasetEvent::CursorMoved);
}

void Query::cancel() {
  // The cursor goes back to where it was before append. The buffered values are left as they are
  // but no longer read.
  if (state_ == DatasetState::Insert) cursor_ = cursorBeforeInsert_;
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
    setState(DatasetState::Browse);
    notify(DatasetEvent::DataChanged);
  }
}

void Query::deleteRow() {
  requireLive();
  // A row being inserted does not exist yet, so deleting it only discards it.
  if (state_ == DatasetState::Insert) {
    cancel();
    return;
  }
  // In Edit, unposted changes are discarded before the row is deleted.
  cancel();
  if (rows_.empty()) throw DbError("Nu exista niciun rand de sters.");
  std::size_t resultRow = rows_[cursor_];
  {
    Connection::StatementScope scope(connection_);
    DbfTable& table = connection_.writeTable(result_.tableName());
    table.markDeleted(result_.record(resultRow));
    scope.commit();
  }
  result_.setTable(connection_.readTable(result_.tableName()));
  // Removing a result row shifts later result rows down by one, so visible entries above it shift
  // too: deleting row 4 turns entries 5 and 7 into 4 and 6.
  result_.removeRow(resultRow);
  calculated_.erase(calculated_.begin() + static_cast<long>(resultRow));
  rows_.erase(rows_.begin() + cursor_);
  for (std::size_t& row : rows_) {
    if (row > resultRow) --row;
  }
  // The cursor keeps its position and so lands on the next row, or on the new last row if it
  // deleted the last one; -1 when none remain.
  if (cursor_ >= recordCount()) cursor_ = recordCount() - 1;
  bof_ = false;
  eof_ = rows_.empty();
  notify(DatasetEvent::DataChanged);
  run(afterScroll_);
}

void Query::checkBrowseMode() {
  // Leaving Edit or Insert posts the buffer; it never discards it.
  if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
}

void Query::setState(DatasetState state) {
  if (state_ == state) return;
  state_ = state;
  notify(DatasetEvent::StateChanged);
}

// --- notifications ---

void Query::addObserver(DatasetObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void Query::removeObserver(DatasetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Query::disableControls() {
  ++disabled_;
}

void Query::enableControls() {
  if (disabled_ == 0) return;
  // Disables nest, and only the last enable sends anything: one DataChanged, or Closed, in place
  // of every event held back. An enable without a disable is ignored.
  if (--disabled_ == 0 && pendingNotification_) {
    pendingNotification_ = false;
    notify(isOpen() ? DatasetEvent::DataChanged : DatasetEvent::Closed);
  }
}

void Query::notify(DatasetEvent event) {
  if (disabled_ > 0) {
    pendingNotification_ = true;
    return;
  }
  // A copy, so an observer can add or remove observers while being notified. Observers removed
  // meanwhile are skipped.
  std::vector<DatasetObserver*> observers = observers_;
  for (DatasetObserver* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
      observer->datasetChanged(event);
    }
  }
}

}  // namespace zav::db
