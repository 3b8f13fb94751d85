#pragma once
// The order in which ORDER BY sorts texts: Romanian alphabetical order (a ă â b ... i î ... s ș t ț
// ... z) without regard to letter case; other accented letters of code page 1250 sort with their
// plain letter; blanks, digits and signs before letters. Two texts equal in that order compare by
// their bytes, so only identical texts are equal. Comparisons in WHERE stay exact (byte order).

#include <string>
#include <string_view>

namespace zav::db {

/// Compares two code page 1250 texts (trailing blanks already dropped) in that order: <0, 0, >0.
int compareCollated(std::string_view a, std::string_view b);

/// Appends to `key` a form of the code page 1250 text whose bytes sort (as unsigned bytes, a
/// shorter key first) in that order.
void appendCollationKey(std::string_view text, std::string& key);

}  // namespace zav::db
