#pragma once
// Text that may stand in an XML document.

#include <string>
#include <string_view>

namespace zav::docx {

/// The text as valid UTF-8 of characters XML allows: a byte that begins no valid UTF-8 sequence
/// becomes U+FFFD; "\r\n", "\n" and "\r" become one "\r" (a line break); a tab stays; any other
/// control character, and the non-characters U+FFFE and U+FFFF, are dropped.
std::string cleanValueText(std::string_view text);

/// Whether the text shows nothing a reader sees: only blanks, tabs, line breaks and no-break
/// spaces (U+00A0, U+2007, U+202F), or nothing at all.
bool isBlankText(std::string_view text);

}  // namespace zav::docx
