/*
 * Text helpers for the administration form: cleaning a typed text, checking a fiscal code's
 * control digit, and checking the shape of an e-mail address.
 */
#include "VerificariText.h"

#include <cctype>

namespace zav::shell {

namespace {

bool esteCifra(char c) { return c >= '0' && c <= '9'; }

bool caracterEmail(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || esteCifra(c) || c == '-' ||
         c == '.' || c == '_';
}

bool doarCaractereEmail(std::string_view parte) {
  for (char c : parte) {
    if (!caracterEmail(c)) return false;
  }
  return true;
}

}  // namespace

// Only blanks are trimmed, not tabs. A text made only of blanks gives an empty string.
std::string CurataText(std::string_view text) {
  std::size_t inceput = text.find_first_not_of(' ');
  if (inceput == std::string_view::npos) return {};
  std::size_t sfarsit = text.find_last_not_of(' ');
  std::string rezultat;
  for (char c : text.substr(inceput, sfarsit - inceput + 1)) {
    if (c == '"') c = ' ';
    if (c == ' ' && !rezultat.empty() && rezultat.back() == ' ') continue;
    rezultat += c;
  }
  return rezultat;
}

// For example, "RO 1234565" loses its blank and its letters and becomes "1234565", padded to
// "0001234565". Its first nine digits weighted give 72; 720 % 11 is 5, and 5 % 10 is 5, which
// matches the last digit, so the code is accepted.
bool VerificaCUI(std::string_view text) {
  std::string cod;
  for (char c : text) {
    if (c != ' ') cod += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (cod.size() < 3) return false;
  std::size_t primaCifra = 0;
  while (primaCifra < cod.size() && !esteCifra(cod[primaCifra])) ++primaCifra;
  cod.erase(0, primaCifra);
  for (char c : cod) {
    if (!esteCifra(c)) return false;
  }
  if (cod.size() < 3 || cod.size() > 10) return false;
  cod.insert(0, 10 - cod.size(), '0');
  static constexpr int ponderi[9] = {7, 5, 3, 2, 1, 7, 5, 3, 2};
  int suma = 0;
  for (int i = 0; i < 9; ++i) suma += (cod[i] - '0') * ponderi[i];
  return cod[9] - '0' == (suma * 10) % 11 % 10;
}

bool VerificaEmail(std::string_view text) {
  std::size_t arond = text.find('@');
  if (arond == std::string_view::npos) return false;
  const std::size_t p = arond + 1;  // 1-based position
  if (p < 4 || p + 5 > text.size()) return false;
  std::string_view inainte = text.substr(0, arond);
  std::string_view dupa = text.substr(arond + 1);
  // The at-sign is not an allowed character, so a second one in either part makes the check fail.
  if (!doarCaractereEmail(inainte) || !doarCaractereEmail(dupa) || dupa.size() < 5) return false;
  std::size_t punct = dupa.find('.');
  // In "x.com" the first dot is at index 1, leaving 3 characters, which passes; "x.info" fails.
  return punct != std::string_view::npos && dupa.size() - punct - 1 <= 3;
}

}  // namespace zav::shell
