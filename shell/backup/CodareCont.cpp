/*
 * Turns text into three decimal digits per code page 1250 byte, and those digits back into UTF-8
 * text, which is how Local.set keeps the account's e-mail and password.
 */
#include "CodareCont.h"

#include "Cp1250.h"

namespace zav::shell {

std::string CodeazaCifre(std::string_view utf8) {
  std::string rezultat;
  for (unsigned char c : cp1250::fromUtf8(utf8)) {
    rezultat += static_cast<char>('0' + c / 100);
    rezultat += static_cast<char>('0' + c / 10 % 10);
    rezultat += static_cast<char>('0' + c % 10);
  }
  return rezultat;
}

std::string DecodeazaCifre(std::string_view cifre) {
  std::string octeti;
  // Only whole groups of three are read, so one or two trailing digits are dropped; "065066" gives
  // "AB".
  for (std::size_t i = 0; i + 3 <= cifre.size(); i += 3) {
    int cod = 0;
    for (std::size_t j = i; j < i + 3; ++j) {
      if (cifre[j] < '0' || cifre[j] > '9') return cp1250::toUtf8(octeti);
      cod = cod * 10 + (cifre[j] - '0');
    }
    if (cod == 0 || cod > 255) break;
    octeti.push_back(static_cast<char>(cod));
  }
  return cp1250::toUtf8(octeti);
}

}  // namespace zav::shell
