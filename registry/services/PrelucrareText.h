#pragma once
// Tidying what the operator types before it is stored or put into a document.

#include <string>
#include <string_view>

namespace zav::registry {

/// Trims blanks and control characters at both ends, turns every double quote into a blank, then
/// leaves one blank wherever several stand together.
std::string CurataText(std::string_view text);

/// Replaces every occurrence of `cautat`, scanning from the left; replaced text is not searched
/// again. An empty `cautat` leaves the text unchanged.
std::string Inlocuieste(std::string_view text, std::string_view cautat,
                        std::string_view inlocuitor);

}  // namespace zav::registry
