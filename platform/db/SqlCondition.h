#pragma once
// A WHERE condition bound to one table and to the statement's parameter values, tested record by
// record. Comparisons of a column with a value read the field's stored bytes where they can, so a
// scan decodes nothing but the fields the condition needs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Column.h"
#include "DbfTable.h"
#include "SqlParameters.h"
#include "SqlStatement.h"

namespace zav::db {

class DbfFile;

class RowCondition {
 public:
  /// `where` may be null (every record matches). Throws DbError for an unknown column, an unset
  /// parameter or values that cannot be compared with their column.
  RowCondition(const SqlExpr* where, const DbfTable& table, const SqlParameters& parameters);
  ~RowCondition();
  RowCondition(RowCondition&&) noexcept;
  RowCondition& operator=(RowCondition&&) noexcept;

  /// True when the record satisfies the condition. A comparison with NULL is never true.
  bool matches(std::uint32_t record) const;

  /// The table's records that are not deleted and satisfy the condition, in file order.
  std::vector<std::uint32_t> matchingRecords() const;

  struct Node;
  struct Row;

 private:
  const DbfTable* table_;
  const DbfFile* file_;  // the same table when it is held as a file: fields are read from columns
  std::vector<std::shared_ptr<const Column>> columns_;
  std::unique_ptr<Node> root_;
};

/// The fields a WHERE condition reads (none for a null one); throws DbError for an unknown column.
std::vector<int> conditionFields(const SqlExpr* where, const DbfTable& table);

/// The field index of `name` in `table`; throws DbError naming the column and the table.
int requireField(const DbfTable& table, std::string_view name);

/// The value of a Literal or Parameter node, a negated parameter negated.
Value constantValue(const SqlExpr& expr, const SqlParameters& parameters);

}  // namespace zav::db
