/*
 * Byte-level helpers on UTF-8 text: trimming, counting characters and comparing letters without
 * regard to ASCII case.
 */
#include "TextRegistru.h"

namespace zav::registry {

std::string_view Taie(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::size_t Caractere(std::string_view text) {
  std::size_t n = 0;
  // Counts every byte that is not a 10xxxxxx continuation byte; "Ă" takes two bytes but counts as
  // one character.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool EgalFaraCaz(std::string_view a, std::string_view b) {
  a = Taie(a);
  b = Taie(b);
  if (a.size() != b.size()) return false;
  // Only A to Z are folded, so "Ă" and "ă" still compare unequal.
  auto mic = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (mic(a[i]) != mic(b[i])) return false;
  }
  return true;
}

}  // namespace zav::registry
