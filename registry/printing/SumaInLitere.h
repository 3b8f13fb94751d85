#pragma once
// An amount written in Romanian words, as documents spell sums of money and surfaces.

#include <string>
#include <string_view>

namespace zav::registry {

/// The integer part of the amount in words, joined without blanks ("1234" gives
/// "unamiidouasutetreizecisipatru"). "," is a thousands mark and is dropped; what follows the
/// first "." is not spelled. `gen` 1 ends "una" as "unu" and "doua" as "doi"; 3 ends "una" as
/// "unu"; other values keep the feminine endings.
/// Throws EroareRegistru for a text that is not a number and for more than twelve integer digits
/// (nothing beyond the billions can be named).
std::string SumaInLitere(std::string_view suma, int gen);

}  // namespace zav::registry
