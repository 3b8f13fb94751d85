#include "CaleStocabila.h"

#include <string>

#include "Cp1250.h"
#include "EroareRegistru.h"

namespace zav::registry {

namespace {

/// The comma-below letter the table gives back for a cedilla letter; empty for any other.
std::string_view citireInapoi(std::string_view litera) {
  if (litera == "Ş") return "Ș";
  if (litera == "ş") return "ș";
  if (litera == "Ţ") return "Ț";
  if (litera == "ţ") return "ț";
  return {};
}

}  // namespace

void VerificaCaleStocabila(std::string_view cale, std::string_view urmare) {
  const std::string litera = cp1250::firstNotReadBack(cale);
  if (litera.empty()) return;
  const std::string_view inapoi = citireInapoi(litera);
  std::string mesaj;
  if (!inapoi.empty()) {
    mesaj = "Calea contine litera \"" + litera + "\" (cu sedila), pe care baza de date o pastreaza "
            "ca \"" + std::string(inapoi) + "\" (cu virgula): fisierul nu ar mai fi gasit. "
            "Redenumiti fisierul sau folderul, scriind \"" + std::string(inapoi) + "\" in loc de \"" +
            litera + "\", si reincercati.";
  } else {
    mesaj = "Calea contine caracterul \"" + litera + "\", pe care baza de date nu il poate pastra. "
            "Redenumiti fisierul sau folderul si reincercati.";
  }
  throw EroareRegistru(mesaj + " " + std::string(urmare) + ":\r\n" + std::string(cale));
}

}  // namespace zav::registry
