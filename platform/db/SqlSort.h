#pragma once
// ORDER BY and MAX over the columns of a table: each record's key is read from the columns of the
// key fields (never from whole rows), NULLs first, texts in collation order (see Collation.h).

#include <cstdint>
#include <vector>

#include "DbfFile.h"
#include "SqlStatement.h"

namespace zav::db {

/// The fields the ORDER BY items name; throws DbError for an unknown column.
std::vector<int> orderFields(const DbfFile& table, const std::vector<OrderItem>& orderBy);

/// Sorts the records by the ORDER BY items; records with equal keys keep their order. The
/// columns of the key fields must be built (see DbfFile::readColumns).
void sortRecords(const DbfFile& table, const std::vector<OrderItem>& orderBy, std::vector<std::uint32_t>& records);

/// The greatest non-null value of the field among the records, in the order ORDER BY gives;
/// NULL when there is none. The field's column must be built.
Value maximumOf(const DbfFile& table, int field, const std::vector<std::uint32_t>& records);

}  // namespace zav::db
