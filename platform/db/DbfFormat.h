#pragma once
// The dBase file format: the header and field descriptors of levels III/IV/V (32-byte descriptors)
// and 7 (48-byte descriptors), and the text form of each field type inside a record.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DbfTable.h"

namespace zav::db::dbf {

constexpr char kRecordLive = ' ';
constexpr char kRecordDeleted = '*';
constexpr char kEndOfFile = 0x1A;
constexpr char kHeaderEnd = 0x0D;
/// Language driver id of code page 1250.
constexpr unsigned char kLanguageDriverCp1250 = 0xC8;

/// The header's incomplete-transaction flag: set while a commit writes the table.
constexpr std::size_t kIncompleteFlagOffset = 14;
/// The commit counter, in the 12 header bytes the format reserves for multi-user use (other
/// programs leave them alone): every commit of this engine moves it, so a process sees another's
/// commit whatever the file system's times say. 64 bits, little-endian.
constexpr std::size_t kCommitCounterOffset = 16;
/// The header bytes that hold the flag and the counter: every level's header has them.
constexpr std::size_t kStateBytes = 24;

/// The commit counter of a header (0 when the header is shorter than the counter's place).
std::uint64_t commitCounter(std::string_view header);
void setCommitCounter(std::string& header, std::uint64_t counter);

/// What the header says about the file, checked against the file's size.
struct Layout {
  int level = 7;
  unsigned char version = 0x04;
  std::uint32_t headerLength = 0;
  std::uint32_t recordLength = 0;
  std::uint32_t recordCount = 0;
  std::vector<FieldDef> fields;
  std::vector<std::uint32_t> offsets;  // of each field inside a record (after the deleted flag)

  std::size_t recordOffset(std::uint32_t record) const {
    return headerLength + static_cast<std::size_t>(record) * recordLength;
  }
};

/// Parses and checks the header of a whole file. Throws DbError naming `fileName` when the file is
/// damaged: empty, header shorter than stated, lengths that do not add up, rows past the end.
Layout parseLayout(std::string_view file, const std::string& fileName);

/// The same from the start of a file of `fileSize` bytes: `head` holds its first
/// min(fileSize, kMaxHeaderLength) bytes, which include the whole header.
Layout parseLayout(std::string_view head, std::uint64_t fileSize, const std::string& fileName);

/// The longest header the format can state (its length is a 16-bit number).
constexpr std::size_t kMaxHeaderLength = 0xFFFF;

/// The bytes of an empty table (header, field descriptors, end-of-file mark) at `level` (3, 4 or
/// 7). Throws DbError for a field the level cannot hold (name too long, bad width or type).
std::string buildEmptyTable(int level, const std::vector<FieldDef>& fields);

/// The bytes of an empty table without checking the fields as new ones (a table rebuilt with the
/// fields it already has).
std::string buildTableBytes(int level, const std::vector<FieldDef>& fields);

/// Throws DbError when a new field cannot be created at `level` (name, type, width, decimals).
void checkFieldDefinition(const FieldDef& field, int level);

/// Writes the record count and today's date into the header bytes.
void stampHeader(std::string& file, std::uint32_t recordCount);

/// A stored text without its padding: trailing blanks and NULs.
std::string_view trimRight(std::string_view text);

/// Decodes one stored field. Blank reads as Null; CHAR is right-trimmed and converted to UTF-8.
Value decodeField(const FieldDef& field, int level, std::string_view raw);

/// Encodes a value into the field's `length` bytes. Throws DbError (naming the field) when the
/// value does not fit, is of the wrong kind, or cannot be stored in code page 1250.
std::string encodeField(const FieldDef& field, int level, const Value& value);

/// The field's type as written in messages, e.g. "CHAR(32)", "DECIMAL(10,0)", "DATE".
std::string describeField(const FieldDef& field);

}  // namespace zav::db::dbf
