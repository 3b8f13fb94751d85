#include "TextStocabil.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "Cp1250.h"

namespace zav::registry {

namespace {

constexpr char32_t kInlocuitor = 0xFFFD;

/// The length of the UTF-8 sequence that begins with the byte; 0 for a byte that begins none.
std::size_t lungimeSecventa(unsigned char primul) {
  if (primul < 0x80) return 1;
  if (primul >= 0xC2 && primul <= 0xDF) return 2;
  if (primul >= 0xE0 && primul <= 0xEF) return 3;
  if (primul >= 0xF0 && primul <= 0xF4) return 4;
  return 0;
}

char32_t codul(std::string_view secventa) {
  const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(secventa[i]); };
  if (secventa.size() == 1) return octet(0);
  char32_t cod = octet(0) & (0x7F >> secventa.size());
  for (std::size_t i = 1; i < secventa.size(); ++i) {
    if ((octet(i) & 0xC0) != 0x80) return kInlocuitor;
    cod = (cod << 6) | (octet(i) & 0x3F);
  }
  return cod;
}

/// A character the clerk can see on its own; marks that join a letter, format characters and
/// blanks other than the space are named by their code alone.
bool vizibil(char32_t c) {
  switch (QChar::category(static_cast<char32_t>(c))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
  }
}

std::string descriere(char32_t c) {
  char cod[16];
  std::snprintf(cod, sizeof cod, "U+%04X", static_cast<unsigned>(c));
  if (!vizibil(c)) return std::string(cod) + " (invizibil)";
  return "\"" + QString::fromUcs4(&c, 1).toStdString() + "\" (" + cod + ")";
}

}  // namespace

std::vector<char32_t> CaractereNestocabile(std::string_view text) {
  std::vector<char32_t> gasite;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t lungime = lungimeSecventa(static_cast<unsigned char>(text[i]));
    char32_t cod = kInlocuitor;
    if (lungime > 0 && i + lungime <= text.size()) cod = codul(text.substr(i, lungime));
    // A byte that begins no whole sequence is one character of its own.
    const std::size_t citit = cod == kInlocuitor ? 1 : lungime;
    const bool stocabil = cod != kInlocuitor && cp1250::canEncode(text.substr(i, citit));
    if (!stocabil && std::find(gasite.begin(), gasite.end(), cod) == gasite.end()) {
      gasite.push_back(cod);
    }
    i += citit;
  }
  return gasite;
}

std::string MesajTextNestocabil(std::string_view eticheta, std::string_view text) {
  const std::vector<char32_t> caractere = CaractereNestocabile(text);
  if (caractere.empty()) return {};
  std::string lista;
  for (char32_t c : caractere) lista += (lista.empty() ? "" : ", ") + descriere(c);
  return "Campul \"" + std::string(eticheta) + "\" contine " +
         (caractere.size() == 1 ? "un caracter care nu poate fi pastrat"
                                : "caractere care nu pot fi pastrate") +
         " in baza de date: " + lista + ". Inlocuiti-" + (caractere.size() == 1 ? "l" : "le") +
         " cu litere, cifre sau semne obisnuite si salvati din nou.";
}

}  // namespace zav::registry
