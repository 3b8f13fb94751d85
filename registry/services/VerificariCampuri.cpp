/*
 * Checks typed identity and contact values with plain character tests and returns false at the
 * first rule broken, never throwing. The helpers test digits, read short digit groups as numbers
 * and check that a year, month and day form a real date. The CNP and CUI checks both end in a
 * weighted digit sum compared with the last digit, and read their weights from a string of digits.
 */
#include "VerificariCampuri.h"

#include <array>
#include <string>

namespace zav::registry {

namespace {

bool esteCifra(char c) {
  return c >= '0' && c <= '9';
}
int cifra(char c) {
  return c - '0';
}

bool doarCifre(std::string_view text) {
  for (char c : text) {
    if (!esteCifra(c)) return false;
  }
  return true;
}

bool esteAnBisect(int an) {
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not (divisible by 100 but not by 400).
  return (an % 4 == 0 && an % 100 != 0) || an % 400 == 0;
}

bool dataExista(int an, int luna, int zi) {
  static constexpr std::array<int, 12> zile{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (luna < 1 || luna > 12 || zi < 1) return false;
  // Month was checked to be 1..12 above, so the index is 0..11; February gets a 29th day only in a
  // leap year.
  int maxim = zile[static_cast<std::size_t>(luna - 1)] + (luna == 2 && esteAnBisect(an) ? 1 : 0);
  return zi <= maxim;
}

// Expects digits only; in this file it reads only two-digit slices, so the value stays within
// 0..99.
int numar(std::string_view cifre) {
  int valoare = 0;
  for (char c : cifre) valoare = valoare * 10 + cifra(c);
  return valoare;
}

bool caracterEmail(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || esteCifra(c) || c == '-' || c == '.' ||
         c == '_';
}

bool doarCaractereEmail(std::string_view parte) {
  for (char c : parte) {
    if (!caracterEmail(c)) return false;
  }
  return true;
}

}  // namespace

bool VerificaCNP(std::string_view text) {
  // Anything but 13 digits is refused here, so the date and control digit below read digits only.
  if (text.size() != 13 || !doarCifre(text)) return false;
  char sex = text[0];
  if (sex != '1' && sex != '2' && sex != '5' && sex != '6' && sex != '9') return false;
  // Digits 2-3 give the year: a first digit of 1 or 2 means the 1900s, and 5, 6 or 9 the 2000s, so
  // "1850315..." gives 1985.
  int an = numar(text.substr(1, 2)) + (sex == '1' || sex == '2' ? 1900 : 2000);
  if (!dataExista(an, numar(text.substr(3, 2)), numar(text.substr(5, 2)))) return false;
  static constexpr std::string_view ponderi = "279146358279";
  int suma = 0;
  // Weight i is the i-th digit of ponderi, and covers the first 12 digits of the code.
  for (std::size_t i = 0; i < ponderi.size(); ++i) suma += cifra(text[i]) * cifra(ponderi[i]);
  int control = suma % 11;
  // A remainder of 10 becomes control digit 1; remainders 0..9 are the digit itself.
  if (control == 10) control = 1;
  return cifra(text[12]) == control;
}

bool VerificaCUI(std::string_view text) {
  std::string cod;
  for (char c : text) {
    if (c == ' ') continue;
    cod += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (cod.size() < 3) return false;
  std::size_t primaCifra = 0;
  while (primaCifra < cod.size() && !esteCifra(cod[primaCifra])) ++primaCifra;
  cod.erase(0, primaCifra);
  if (!doarCifre(cod) || cod.size() < 3 || cod.size() > 10) return false;
  // Left-padded to 10 digits: "RO 123" becomes "0000000123", the sum is 1*3+2*2 = 7, and 70 % 11 %
  // 10 = 4, so a last digit of 3 fails.
  cod.insert(0, 10 - cod.size(), '0');
  static constexpr std::string_view ponderi = "753217532";
  int suma = 0;
  for (std::size_t i = 0; i < ponderi.size(); ++i) suma += cifra(cod[i]) * cifra(ponderi[i]);
  return cifra(cod[9]) == suma * 10 % 11 % 10;
}

bool VerificaTelefon(std::string_view text) {
  std::string cifre;
  for (char c : text) {
    // Every non-digit is dropped: "0722-123-456" passes, but "+40 722 123 456" leaves 11 digits
    // and is refused.
    if (esteCifra(c)) cifre += c;
  }
  if (cifre.size() != 10 || cifre[0] != '0') return false;
  return cifre[1] == '7' || cifre[1] == '3' || cifre[1] == '2' || cifre[1] == '1';
}

bool VerificaEmail(std::string_view text) {
  // Splits at the first '@'; any later '@' fails the character test on the right side.
  std::size_t arond = text.find('@');
  if (arond == std::string_view::npos) return false;
  std::string_view inainte = text.substr(0, arond);
  std::string_view dupa = text.substr(arond + 1);
  if (inainte.size() < 3 || dupa.size() < 5) return false;
  if (!doarCaractereEmail(inainte) || !doarCaractereEmail(dupa)) return false;
  std::size_t punct = dupa.find('.');
  // Counts everything after the first dot of the domain, later dots included: "x.ro" leaves 2 and
  // passes, "a.b.info" leaves 6 and fails.
  return punct != std::string_view::npos && dupa.size() - punct - 1 <= 3;
}

}  // namespace zav::registry
