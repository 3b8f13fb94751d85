/*
 * Finds characters the cp1250 code page cannot hold and turns them into messages for the operator.
 * Table fields are checked with cp1250::charactersNotEncodable. Settings and passwords are checked
 * one character at a time, which also rejects CR and LF and lists each character once. All
 * messages share caractereNumite, which describes each character through DescriereCaracter and
 * picks singular or plural wording from the count.
 */
#include "TextStocabil.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "Cp1250.h"

namespace zav::registry {

namespace {

/// "un caracter care nu poate fi pastrat" / "caractere care nu pot fi pastrate" and the list.
std::string caractereNumite(const std::vector<char32_t>& caractere) {
  std::string lista;
  for (char32_t c : caractere) lista += (lista.empty() ? "" : ", ") + DescriereCaracter(c);
  return std::string(caractere.size() == 1 ? "un caracter care nu poate fi pastrat"
                                            : "caractere care nu pot fi pastrate") +
         " in baza de date: " + lista;
}

std::string mesajCamp(std::string_view eticheta, const std::vector<char32_t>& caractere) {
  // An empty list means the text can be stored, and the message is then empty.
  if (caractere.empty()) return {};
  return "Campul \"" + std::string(eticheta) + "\" contine " + caractereNumite(caractere) +
         ". Inlocuiti-" + (caractere.size() == 1 ? "l" : "le") +
         " cu litere, cifre sau semne obisnuite si salvati din nou.";
}

}  // namespace

bool CaracterVizibil(char32_t c) {
  // Characters in these categories are described only by their code, with no glyph shown.
  switch (QChar::category(c)) {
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

std::string DescriereCaracter(char32_t c) {
  char cod[16];
  // The buffer holds "U+" and up to eight hex digits; %04X pads short codes, so 0x9 gives
  // "U+0009".
  std::snprintf(cod, sizeof cod, "U+%04X", static_cast<unsigned>(c));
  if (!CaracterVizibil(c)) return std::string(cod) + " (invizibil)";
  return "\"" + QString::fromUcs4(&c, 1).toStdString() + "\" (" + cod + ")";
}

std::vector<char32_t> CaractereNestocabile(std::string_view text) { return cp1250::charactersNotEncodable(text); }

std::string MesajTextNestocabil(std::string_view eticheta, std::string_view text) {
  return mesajCamp(eticheta, CaractereNestocabile(text));
}

std::vector<char32_t> CaractereNestocabileInSetari(std::string_view text) {
  std::vector<char32_t> caractere;
  // Splits the text into code points and checks each one on its own, encoded again as UTF-8.
  for (char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
    // A byte that is no UTF-8 comes here as U+FFFD, which the code page lacks too.
    const bool nestocabil =
        c == U'\r' || c == U'\n' || !cp1250::canEncode(QString::fromUcs4(&c, 1).toStdString());
    // Each character is kept once, in the order first seen, so "a\n\n" reports U+000A only once.
    if (nestocabil && std::find(caractere.begin(), caractere.end(), c) == caractere.end()) {
      caractere.push_back(c);
    }
  }
  return caractere;
}

std::string MesajSetareNestocabila(std::string_view eticheta, std::string_view text) {
  return mesajCamp(eticheta, CaractereNestocabileInSetari(text));
}

std::string MesajParolaNestocabila(std::string_view parola) {
  // Runs the same check as for settings, with wording that names the password instead of a field.
  const std::vector<char32_t> caractere = CaractereNestocabileInSetari(parola);
  if (caractere.empty()) return {};
  return "Parola contine " + caractereNumite(caractere) +
         ". Scrieti parola numai cu litere, cifre sau semne obisnuite.";
}

}  // namespace zav::registry
