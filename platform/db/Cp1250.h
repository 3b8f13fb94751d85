#pragma once
// Code page 1250, the code page of the tables, INI files and archive entry names. The Romanian
// comma-below letters are stored in the places of the cedilla letters and read back as comma-below
// letters, so Romanian text round-trips.

#include <string>
#include <string_view>
#include <vector>

namespace zav::cp1250 {

/// Converts UTF-8 text to code page 1250. Throws zav::db::DbError with a Romanian message naming
/// the first character that the code page cannot hold, or on malformed UTF-8.
std::string fromUtf8(std::string_view utf8);

/// Converts code page 1250 bytes to UTF-8. Every byte has a meaning, so this never fails.
std::string toUtf8(std::string_view bytes);

/// True when every character of the UTF-8 text can be stored in code page 1250.
bool canEncode(std::string_view utf8);

/// Every character of the UTF-8 text that the code page cannot hold, each once, in the order they
/// come; a byte that begins no whole UTF-8 sequence counts as U+FFFD.
std::vector<char32_t> charactersNotEncodable(std::string_view utf8);

/// The first character of the UTF-8 text that does not read back unchanged from code page 1250:
/// a cedilla letter (it comes back with a comma below), a character the code page cannot hold,
/// or a byte of malformed UTF-8. Empty when the whole text reads back as it is.
std::string firstNotReadBack(std::string_view utf8);

}  // namespace zav::cp1250
