/*
 * Tidies raw bytes: CurataText trims, blanks out quotes and collapses blanks in one pass, while
 * Inlocuieste replaces left to right without searching the replaced text again.
 */
#include "PrelucrareText.h"

namespace zav::registry {

namespace {

// Covers every byte up to 0x20, so blank, tab, CR and LF; the unsigned cast keeps UTF-8 bytes of
// 0x80 and above from counting as control.
bool esteGolSauControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string CurataText(std::string_view text) {
  std::size_t inceput = 0;
  std::size_t sfarsit = text.size();
  while (inceput < sfarsit && esteGolSauControl(text[inceput])) ++inceput;
  while (sfarsit > inceput && esteGolSauControl(text[sfarsit - 1])) --sfarsit;
  std::string rezultat;
  rezultat.reserve(sfarsit - inceput);
  for (char c : text.substr(inceput, sfarsit - inceput)) {
    // Quotes turn into blanks only after trimming, so "\"x\"" gives " x " with a blank at each
    // end; tabs inside are kept, and only plain blanks collapse.
    if (c == '"') c = ' ';
    if (c == ' ' && !rezultat.empty() && rezultat.back() == ' ') continue;
    rezultat += c;
  }
  return rezultat;
}

std::string Inlocuieste(std::string_view text, std::string_view cautat,
                        std::string_view inlocuitor) {
  if (cautat.empty()) return std::string(text);
  std::string rezultat;
  std::size_t pozitie = 0;
  for (std::size_t gasit; (gasit = text.find(cautat, pozitie)) != std::string_view::npos;
       pozitie = gasit + cautat.size()) {
    rezultat.append(text.substr(pozitie, gasit - pozitie));
    rezultat.append(inlocuitor);
  }
  rezultat.append(text.substr(pozitie));
  return rezultat;
}

}  // namespace zav::registry
