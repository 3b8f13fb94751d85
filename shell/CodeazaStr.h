#pragma once
// The scramble under which the administrator password is stored. It is deterministic and the
// same on every computer, so the stored text is compared, never decoded. It hides the password
// from a casual reader only: it is not encryption.

#include <string>
#include <string_view>

namespace zav::shell {

/// Scrambles the bytes of `text` (code page 1250); the result is longer than the input.
std::string CodeazaStr(std::string_view text);

}  // namespace zav::shell
