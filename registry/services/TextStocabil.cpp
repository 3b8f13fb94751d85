#include "TextStocabil.h"

#include <QChar>
#include <QString>
#include <cstdio>

#include "Cp1250.h"

namespace zav::registry {

namespace {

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

std::vector<char32_t> CaractereNestocabile(std::string_view text) { return cp1250::charactersNotEncodable(text); }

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
