#pragma once
// The bytes a dBase table holds in one column of one row, read from the file itself (dBase III
// and level 7 headers), apart from the program's engine: what another program reading the table
// would find.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace zav::test {

namespace detail {

inline unsigned littleEndian(const std::string& bytes, std::size_t at, int width) {
  unsigned value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
  return value;
}

/// Column names compare without regard to letter case, as the tables' readers do.
inline bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

/// `path`, or the file of its folder whose name differs only in letter case.
inline std::filesystem::path fileFound(const std::filesystem::path& path) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
    if (sameName(entry.path().filename().string(), path.filename().string())) return entry.path();
  }
  return path;
}

}  // namespace detail

/// `text` without the blanks around it.
inline std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The raw bytes of `column` in the row of `table` whose `key` column holds `keyValue` (compared
/// without the blanks around it); nothing when no row has it. A date column gives "yyyymmdd", or
/// blanks for no date.
inline std::optional<std::string> rawColumn(const std::filesystem::path& table,
                                            const std::string& key, const std::string& keyValue,
                                            const std::string& column) {
  std::ifstream in(detail::fileFound(table), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 32) {
    ADD_FAILURE() << table << " is not a table";
    return std::nullopt;
  }
  const bool level7 = (static_cast<unsigned char>(bytes[0]) & 0x07) == 4;
  const std::size_t descriptor = level7 ? 48 : 32;
  const std::size_t nameLength = level7 ? 32 : 11;
  const std::size_t lengthAt = level7 ? 33 : 16;
  const unsigned rows = detail::littleEndian(bytes, 4, 4);
  const unsigned headerLength = detail::littleEndian(bytes, 8, 2);
  const unsigned rowLength = detail::littleEndian(bytes, 10, 2);

  std::size_t keyOffset = 0, keyWidth = 0, columnOffset = 0, columnWidth = 0;
  std::size_t offset = 1;  // the deletion mark
  for (std::size_t at = level7 ? 68 : 32; at + descriptor <= headerLength && bytes[at] != '\r';
       at += descriptor) {
    std::string name = bytes.substr(at, nameLength);
    name = name.substr(0, name.find('\0'));
    const std::size_t width = static_cast<unsigned char>(bytes[at + lengthAt]);
    if (detail::sameName(name, key)) std::tie(keyOffset, keyWidth) = std::pair{offset, width};
    if (detail::sameName(name, column))
      std::tie(columnOffset, columnWidth) = std::pair{offset, width};
    offset += width;
  }
  if (keyWidth == 0 || columnWidth == 0) {
    ADD_FAILURE() << table << " has no column " << key << " or " << column;
    return std::nullopt;
  }
  for (unsigned row = 0; row < rows; ++row) {
    const std::size_t start = headerLength + static_cast<std::size_t>(row) * rowLength;
    if (start + rowLength > bytes.size() || bytes[start] == '*') continue;
    if (trimmed(bytes.substr(start + keyOffset, keyWidth)) != keyValue) continue;
    return bytes.substr(start + columnOffset, columnWidth);
  }
  return std::nullopt;
}

/// "dd.MM.yyyy" as a date column holds it, "yyyymmdd"; "" as a blank date.
inline std::string rawDate(const std::string& shown) {
  if (shown.empty()) return std::string(8, ' ');
  return shown.substr(6, 4) + shown.substr(3, 2) + shown.substr(0, 2);
}

}  // namespace zav::test
