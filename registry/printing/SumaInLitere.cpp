/*
 * Spells the integer part of an amount in Romanian words. parteaIntreaga checks the text and
 * reduces it to bare digits. SumaInLitere pads those digits to whole groups of three, names each
 * nonzero group with grupInLitere and adds the group's scale word from kGrupe. aplicaGenul then
 * adjusts only the ending of the joined result.
 */
#include "SumaInLitere.h"

#include <array>

#include "EroareRegistru.h"

namespace zav::registry {

namespace {

// Twelve digits fill exactly the four groups that kGrupe can name, so rejecting longer integer
// parts keeps the group index inside the table.
constexpr std::size_t kCifreMaxime = 12;

constexpr std::array<std::string_view, 10> kCifre{"zero",  "una",  "doua",  "trei", "patru",
                                                  "cinci", "sase", "sapte", "opt",  "noua"};

/// Group names from the right: units, thousands, millions, billions.
constexpr std::array<std::string_view, 4> kGrupe{"", "mii", "milioane", "miliarde"};

std::string_view cuvant(char cifra) {
  return kCifre[static_cast<std::size_t>(cifra - '0')];
}

bool doarCifre(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

/// The words of a group of three digits; empty for "000".
std::string grupInLitere(std::string_view grup) {
  std::string litere;
  if (grup[0] == '1') {
    litere = "unasuta";
  } else if (grup[0] != '0') {
    litere.append(cuvant(grup[0])).append("sute");
  }
  // The last two digits, read as one number, pick the form. 0 adds nothing and 1-9 give the unit
  // word. 10, 11, 12 and 16 have fixed words, and other teens are the unit plus "sprezece" (14
  // gives "patrusprezece"). From 20 up it is the tens word plus "zeci", then "si" and the unit
  // when that is not 0 (34 gives "treizecisipatru").
  int zeci = (grup[1] - '0') * 10 + (grup[2] - '0');
  if (zeci == 0) return litere;
  if (zeci < 10) {
    litere.append(cuvant(grup[2]));
  } else if (zeci == 10) {
    litere.append("zece");
  } else if (zeci == 11) {
    litere.append("unsprezece");
  } else if (zeci == 12) {
    litere.append("doisprezece");
  } else if (zeci == 16) {
    litere.append("saisprezece");
  } else if (zeci < 20) {
    litere.append(cuvant(grup[2])).append("sprezece");
  } else {
    litere.append(cuvant(grup[1])).append("zeci");
    if (grup[2] != '0') litere.append("si").append(cuvant(grup[2]));
  }
  return litere;
}

bool seTerminaCu(const std::string& text, std::string_view sfarsit) {
  return text.size() >= sfarsit.size() &&
         std::string_view(text).substr(text.size() - sfarsit.size()) == sfarsit;
}

// Only the end of the whole joined string is checked, so only the last word changes:
// "douazecisidoua" with gen 1 becomes "douazecisidoi", while "doisprezece" is left as it is.
void aplicaGenul(std::string& litere, int gen) {
  if ((gen == 1 || gen == 3) && seTerminaCu(litere, "una")) {
    litere.replace(litere.size() - 3, 3, "unu");
  } else if (gen == 1 && seTerminaCu(litere, "doua")) {
    litere.replace(litere.size() - 4, 4, "doi");
  }
}

/// The integer digits of the amount, without leading zeros; throws for anything but a number.
std::string parteaIntreaga(std::string_view suma) {
  std::size_t inceput = suma.find_first_not_of(' ');
  std::size_t sfarsit = suma.find_last_not_of(' ');
  std::string text;
  if (inceput != std::string_view::npos) {
    for (char c : suma.substr(inceput, sfarsit - inceput + 1)) {
      if (c != ',') text += c;
    }
  }
  // Only the first '.' splits the text. A second '.' lands in the decimals and fails the digit
  // check. An empty or all-blank text passes with no digits and is later spelled "zero".
  std::size_t punct = text.find('.');
  std::string intreg = text.substr(0, punct);
  std::string_view zecimale =
      punct == std::string::npos ? std::string_view() : std::string_view(text).substr(punct + 1);
  if (!doarCifre(intreg) || !doarCifre(zecimale)) {
    throw EroareRegistru("Suma \"" + std::string(suma) +
                         "\" nu este un numar si nu poate fi scrisa in litere.");
  }
  intreg.erase(0, intreg.find_first_not_of('0'));
  if (intreg.size() > kCifreMaxime) {
    throw EroareRegistru("Suma \"" + std::string(suma) +
                         "\" este prea mare pentru a fi scrisa in litere (cel mult 12 cifre "
                         "in partea intreaga).");
  }
  return intreg;
}

}  // namespace

std::string SumaInLitere(std::string_view suma, int gen) {
  std::string intreg = parteaIntreaga(suma);
  // Left zeros make whole groups of three. For example, 4 digits get (3 - 1) % 3 = 2 zeros, so
  // "1234" becomes "001234", with groups "001" and "234".
  intreg.insert(0, (3 - intreg.size() % 3) % 3, '0');
  std::size_t grupe = intreg.size() / 3;
  std::string litere;
  for (std::size_t i = 0; i < grupe; ++i) {
    std::string cuvinte = grupInLitere(std::string_view(intreg).substr(i * 3, 3));
    // A "000" group adds neither words nor its scale name, so "1000000" (padded to "001000000")
    // gives just "unamilioane".
    if (cuvinte.empty()) continue;
    litere.append(cuvinte).append(kGrupe[grupe - 1 - i]);
  }
  if (litere.empty()) litere = "zero";
  aplicaGenul(litere, gen);
  return litere;
}

}  // namespace zav::registry
