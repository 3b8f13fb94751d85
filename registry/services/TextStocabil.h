#pragma once
// Whether a text typed in a window can be kept in the tables, whose code page (1250) holds the
// Romanian letters but not every character a keyboard or a copied text brings ("m²", "≤", a
// Cyrillic letter that looks Latin). The windows refuse such a text naming the field by its label
// and every character that cannot be kept, with its code, so the clerk sees which one to replace.
// The settings files share the code page and keep each value on one line, so a line break pasted
// into a field cannot be kept there either.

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

/// As CaractereNestocabile, for a value of a settings file: also the line breaks (CR, LF).
std::vector<char32_t> CaractereNestocabileInSetari(std::string_view text);

/// The refusal of a setting's text, in the words of MesajTextNestocabil, naming the characters
/// CaractereNestocabileInSetari finds. Empty when the settings file can keep the text.
std::string MesajSetareNestocabila(std::string_view eticheta, std::string_view text);

/// The refusal of a password the settings file cannot hold (it is stored there, scrambled),
/// naming those characters; empty for a password that can be kept.
std::string MesajParolaNestocabila(std::string_view parola);

/// "\"Ω\" (U+03A9)" for a character the clerk can see on its own; "U+000A (invizibil)" for a
/// line break, a blank other than the space, a format character or a joining mark.
std::string DescriereCaracter(char32_t caracter);

/// Whether the character shows on its own (DescriereCaracter names it with its glyph).
bool CaracterVizibil(char32_t caracter);

}  // namespace zav::registry
