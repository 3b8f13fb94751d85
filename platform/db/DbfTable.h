#pragma once
// One dBase table file (levels III, IV, V and 7), with its memo file when it has one. The SQL
// layer reads and writes tables only through this class and Connection; the format stays here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace zav::db {

enum class FieldType : char {
  Char = 'C',
  Numeric = 'N',  // DECIMAL(p,s): right-aligned digits
  Date = 'D',
  Logical = 'L',
  Float = 'F',
  Integer = 'I',
  Double = 'O',
  // Read only:
  Memo = 'M',           // a text in the memo file (.dbt)
  Binary = 'B',         // binary data in the memo file, read as text of the same bytes
  General = 'G',        // OLE data in the memo file, read as text of the same bytes
  AutoIncrement = '+',  // a whole number given by the writing program, stored as Integer
  Timestamp = '@',      // a date and time, read as a number: days since 30.12.1899, the time
                        // of day as the fraction
};

struct FieldDef {
  std::string name;  // as written in the file (case kept)
  FieldType type = FieldType::Char;
  int length = 0;    // bytes in the record
  int decimals = 0;
};

class Journal;

/// An open table. Reading is cheap and decodes only the field asked for; writing goes through
/// the journal of the connection's transaction (see Connection), so it can be undone.
class DbfTable {
 public:
  virtual ~DbfTable() = default;

  virtual const std::filesystem::path& path() const = 0;
  /// 3, 4, 5 or 7.
  virtual int level() const = 0;
  virtual const std::vector<FieldDef>& fields() const = 0;
  /// The index of a field by name, ignoring letter case; -1 when the table has no such field.
  virtual int fieldIndex(std::string_view name) const = 0;

  virtual std::uint32_t recordCount() const = 0;
  virtual bool isDeleted(std::uint32_t record) const = 0;
  /// The decoded value: CHAR right-trimmed and converted to UTF-8, a blank field is Null.
  virtual Value value(std::uint32_t record, int field) const = 0;
  /// The field's stored bytes, for fast scans (valid until the next write to the table).
  virtual std::string_view rawField(std::uint32_t record, int field) const = 0;

  /// Writes a field. A Null blanks it. Throws DbError (Romanian message) when the value does not
  /// fit the field, is of the wrong kind, or holds a character code page 1250 cannot store.
  virtual void setValue(std::uint32_t record, int field, const Value& value) = 0;
  /// Appends a blank record and returns its number.
  virtual std::uint32_t appendRecord() = 0;
  virtual void markDeleted(std::uint32_t record) = 0;
};

}  // namespace zav::db
