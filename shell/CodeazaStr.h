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

namespace zav::shell {

/// The online account's e-mail and password as Local.set keeps them: each character's code
/// (code page 1250) in three decimal digits, "A" as "065". Not encryption either.
std::string CodeazaCifre(std::string_view utf8);
/// Reads the digits back three at a time; stops at the first group that is no character code.
std::string DecodeazaCifre(std::string_view cifre);

}  // namespace zav::shell
