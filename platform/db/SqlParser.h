#pragma once
// Reads the text of one SQL statement into a statement tree.

#include <string_view>

#include "SqlStatement.h"

namespace zav::db {

/// Parses one statement (it may span several lines and end with ';'). Keywords ignore letter
/// case. Throws DbError naming the line, column and position of the first error.
SqlStatement parseSql(std::string_view sql);

}  // namespace zav::db
