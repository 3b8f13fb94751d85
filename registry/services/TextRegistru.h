#pragma once
// Comparisons of registry texts: dossier types and stages match after trimming and without regard
// to letter case.

#include <string>
#include <string_view>

namespace zav::registry {

/// The text without leading and trailing blanks.
std::string_view Taie(std::string_view text);

/// The number of characters of a UTF-8 text.
std::size_t Caractere(std::string_view text);

/// True when the two texts are equal after trimming, ignoring the case of ASCII letters.
bool EgalFaraCaz(std::string_view a, std::string_view b);

}  // namespace zav::registry
