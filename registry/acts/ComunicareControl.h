#pragma once
// How a control report was communicated (`CTRLCOM`). Earlier versions wrote "Afișare" and
// "Poștă recomandată" as their UTF-8 bytes into the code-page column, so those rows read back as
// mojibake; reading them through TextComunicareControl gives the proper text again.

#include <array>
#include <string>
#include <string_view>

namespace zav::registry {

/// The entries of the communication drop-down, in the order shown.
inline constexpr std::array<std::string_view, 3> ModuriComunicareControl{
    "Personal", "Afișare", "Poștă recomandată"};

/// The stored `CTRLCOM` value as text: a value holding the UTF-8 bytes of one of the entries
/// (as earlier versions stored it) gives that entry; any other value is returned unchanged.
std::string TextComunicareControl(std::string_view stocat);

}  // namespace zav::registry
