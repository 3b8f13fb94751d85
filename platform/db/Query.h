#pragma once
// A query over the tables of a connection, and the dataset it opens: a cursor over the result
// rows with fields by name, filters, calculated fields, bookmarks and change notifications; on a
// live result of one table, rows are edited, appended and deleted through the connection.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "Dataset.h"
#include "SqlParameters.h"
#include "SqlResult.h"
#include "SqlStatement.h"

namespace zav::db {

class Query;

/// A handle on one field of a query's current row (or of the row being edited).
class QueryField {
 public:
  const FieldDef& def() const;
  const std::string& name() const { return def().name; }
  bool isCalculated() const;

  Value value() const;
  bool isNull() const { return value().isNull(); }
  /// The text: trimmed CHAR, a whole number without decimals, a date as "dd.MM.yyyy"; "" for NULL.
  std::string asString() const { return value().asText(); }
  /// The number; NULL reads as 0; a text holding a number is read; otherwise DbError.
  double asFloat() const;
  long long asInteger() const;
  /// The date; NULL reads as an invalid Date.
  Date asDate() const;

  /// The current row's stored bytes of a CHAR column read from a table, without trailing blanks
  /// (code page 1250, valid while the query stays open); std::nullopt for any other field and
  /// while the row is edited. Lets a reader of many repeating texts decode each distinct one once.
  std::optional<std::string_view> storedText() const;

  /// Sets the field of the row being edited or appended (see Query::edit / append).
  void setValue(const Value& value) const;

 private:
  friend class Query;
  QueryField(const Query* query, int column) : query_(query), column_(column) {}
  const Query* query_;
  int column_;
};

class Query {
 public:
  using Filter = std::function<bool(const RowView&)>;
  using CalculateFields = std::function<void(CalculatedRow&)>;
  using Handler = std::function<void()>;

  explicit Query(Connection& connection);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // --- SQL text and parameters (a change of the text closes the query) ---
  /// Replaces the text (it may hold several lines).
  void setSql(std::string text);
  std::string sql() const;
  /// The text's lines; a form sets "line 2" to change the order clause.
  const std::vector<std::string>& sqlLines() const { return lines_; }
  void setSqlLines(std::vector<std::string> lines);
  void setSqlLine(std::size_t index, std::string line);
  void addSqlLine(std::string line);
  SqlParameters& params() { return parameters_; }
  const SqlParameters& params() const { return parameters_; }

  // --- running ---
  /// Runs the SELECT and positions on its first row. Throws DbError on any failure (the query
  /// stays closed).
  void open();
  void close();
  bool isOpen() const { return state_ != DatasetState::Inactive; }
  /// Runs a statement that changes data; rowsAffected() tells how many rows it changed.
  void execSql();
  long rowsAffected() const { return rowsAffected_; }
  /// Ask for a result that can be edited (SELECT of one table, no MAX or COUNT). Set before open.
  void setRequestLive(bool live) { requestLive_ = live; }
  bool requestLive() const { return requestLive_; }
  /// The table the open result reads, as the statement names it.
  const std::string& tableName() const { return result_.tableName(); }

  // --- fields ---
  int fieldCount() const;
  const FieldDef& fieldDef(int index) const;
  /// The index of a result column or calculated field; -1 when there is none.
  int fieldIndex(std::string_view name) const;
  QueryField fieldByName(std::string_view name) const;
  QueryField field(int index) const;
  /// Adds a calculated field (before open); `calculate` fills it per row.
  void addCalculatedField(FieldDef def);
  void setCalculateFields(CalculateFields calculate) { calculate_ = std::move(calculate); }

  // --- cursor ---
  void first();
  void next();
  void prior();
  void last();
  /// Moves by `distance` rows (negative: back); returns the distance moved.
  int moveBy(int distance);
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool isEmpty() const { return rows_.empty(); }
  int recordCount() const { return static_cast<int>(rows_.size()); }
  /// 1-based number of the current row among the visible rows; 0 when there is none.
  int recNo() const { return rows_.empty() ? 0 : cursor_ + 1; }
  void setRecNo(int recNo);
  /// Goes to the first row whose field equals `value`; false (cursor unchanged) when none does.
  bool locate(std::string_view field, const Value& value);

  /// A field of any visible row (0-based), without moving the cursor.
  Value valueAt(int row, int field) const;
  /// The stored text of a field of any visible row, as QueryField::storedText gives the current
  /// row's: a reader can take one column of many rows at a time, its values lying together.
  std::optional<std::string_view> storedTextAt(int row, int field) const;
  /// storedTextAt of one field for several rows at once, into `texts` (as many as the rows): the
  /// reads of a column down many rows go on together.
  void storedTextsAt(std::span<const int> rows, int field, std::span<std::optional<std::string_view>> texts) const;
  Bookmark bookmark() const;
  Bookmark bookmarkAt(int row) const;
  bool bookmarkValid(const Bookmark& bookmark) const;
  /// Makes the bookmarked row current; false when it is no longer visible.
  bool gotoBookmark(const Bookmark& bookmark);

  // --- filter ---
  void setFilter(Filter filter);
  void setFiltered(bool filtered);
  bool filtered() const { return filtered_; }

  // --- editing a live result ---
  DatasetState state() const { return state_; }
  void edit();
  void append();
  /// Writes the row being edited or appended as one atomic change (or inside the connection's
  /// transaction).
  void post();
  void cancel();
  /// Deletes the current row from its table.
  void deleteRow();

  // --- views and events ---
  void addObserver(DatasetObserver* observer);
  void removeObserver(DatasetObserver* observer);
  /// Holds notifications back; nested. The last enableControls sends one DataChanged (Closed
  /// when the dataset was left closed) if anything happened meanwhile.
  void disableControls();
  void enableControls();
  bool controlsDisabled() const { return disabled_ > 0; }
  /// Handlers that forms hang on the dataset; they run also while controls are disabled.
  void setAfterOpen(Handler handler) { afterOpen_ = std::move(handler); }
  void setAfterClose(Handler handler) { afterClose_ = std::move(handler); }
  void setAfterScroll(Handler handler) { afterScroll_ = std::move(handler); }

 private:
  friend class QueryField;
  class RowAccess;

  Connection& connection_;
  std::vector<std::string> lines_;
  SqlParameters parameters_;
  bool requestLive_ = false;
  long rowsAffected_ = 0;

  ResultSet result_;
  std::vector<FieldDef> calculatedDefs_;
  CalculateFields calculate_;
  mutable std::vector<std::optional<std::vector<Value>>> calculated_;  // per result row

  Filter filter_;
  bool filtered_ = false;
  std::vector<std::size_t> rows_;  // visible result rows, in order
  int cursor_ = -1;
  bool bof_ = true;
  bool eof_ = true;

  DatasetState state_ = DatasetState::Inactive;
  std::vector<Value> editValues_;
  std::vector<bool> editChanged_;
  int cursorBeforeInsert_ = -1;

  std::vector<DatasetObserver*> observers_;
  int disabled_ = 0;
  bool pendingNotification_ = false;
  Handler afterOpen_, afterClose_, afterScroll_;

  mutable std::shared_ptr<const SqlStatement> parsed_;  // of the current text

  const SqlStatement& parse() const;
  void sqlChanged();
  void requireOpen() const;
  void requireRowAndField(int row, int field) const;
  void requireLive() const;
  int resultColumns() const { return static_cast<int>(result_.columns().size()); }
  Value rowValue(std::size_t resultRow, int field) const;
  const std::vector<Value>& calculatedValues(std::size_t resultRow) const;
  Value currentValue(int field) const;
  std::optional<std::string_view> currentStoredText(int field) const;
  void setEditValue(int field, const Value& value);
  void rebuildRows();
  void moveTo(int row);
  void checkBrowseMode();
  void postEdit();
  void postInsert();
  void setState(DatasetState state);
  void notify(DatasetEvent event);
  static void run(const Handler& handler) {
    if (handler) handler();
  }
};

}  // namespace zav::db
