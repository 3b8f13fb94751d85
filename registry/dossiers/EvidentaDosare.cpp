#include "EvidentaDosare.h"

#include <QString>
#include <array>

#include "Cp1250.h"
#include "IMesaje.h"
#include "ReguliActe.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

constexpr std::array<std::string_view, 9> kEtapeFinale{
    "Finalizat",         "Dosar inchis",
    "Certificat emis",   "Autorizatie emisa",
    "Aviz emis",         "Autorizatie regularizare emisa",
    "Lucrari finalizate - receptie notificata",
    "Proces-verbal intocmit",
    "Proces-verbal comunicat",
};

/// The stages after which the list sends the operator to edit the existing act instead.
constexpr std::array<std::string_view, 5> kEtapeFaraActNou{
    "Certificat emis", "Aviz emis", "Autorizatie emisa", "Dosar inchis", "Finalizat"};

template <std::size_t N>
bool unaDin(std::string_view text, const std::array<std::string_view, N>& lista) {
  for (std::string_view element : lista) {
    if (EgalFaraCaz(text, element)) return true;
  }
  return false;
}

QString textQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The search text in the form the table gives its names back: the table keeps a cedilla letter
/// and its comma-below twin as one letter and reads it back with the comma, so "ŞER" becomes
/// "ȘER". Nothing when the text holds a character the table cannot keep: no name begins with it.
std::optional<QString> caInTabel(std::string_view text) {
  if (!cp1250::canEncode(text)) return std::nullopt;
  return textQ(cp1250::toUtf8(cp1250::fromUtf8(text)));
}

}  // namespace

bool EtapaFinala(std::string_view tipDos, std::string_view etapa) {
  if (unaDin(etapa, kEtapeFinale)) return true;
  return EgalFaraCaz(tipDos, "Control si contraventii") && EgalFaraCaz(etapa, "Masuri in curs");
}

bool DosarDepasit(std::string_view tipDos, std::string_view etapa, const db::Date& termen,
                  const db::Date& azi) {
  return termen.isValid() && termen < azi && !EtapaFinala(tipDos, etapa);
}

db::Query::Filter FiltruDosare(std::string_view cautare, bool doarActive) {
  const std::string_view text = Taie(cautare);
  if (text.empty() && !doarActive) return {};
  const std::optional<QString> inceput = caInTabel(text);
  if (!inceput) return [](const db::RowView&) { return false; };
  return [inceput = *inceput, doarActive](const db::RowView& rand) {
    if (!inceput.isEmpty()) {
      db::Value nume = rand.value("NUMESOL");
      if (nume.isNull() || !textQ(nume.asText()).startsWith(inceput, Qt::CaseInsensitive)) {
        return false;
      }
    }
    if (doarActive) {
      db::Value etapa = rand.value("ETAPA");
      if (!etapa.isNull()) {
        const std::string text = etapa.asText();
        if (EgalFaraCaz(text, "Dosar inchis") || EgalFaraCaz(text, "Finalizat")) return false;
      }
    }
    return true;
  };
}

std::optional<RefuzActNou> RefuzaActNou(std::string_view tipDos, std::string_view etapa) {
  bool tipCunoscut = false;
  for (const TipDosar& tip : TipuriDosar()) tipCunoscut = tipCunoscut || EgalFaraCaz(tipDos, tip.nume);
  if (!tipCunoscut) {
    return RefuzActNou{"Adaugarea actelor nu este implementata pentru acest tip de dosar.",
                       TipInformatie};
  }
  if (unaDin(etapa, kEtapeFaraActNou)) {
    return RefuzActNou{
        "Dosarul este in etapa finala sau inchis; modificati actul existent daca este necesar.",
        TipAtentie};
  }
  return std::nullopt;
}

}  // namespace zav::registry
