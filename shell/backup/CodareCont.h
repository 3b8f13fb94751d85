#pragma once
// How Local.set keeps the online account's e-mail and password.

#include <string>
#include <string_view>

namespace zav::shell {

/// The online account's e-mail and password as Local.set keeps them: each character's code
/// (code page 1250) in three decimal digits, "A" as "065". Not encryption: it only hides them from a casual reader.
std::string CodeazaCifre(std::string_view utf8);
/// Reads the digits back three at a time; stops at the first group that is no character code.
std::string DecodeazaCifre(std::string_view cifre);

}  // namespace zav::shell
