/*
 * Detects and reports rows that someone else changed while a window had them open. The constructor
 * takes a copy of every field of the row as loaded. Modificari compares that copy column by column
 * with the row as it reads now. The differences feed EroareRandModificat, whose message lists each
 * changed field with its current and loaded values, shortened for display.
 */
#include "RandIncarcat.h"

#include "TextRegistru.h"

namespace zav::registry {

namespace {

constexpr std::size_t kCampuriAratate = 10;
constexpr std::size_t kCaractereAratate = 60;

/// The text cut after `maxim` characters (UTF-8), with "..." when cut.
std::string scurtat(const std::string& text, std::size_t maxim) {
  std::size_t caractere = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // With maxim 60, a 61-character text becomes its first 60 characters plus "..."; a text of
    // exactly 60 is returned whole.
    if (caractere++ == maxim) return text.substr(0, i) + "...";
  }
  return text;
}

}  // namespace

RandIncarcat::RandIncarcat(const db::Query& rand) {
  valori_.reserve(static_cast<std::size_t>(rand.fieldCount()));
  for (int i = 0; i < rand.fieldCount(); ++i) {
    // Stores name/value pairs in field order; valoare searches them linearly.
    valori_.emplace_back(rand.fieldDef(i).name, rand.field(i).value());
  }
}

db::Value RandIncarcat::valoare(std::string_view coloana) const {
  for (const auto& [nume, valoare] : valori_) {
    // Matches ignoring case; a column that was not loaded reads as null.
    if (EgalFaraCaz(nume, coloana)) return valoare;
  }
  return db::Value::null();
}

std::vector<ModificareColoana> RandIncarcat::Modificari(
    const db::Query& acum, const std::vector<std::string>& coloane) const {
  std::vector<ModificareColoana> modificari;
  for (const std::string& coloana : coloane) {
    const int index = acum.fieldIndex(coloana);
    // A column missing from the current row also reads as null, so a column missing on both sides
    // counts as unchanged.
    db::Value valoareAcum = index < 0 ? db::Value::null() : acum.field(index).value();
    db::Value incarcat = valoare(coloana);
    if (!(valoareAcum == incarcat)) {
      // Both values are moved, since they are not used again in this loop pass.
      modificari.push_back({coloana, std::move(incarcat), std::move(valoareAcum)});
    }
  }
  return modificari;
}

EroareRandModificat::EroareRandModificat(std::string_view subiect,
                                         std::vector<ModificareColoana> modificari)
    : EroareRegistru(MesajRandModificat(subiect, CampuriDupaColoane(modificari))),
      modificari_(std::move(modificari)) {}

std::string TextValoareModificata(const db::Value& valoare) {
  switch (valoare.kind()) {
    case db::ValueKind::Null: return "(gol)";
    case db::ValueKind::Text:
      // Text that is blank after trimming shows as "(gol)", the same as null.
      return Taie(valoare.asText()).empty() ? "(gol)"
                                            : "\"" + scurtat(valoare.asText(), kCaractereAratate) + "\"";
    default: return valoare.asText();
  }
}

std::vector<CampModificat> CampuriDupaColoane(const std::vector<ModificareColoana>& modificari) {
  std::vector<CampModificat> campuri;
  for (const auto& m : modificari) {
    // The column name serves as the field label, and the current value comes before the loaded
    // one.
    campuri.push_back({m.coloana, TextValoareModificata(m.acum), TextValoareModificata(m.incarcat)});
  }
  return campuri;
}

std::string MesajRandModificat(std::string_view subiect, const std::vector<CampModificat>& campuri) {
  std::string mesaj = "Intre timp " + std::string(subiect) +
                      " a fost modificat pe alt calculator sau de alt program. Ca sa nu se piarda "
                      "acele modificari, nu s-a salvat nimic:";
  // At most 10 fields are listed: with 13 changes the message has 10 lines plus "si inca 3
  // campuri".
  for (std::size_t i = 0; i < campuri.size() && i < kCampuriAratate; ++i) {
    mesaj += "\r\n- " + campuri[i].eticheta + ": acum " + campuri[i].acum + ", la deschidere " +
             campuri[i].incarcat;
  }
  if (campuri.size() > kCampuriAratate) {
    mesaj += "\r\n- si inca " + std::to_string(campuri.size() - kCampuriAratate) + " campuri";
  }
  mesaj += "\r\nCe ati scris a ramas in fereastra. Inchideti cu Renunt si deschideti-l din nou ca "
           "sa lucrati pe datele noi.";
  return mesaj;
}

}  // namespace zav::registry
