#pragma once
// The statement tree that SqlParser builds and SqlExecutor runs.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "DbfTable.h"
#include "SqlTokenizer.h"
#include "Value.h"

namespace zav::db {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

/// A node of a WHERE condition or a value: a column, a literal, a :NAME parameter, a comparison,
/// IS [NOT] NULL, AND, OR or NOT.
struct SqlExpr {
  enum class Kind { Column, Literal, Parameter, Compare, IsNull, And, Or, Not };

  Kind kind = Kind::Literal;
  std::string name;           // Column, Parameter
  Value literal;              // Literal (NULL, a number or a text)
  bool negateNumber = false;  // Parameter written as -:NAME
  CompareOp op = CompareOp::Equal;
  bool isNotNull = false;          // IsNull written as IS NOT NULL
  std::unique_ptr<SqlExpr> left;   // Compare, IsNull, And, Or, Not
  std::unique_ptr<SqlExpr> right;  // Compare, And, Or
  SourcePosition position;
};
using SqlExprPtr = std::unique_ptr<SqlExpr>;

struct SelectItem {
  enum class Kind { AllColumns, Column, Max, Count };
  Kind kind = Kind::Column;
  std::string column;  // Column and Max
  std::string alias;   // AS name; empty when none
  SourcePosition position;
};

struct OrderItem {
  std::string column;
  bool descending = false;
  SourcePosition position;
};

struct SelectStatement {
  std::vector<SelectItem> items;
  std::string table;
  SqlExprPtr where;  // null when there is no WHERE
  std::vector<OrderItem> orderBy;
};

struct InsertStatement {
  std::string table;
  std::vector<std::string> columns;
  std::vector<SqlExprPtr> values;  // Literal or Parameter, one per column
};

struct Assignment {
  std::string column;
  SqlExprPtr value;  // Literal (NULL included) or Parameter
  SourcePosition position;
};

struct UpdateStatement {
  std::string table;
  std::vector<Assignment> assignments;
  SqlExprPtr where;
};

struct DeleteStatement {
  std::string table;
  SqlExprPtr where;
};

struct CreateTableStatement {
  std::string table;
  std::vector<FieldDef> columns;
};

struct AlterTableStatement {
  std::string table;
  FieldDef column;  // ADD column type
};

/// One parsed statement and the names of the parameters it uses, in order of first use.
struct SqlStatement {
  std::variant<SelectStatement, InsertStatement, UpdateStatement, DeleteStatement,
               CreateTableStatement, AlterTableStatement>
      body;
  std::vector<std::string> parameters;

  bool isSelect() const { return std::holds_alternative<SelectStatement>(body); }
};

}  // namespace zav::db
