#pragma once
// Whether a text typed in a window can be kept in the tables, whose code page (1250) holds the
// Romanian letters but not every character a keyboard or a copied text brings ("m²", "≤", a
// Cyrillic letter that looks Latin). The windows refuse such a text naming the field by its label
// and every character that cannot be kept, with its code, so the clerk sees which one to replace.

#include <string>
#include <string_view>
#include <vector>

namespace zav::registry {

/// The characters of the UTF-8 text that the tables cannot hold, each once, in the order they
/// first appear; a byte that is no UTF-8 counts as U+FFFD.
std::vector<char32_t> CaractereNestocabile(std::string_view text);

/// The refusal of a text with such characters, naming the field by its label:
///   Campul "Nume" contine caractere care nu pot fi pastrate in baza de date: "С" (U+0421), ...
/// Empty when the whole text can be kept.
std::string MesajTextNestocabil(std::string_view eticheta, std::string_view text);

}  // namespace zav::registry
