#include "SqlCondition.h"

#include "Cp1250.h"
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

int compareBytes(std::string_view a, std::string_view b) {
  int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// How a column's stored bytes are read for a comparison.
enum class Access { Text, Number, Date, Decoded };

Access accessFor(FieldType type) {
  switch (type) {
    case FieldType::Char:
      return Access::Text;
    case FieldType::Numeric:
    case FieldType::Float:
      return Access::Number;
    case FieldType::Date:
      return Access::Date;
    default:
      return Access::Decoded;
  }
}

}  // namespace

struct RowCondition::Node {
  enum class Kind { Constant, And, Or, Not, IsNull, CompareConstant, CompareColumns };
  Kind kind = Kind::Constant;
  Truth constant = Truth::Unknown;
  std::unique_ptr<Node> left, right;
  int field = -1, otherField = -1;
  Access access = Access::Decoded;
  CompareOp op = CompareOp::Equal;
  bool isNotNull = false;
  std::string bytes;  // the constant as stored: code page 1250 text or "yyyyMMdd"
  double number = 0;
  Value value;  // the constant, for decoded comparisons

  Truth evaluate(const DbfTable& table, std::uint32_t record) const {
    switch (kind) {
      case Kind::Constant:
        return constant;
      case Kind::And: {
        Truth a = left->evaluate(table, record);
        if (a == Truth::False) return a;
        Truth b = right->evaluate(table, record);
        return b == Truth::False ? b : (a == Truth::True && b == Truth::True ? b : Truth::Unknown);
      }
      case Kind::Or: {
        Truth a = left->evaluate(table, record);
        if (a == Truth::True) return a;
        Truth b = right->evaluate(table, record);
        return b == Truth::True ? b : (a == Truth::False && b == Truth::False ? b : Truth::Unknown);
      }
      case Kind::Not: {
        Truth a = left->evaluate(table, record);
        return a == Truth::Unknown ? a : truthOf(a == Truth::False);
      }
      case Kind::IsNull:
        return truthOf(isNullField(table, record, field) != isNotNull);
      case Kind::CompareConstant:
        return compareWithConstant(table, record);
      case Kind::CompareColumns: {
        Value a = table.value(record, field);
        Value b = table.value(record, otherField);
        if (a.isNull() || b.isNull()) return Truth::Unknown;
        return truthOf(holds(op, compareValues(a, b)));
      }
    }
    return Truth::Unknown;
  }

  static bool isNullField(const DbfTable& table, std::uint32_t record, int field) {
    switch (accessFor(table.fields()[field].type)) {
      case Access::Text:
        return trimRight(table.rawField(record, field)).find_first_not_of(' ') ==
               std::string_view::npos;
      case Access::Date:
        return !holdsStoredDate(table.rawField(record, field));
      default:
        return table.value(record, field).isNull();
    }
  }

  Truth compareWithConstant(const DbfTable& table, std::uint32_t record) const {
    switch (access) {
      case Access::Text: {
        std::string_view raw = trimRight(table.rawField(record, field));
        if (raw.empty()) return Truth::Unknown;
        return truthOf(holds(op, compareBytes(raw, bytes)));
      }
      case Access::Date: {
        std::string_view raw = table.rawField(record, field);
        if (!holdsStoredDate(raw)) return Truth::Unknown;
        return truthOf(holds(op, compareBytes(raw, bytes)));
      }
      case Access::Number: {
        bool ok = true;
        auto stored = parseStoredNumber(table.rawField(record, field), ok);
        if (!ok) break;
        if (!stored) return Truth::Unknown;
        return truthOf(holds(op, *stored < number ? -1 : (*stored > number ? 1 : 0)));
      }
      case Access::Decoded:
        break;
    }
    Value stored = table.value(record, field);
    if (stored.isNull()) return Truth::Unknown;
    return truthOf(holds(op, compareValues(stored, value)));
  }
};

namespace {

using Node = RowCondition::Node;

class Compiler {
 public:
  Compiler(const DbfTable& table, const SqlParameters& parameters)
      : table_(table), parameters_(parameters) {}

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
  const SqlParameters& parameters_;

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
    node->field = requireField(table_, operand.name);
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
    node->field = requireField(table_, column->name);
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
    node.access = accessFor(field.type);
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
        node.bytes = storedDate(date.asDate());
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
    : table_(&table) {
  if (where) root_ = Compiler(table, parameters).compile(*where);
}

RowCondition::~RowCondition() = default;
RowCondition::RowCondition(RowCondition&&) noexcept = default;
RowCondition& RowCondition::operator=(RowCondition&&) noexcept = default;

bool RowCondition::matches(std::uint32_t record) const {
  return !root_ || root_->evaluate(*table_, record) == Truth::True;
}

}  // namespace zav::db
