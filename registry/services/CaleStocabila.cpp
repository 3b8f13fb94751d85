/*
 * Refuses a file path whose text would not read back unchanged. VerificaCaleStocabila asks
 * cp1250::firstNotReadBack for the first character at fault. A cedilla letter gets a message
 * naming its comma-below spelling; any other character gets a generic message. It then refuses a
 * trailing space. VerificaCaleInSetari first refuses line breaks and blanks or tabs at either end,
 * then runs the table checks, so a settings path must pass both. Every refusal throws
 * EroareRegistru built by refuza from the reason, `urmare` and the path.
 */
#include "CaleStocabila.h"

#include <QList>
#include <QString>
#include <string>

#include "Cp1250.h"
#include "EroareRegistru.h"
#include "TextStocabil.h"

namespace zav::registry {

namespace {

/// The comma-below letter the table gives back for a cedilla letter; empty for any other.
std::string_view citireInapoi(std::string_view litera) {
  // Only these four cedilla letters have a comma-below spelling to suggest; any other letter gets
  // the generic message.
  if (litera == "Ş") return "Ș";
  if (litera == "ş") return "ș";
  if (litera == "Ţ") return "Ț";
  if (litera == "ţ") return "ț";
  return {};
}

/// A character as the messages name it: in quotes when it shows, by its code otherwise.
std::string numeCaracter(std::string_view litera) {
  // The text is counted in code points. A single invisible code point is named by
  // DescriereCaracter, and anything else is quoted as written.
  const QList<uint> coduri =
      QString::fromUtf8(litera.data(), static_cast<qsizetype>(litera.size())).toUcs4();
  if (coduri.size() == 1 && !CaracterVizibil(coduri[0])) return DescriereCaracter(coduri[0]);
  return "\"" + std::string(litera) + "\"";
}

[[noreturn]] void refuza(const std::string& motiv, std::string_view urmare, std::string_view cale) {
  // The message is laid out as the reason, a space, `urmare`, ":\r\n", then the path on its own
  // line.
  throw EroareRegistru(motiv + " " + std::string(urmare) + ":\r\n" + std::string(cale));
}

bool spatiu(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void VerificaCaleStocabila(std::string_view cale, std::string_view urmare) {
  // The character test runs first, so a path with both faults reports the character, not the
  // trailing space.
  const std::string litera = cp1250::firstNotReadBack(cale);
  if (!litera.empty()) {
    const std::string_view inapoi = citireInapoi(litera);
    if (!inapoi.empty()) {
      refuza("Calea contine litera \"" + litera + "\" (cu sedila), pe care baza de date o pastreaza "
             "ca \"" + std::string(inapoi) + "\" (cu virgula): fisierul nu ar mai fi gasit. "
             "Redenumiti fisierul sau folderul, scriind \"" + std::string(inapoi) + "\" in loc de \"" +
             litera + "\", si reincercati.",
             urmare, cale);
    }
    refuza("Calea contine caracterul " + numeCaracter(litera) + ", pe care baza de date nu il poate "
           "pastra. Redenumiti fisierul sau folderul si reincercati.",
           urmare, cale);
  }
  // Only a space is tested at the end here; a tab or a leading blank is checked in
  // VerificaCaleInSetari alone.
  if (!cale.empty() && cale.back() == ' ') {
    refuza("Calea se termina cu un spatiu, pe care baza de date nu il pastreaza: fisierul nu ar mai "
           "fi gasit. Redenumiti fisierul sau folderul, fara spatiul de la sfarsit, si reincercati.",
           urmare, cale);
  }
}

void VerificaCaleInSetari(std::string_view cale, std::string_view urmare) {
  if (cale.find_first_of("\r\n") != std::string_view::npos) {
    refuza("Calea contine un sfarsit de linie, pe care fisierul de setari nu il poate pastra. "
           "Redenumiti folderul si reincercati.",
           urmare, cale);
  }
  if (!cale.empty() && (spatiu(cale.front()) || spatiu(cale.back()))) {
    refuza("Calea incepe sau se termina cu un spatiu, pe care fisierul de setari nu il pastreaza: "
           "folderul nu ar mai fi gasit. Redenumiti folderul, fara spatiul de la capat, si "
           "reincercati.",
           urmare, cale);
  }
  VerificaCaleStocabila(cale, urmare);
}

}  // namespace zav::registry
