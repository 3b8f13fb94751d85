#pragma once
// The memo file (.dbt) beside a table whose memo fields (M, B, G) hold block numbers: the texts and
// binary values they point to. dBase III ends a memo with 0x1A; dBase IV and 7 start it with a
// block header (FF FF 08 00) and its length. Read only: this engine never writes memo values.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "DbfTable.h"

namespace zav::db {

/// True for the field types that point into the memo file.
bool isMemoType(FieldType type);

/// The memo file of a table: the same name with the extension .dbt, in any letter case. Empty
/// when there is none.
std::filesystem::path findMemoFile(const std::filesystem::path& table);

class MemoFile {
 public:
  /// No memo file: every memo field reads as NULL.
  MemoFile() = default;
  /// Over the memo file's bytes; `level` is the table's (3: 0x1A-terminated memos).
  MemoFile(std::string bytes, int level);

  /// Where the field's stored bytes point: a block number in ASCII digits, blank for none.
  /// Returns the memo's bytes; std::nullopt for a blank field or an empty memo. Throws DbError
  /// (naming `fieldName` of `tableName`) when the number is not one or points outside the file.
  std::optional<std::string_view> at(std::string_view raw, const std::string& fieldName,
                                     const std::string& tableName) const;

 private:
  std::shared_ptr<const std::string> bytes_;
  std::size_t blockSize_ = 512;
  bool headed_ = true;  // blocks may start with a header giving the memo's length
};

}  // namespace zav::db
