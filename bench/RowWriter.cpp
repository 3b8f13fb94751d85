/*
 * Appends records to one table and fills their fields by column name, caching each name's field
 * index after the first lookup. Call newRow before any setter, because every setter writes into
 * the record that newRow last appended.
 */
#include "RowWriter.h"

#include <stdexcept>

#include "SampleText.h"

namespace zav::bench {

RowWriter::RowWriter(db::DbfTable& table) : table_(table) {}

void RowWriter::newRow() { record_ = table_.appendRecord(); }

int RowWriter::field(std::string_view column) {
  // The cache is keyed by the exact column text, so one column spelled two ways is looked up in
  // the table twice.
  auto found = fields_.find(std::string(column));
  if (found != fields_.end()) return found->second;
  int index = table_.fieldIndex(column);
  // A name the table does not have throws, and the error names the table's file.
  if (index < 0)
    throw std::runtime_error(table_.path().filename().string() + " has no column " +
                             std::string(column) + ".");
  fields_.emplace(std::string(column), index);
  return index;
}

void RowWriter::text(std::string_view column, const std::string& value) {
  // An empty text returns before any lookup, so the field stays blank.
  if (value.empty()) return;
  int index = field(column);
  table_.setValue(record_, index, db::Value(fitColumn(value, table_.fields()[index].length)));
}

void RowWriter::number(std::string_view column, double value) {
  table_.setValue(record_, field(column), db::Value(value));
}

void RowWriter::date(std::string_view column, db::Date value) {
  if (value.isValid()) table_.setValue(record_, field(column), db::Value(value));
}

void RowWriter::flag(std::string_view column, bool set) {
  if (set) table_.setValue(record_, field(column), db::Value("X"));
}

}  // namespace zav::bench
