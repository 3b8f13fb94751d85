#include "SqlCondition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Cp1250.h"
#include "DbfFile.h"
#include "DbError.h"
#include "SqlValues.h"

namespace zav::db {

namespace {

enum class Truth { False, True, Unknown };

Truth truthOf(bool b) {
  return b ? Truth::True : Truth::False;
}

bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal:
      return order == 0;
    case CompareOp::NotEqual:
      return order != 0;
    case CompareOp::Less:
      return order < 0;
    case CompareOp::Greater:
      return order > 0;
    case CompareOp::LessEqual:
      return order <= 0;
    case CompareOp::GreaterEqual:
      return order >= 0;
  }
  return false;
}

// The operator seen from the other side: 5 < X is X > 5.
CompareOp mirrored(CompareOp op) {
  switch (op) {
    case CompareOp::Less:
      return CompareOp::Greater;
    case CompareOp::Greater:
      return CompareOp::Less;
    case CompareOp::LessEqual:
      return CompareOp::GreaterEqual;
    case CompareOp::GreaterEqual:
      return CompareOp::LessEqual;
    default:
      return op;
  }
}

/// Two fields of one column hold the same bytes. Fields of 8 to 16 bytes (the usual numbers and
/// dates) are compared as two machine words.
bool sameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n >= 8 && n <= 16) {
    std::uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&a2, a.data() + n - 8, 8);
    std::memcpy(&b2, b.data() + n - 8, 8);
    return a1 == b1 && a2 == b2;
  }
  return a == b;
}

int compareBytes(std::string_view a, std::string_view b) {
  int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

using Access = StoredForm;

}  // namespace

/// The record a condition is tested on. For a table held as a file, a field's bytes are read from
/// its column (no virtual call, no checks per field); other tables go through rawField.
struct RowCondition::Row {
  const DbfTable& table;
  std::uint32_t record;
};

struct RowCondition::Node {
  enum class Kind { Constant, And, Or, Not, IsNull, CompareConstant, CompareColumns };
  Kind kind = Kind::Constant;
  Truth constant = Truth::Unknown;
  std::unique_ptr<Node> left, right;
  int field = -1, otherField = -1;
  const Column* column = nullptr;  // the field's column, when the table is held as a file
  std::uint32_t fieldLength = 0;
  Access access = Access::Decoded;
  CompareOp op = CompareOp::Equal;
  bool isNotNull = false;
  std::string bytes;  // a text constant as stored: code page 1250, trailing blanks dropped
  double number = 0;
  std::int32_t dateKey = 0;  // a date constant as yyyymmdd
  Value value;  // the constant, for decoded comparisons

  std::string_view raw(const Row& row) const {
    if (column) return column->view(row.record);
    return row.table.rawField(row.record, field);
  }

  Truth evaluate(const Row& row) const {
    switch (kind) {
      case Kind::Constant:
        return constant;
      case Kind::And: {
        Truth a = left->evaluate(row);
        if (a == Truth::False) return a;
        Truth b = right->evaluate(row);
        return b == Truth::False ? b : (a == Truth::True && b == Truth::True ? b : Truth::Unknown);
      }
      case Kind::Or: {
        Truth a = left->evaluate(row);
        if (a == Truth::True) return a;
        Truth b = right->evaluate(row);
        return b == Truth::True ? b : (a == Truth::False && b == Truth::False ? b : Truth::Unknown);
      }
      case Kind::Not: {
        Truth a = left->evaluate(row);
        return a == Truth::Unknown ? a : truthOf(a == Truth::False);
      }
      case Kind::IsNull:
        return truthOf(isNullField(row) != isNotNull);
      case Kind::CompareConstant:
        return compareWithConstant(row);
      case Kind::CompareColumns: {
        Value a = row.table.value(row.record, field);
        Value b = row.table.value(row.record, otherField);
        if (a.isNull() || b.isNull()) return Truth::Unknown;
        return truthOf(holds(op, compareValues(a, b)));
      }
    }
    return Truth::Unknown;
  }

  bool isNullField(const Row& row) const {
    switch (access) {
      case Access::Text:
        return trimRight(raw(row)).find_first_not_of(' ') == std::string_view::npos;
      case Access::Date:
        return storedDateKey(raw(row)) < 0;
      default:
        return row.table.value(row.record, field).isNull();
    }
  }

  Truth compareWithConstant(const Row& row) const { return compareStored(raw(row), row); }

  /// Compares the field's stored bytes (of the row's record) with the constant.
  Truth compareStored(std::string_view fieldBytes, const Row& row) const {
    switch (access) {
      case Access::Text: {
        std::string_view stored = trimRight(fieldBytes);
        if (stored.empty()) return Truth::Unknown;
        return truthOf(holds(op, compareBytes(stored, bytes)));
      }
      case Access::Date: {
        std::int32_t stored = storedDateKey(fieldBytes);
        if (stored < 0) return Truth::Unknown;
        return truthOf(holds(op, stored < dateKey ? -1 : (stored > dateKey ? 1 : 0)));
      }
      case Access::Number: {
        std::string_view stored = fieldBytes;
        std::int64_t whole = 0;
        StoredNumber kind = readWholeNumber(stored, whole);
        if (kind == StoredNumber::Blank) return Truth::Unknown;
        if (kind == StoredNumber::Whole) return compareNumber(static_cast<double>(whole));
        bool ok = true;
        auto parsed = parseStoredNumber(stored, ok);
        if (!ok) break;
        if (!parsed) return Truth::Unknown;
        return compareNumber(*parsed);
      }
      case Access::Decoded:
        break;
    }
    Value stored = row.table.value(row.record, field);
    if (stored.isNull()) return Truth::Unknown;
    return truthOf(holds(op, compareValues(stored, value)));
  }

  Truth compareNumber(double stored) const {
    return truthOf(holds(op, stored < number ? -1 : (stored > number ? 1 : 0)));
  }
};

namespace {

using Node = RowCondition::Node;

class Compiler {
 public:
  Compiler(const DbfTable& table, const DbfFile* file, const SqlParameters& parameters,
           std::vector<std::shared_ptr<const Column>>& columns)
      : table_(table), file_(file), parameters_(parameters), columns_(columns) {}

  std::unique_ptr<Node> compile(const SqlExpr& expr) {
    auto node = std::make_unique<Node>();
    switch (expr.kind) {
      case SqlExpr::Kind::And:
      case SqlExpr::Kind::Or:
        node->kind = expr.kind == SqlExpr::Kind::And ? Node::Kind::And : Node::Kind::Or;
        node->left = compile(*expr.left);
        node->right = compile(*expr.right);
        break;
      case SqlExpr::Kind::Not:
        node->kind = Node::Kind::Not;
        node->left = compile(*expr.left);
        break;
      case SqlExpr::Kind::IsNull:
        return compileIsNull(expr);
      case SqlExpr::Kind::Compare:
        return compileComparison(expr);
      default:
        throw DbError("Eroare de sintaxa SQL la " + describePosition(expr.position) +
                      ": se astepta o conditie.");
    }
    return node;
  }

 private:
  const DbfTable& table_;
  const DbfFile* file_;
  const SqlParameters& parameters_;
  std::vector<std::shared_ptr<const Column>>& columns_;  // kept alive by the condition

  /// Binds the node to a field: its index, how its bytes are read, its column.
  void bindField(Node& node, std::string_view name) {
    node.field = requireField(table_, name);
    node.access = storedFormOf(table_.fields()[node.field].type);
    node.fieldLength = static_cast<std::uint32_t>(table_.fields()[node.field].length);
    if (file_) {
      columns_.push_back(file_->column(node.field));
      node.column = columns_.back().get();
    }
  }

  std::unique_ptr<Node> constant(Truth truth) {
    auto node = std::make_unique<Node>();
    node->constant = truth;
    return node;
  }

  std::unique_ptr<Node> compileIsNull(const SqlExpr& expr) {
    const SqlExpr& operand = *expr.left;
    if (operand.kind != SqlExpr::Kind::Column) {
      return constant(truthOf(constantValue(operand, parameters_).isNull() != expr.isNotNull));
    }
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::IsNull;
    bindField(*node, operand.name);
    node->isNotNull = expr.isNotNull;
    return node;
  }

  std::unique_ptr<Node> compileComparison(const SqlExpr& expr) {
    const SqlExpr* column = expr.left.get();
    const SqlExpr* other = expr.right.get();
    CompareOp op = expr.op;
    if (column->kind != SqlExpr::Kind::Column) {
      std::swap(column, other);
      op = mirrored(op);
    }
    if (column->kind != SqlExpr::Kind::Column) {
      Value a = constantValue(*expr.left, parameters_);
      Value b = constantValue(*expr.right, parameters_);
      if (a.isNull() || b.isNull()) return constant(Truth::Unknown);
      return constant(truthOf(holds(expr.op, compareValues(a, b))));
    }
    auto node = std::make_unique<Node>();
    node->op = op;
    bindField(*node, column->name);
    if (other->kind == SqlExpr::Kind::Column) {
      node->kind = Node::Kind::CompareColumns;
      node->otherField = requireField(table_, other->name);
      return node;
    }
    Value value = constantValue(*other, parameters_);
    if (value.isNull()) return constant(Truth::Unknown);
    node->kind = Node::Kind::CompareConstant;
    prepareConstant(*node, value);
    return node;
  }

  // Turns the constant into the form the column's stored bytes compare with.
  void prepareConstant(Node& node, const Value& value) {
    const FieldDef& field = table_.fields()[node.field];
    node.value = value;
    switch (node.access) {
      case Access::Text: {
        std::string text = value.asText();
        if (!cp1250::canEncode(text)) {
          node.access = Access::Decoded;  // no stored text can equal it; compare decoded
          node.value = Value(text);
          return;
        }
        node.bytes = std::string(trimRight(cp1250::fromUtf8(text)));
        return;
      }
      case Access::Number:
        node.number = convertForField(value, field).asNumber();
        return;
      case Access::Date: {
        Value date = convertForField(value, field);
        if (date.isNull())
          throw DbError("Valoarea nu este o data pentru campul " + field.name + ".");
        node.dateKey = storedDateKey(storedDate(date.asDate()));
        return;
      }
      case Access::Decoded:
        return;
    }
  }
};

}  // namespace

int requireField(const DbfTable& table, std::string_view name) {
  int field = table.fieldIndex(name);
  if (field < 0) {
    throw DbError("Campul " + std::string(name) + " nu exista in tabela " +
                  table.path().filename().string() + ".");
  }
  return field;
}

Value constantValue(const SqlExpr& expr, const SqlParameters& parameters) {
  if (expr.kind == SqlExpr::Kind::Literal) return expr.literal;
  if (expr.kind != SqlExpr::Kind::Parameter) {
    throw DbError("Eroare de sintaxa SQL la " + describePosition(expr.position) +
                  ": se astepta o valoare.");
  }
  const Value& value = parameters.get(expr.name);
  if (!expr.negateNumber || value.isNull()) return value;
  return Value(-value.asNumber());
}

RowCondition::RowCondition(const SqlExpr* where, const DbfTable& table,
                           const SqlParameters& parameters)
    : table_(&table), file_(dynamic_cast<const DbfFile*>(&table)) {
  if (where) root_ = Compiler(table, file_, parameters, columns_).compile(*where);
}

namespace {

void collectColumns(const SqlExpr& expr, const DbfTable& table, std::vector<int>& fields) {
  if (expr.kind == SqlExpr::Kind::Column) {
    int field = requireField(table, expr.name);
    if (std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  }
  if (expr.left) collectColumns(*expr.left, table, fields);
  if (expr.right) collectColumns(*expr.right, table, fields);
}

}  // namespace

std::vector<int> conditionFields(const SqlExpr* where, const DbfTable& table) {
  std::vector<int> fields;
  if (where) collectColumns(*where, table, fields);
  return fields;
}

RowCondition::~RowCondition() = default;
RowCondition::RowCondition(RowCondition&&) noexcept = default;
RowCondition& RowCondition::operator=(RowCondition&&) noexcept = default;

namespace {

/// The comparisons with constants of a condition made only of them and AND; false for any other.
bool collectComparisons(const Node& node, std::vector<const Node*>& terms) {
  if (node.kind == Node::Kind::CompareConstant) {
    terms.push_back(&node);
    return true;
  }
  return node.kind == Node::Kind::And && collectComparisons(*node.left, terms) &&
         collectComparisons(*node.right, terms);
}

/// One comparison tested down its field's column. Neighbouring records often hold the same value
/// (the lines of one text, the acts of one dossier): the same bytes give the same answer.
class ColumnScan {
 public:
  explicit ColumnScan(const Node& node) : node_(node), column_(*node.column), width_(column_.width()) {
    // The usual comparison, a whole-number column equal to a whole number, reads its digits only.
    wholeEquality_ = node.access == Access::Number && node.op == CompareOp::Equal &&
                     node.number == std::trunc(node.number) && std::fabs(node.number) < 1e15;
    if (wholeEquality_) wanted_ = static_cast<std::int64_t>(node.number);
  }

  /// Starts on the chunk of records from `first` (see Column): records are then read by their
  /// place in it.
  void enterChunk(std::uint32_t first) { chunk_ = column_.at(first); }

  bool matches(const DbfTable& table, std::uint32_t record, std::uint32_t inChunk) {
    std::string_view stored(chunk_ + std::size_t{inChunk} * width_, width_);
    if (last_.data() == nullptr || !sameBytes(stored, last_)) {
      last_ = stored;
      std::int64_t whole = 0;
      StoredNumber kind = wholeEquality_ ? readWholeNumber(stored, whole) : StoredNumber::Other;
      if (kind == StoredNumber::Whole) {
        lastMatched_ = whole == wanted_;
      } else if (kind == StoredNumber::Blank) {
        lastMatched_ = false;  // NULL equals nothing
      } else {
        lastMatched_ = node_.compareStored(stored, RowCondition::Row{table, record}) == Truth::True;
      }
    }
    return lastMatched_;
  }

 private:
  const Node& node_;
  const Column& column_;
  const std::size_t width_;
  const char* chunk_ = nullptr;
  std::string_view last_;
  bool lastMatched_ = false;
  bool wholeEquality_ = false;
  std::int64_t wanted_ = 0;
};

}  // namespace

std::vector<std::uint32_t> RowCondition::matchingRecords() const {
  std::vector<std::uint32_t> records;
  const std::uint32_t count = table_->recordCount();
  if (!file_) {
    for (std::uint32_t record = 0; record < count; ++record) {
      if (!table_->isDeleted(record) && matches(record)) records.push_back(record);
    }
    return records;
  }
  // A table held as a file is walked through its columns of deleted flags and compared fields,
  // which lie together in memory, rather than through its wide records.
  std::vector<const Node*> terms;
  if (root_ && !collectComparisons(*root_, terms)) {
    const auto flags = file_->deletedFlags();
    for (std::uint32_t record = 0; record < count; ++record) {
      if (*flags->at(record) == dbf::kRecordDeleted) continue;
      if (root_->evaluate(Row{*table_, record}) == Truth::True) records.push_back(record);
    }
    return records;
  }
  // No condition, or comparisons joined by AND: a record matches when every one is true.
  const auto flags = file_->deletedFlags();
  if (terms.empty()) {
    for (std::uint32_t record = 0; record < count; ++record) {
      if (*flags->at(record) != dbf::kRecordDeleted) records.push_back(record);
    }
    return records;
  }
  std::vector<ColumnScan> scans;
  for (const Node* term : terms) scans.emplace_back(*term);
  // Chunk by chunk of the columns (the smallest chunk of them), so that the inner loop reads
  // plain memory.
  std::uint32_t step = flags->chunkRecords();
  for (const Node* term : terms) step = std::min(step, term->column->chunkRecords());
  for (std::uint32_t first = 0; first < count; first += step) {
    const std::uint32_t end = std::min<std::uint32_t>(count, first + step);
    const char* deleted = flags->at(first);
    for (ColumnScan& scan : scans) scan.enterChunk(first);
    if (scans.size() == 1) {  // the usual case, in a loop of its own
      ColumnScan& scan = scans.front();
      for (std::uint32_t record = first; record < end; ++record) {
        if (deleted[record - first] != dbf::kRecordDeleted && scan.matches(*table_, record, record - first)) {
          records.push_back(record);
        }
      }
      continue;
    }
    for (std::uint32_t record = first; record < end; ++record) {
      if (deleted[record - first] == dbf::kRecordDeleted) continue;
      bool matched = true;
      for (ColumnScan& scan : scans) {
        if (!scan.matches(*table_, record, record - first)) {
          matched = false;
          break;
        }
      }
      if (matched) records.push_back(record);
    }
  }
  return records;
}

bool RowCondition::matches(std::uint32_t record) const {
  if (!root_) return true;
  return root_->evaluate(Row{*table_, record}) == Truth::True;
}

}  // namespace zav::db
