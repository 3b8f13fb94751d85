/*
 * Turns an act field list into values for the columns of Acte.dbf and decides which keys the list
 * may hold. ColoaneActAcceptate filters the table's columns once against a fixed list that no save
 * writes. EsteCheieAcceptata and VerificaCheiAcceptate judge keys against that set and against the
 * regime keys. ValoriColoaneAct walks the accepted columns in table order, reads each value from
 * the list and converts or checks it by the column's type.
 */
#include "ListaCampuriActColoane.h"

#include <algorithm>
#include <array>

#include "Cp1250.h"
#include "EroareRegistru.h"
#include "TextStocabil.h"

namespace zav::registry {

namespace {

/// Columns the store sets itself (identity, numbering, regime ids, stage before the act, the
/// document's path) and the notes, which no save writes.
constexpr std::array<std::string_view, 16> kColoaneNeacceptate{
    "IDACT",     "IDDOS",    "ANACT",    "TIPACT",   "DENACT",   "NRACT",
    "NRKEY",     "DATAACT",  "IDJURIDIC", "IDECONOM", "IDTEHNIC", "IDRETELE",
    "ETAPAANT",  "DOCX1",    "DOCX2",    "OBSERVATII",
};

// A key counts only when it is "REG_" followed exactly by a regime name: for a seven-letter name
// the key must be eleven characters long, so a key with extra text or other letter case fails.
bool esteCheieRegim(std::string_view cheie) {
  for (auto regim : NumeRegimuri()) {
    if (cheie.size() == regim.size() + 4 && cheie.starts_with("REG_") && cheie.ends_with(regim)) {
      return true;
    }
  }
  return false;
}

db::Date citesteData(std::string_view cheie, const std::string& text) {
  db::Date data = db::Date::parse(text);
  if (!data.isValid()) {
    throw EroareRegistru("'" + text + "' nu este o data valida (" + std::string(cheie) + ").");
  }
  return data;
}

void verificaLungime(const Coloana& coloana, std::string_view text) {
  VerificaTextSalvabil(coloana.nume, text);
  // Code page 1250 uses one byte per character, so the width is counted after conversion: a letter
  // that takes two bytes in UTF-8 counts once against the column.
  if (cp1250::fromUtf8(text).size() > static_cast<std::size_t>(coloana.lungime)) {
    throw EroareRegistru("Text prea lung pentru " + std::string(coloana.nume) + ".");
  }
}

}  // namespace

const std::vector<const Coloana*>& ColoaneActAcceptate() {
  // Built on the first call and reused afterwards; the pointers refer to TabelActe's columns and
  // keep their order.
  static const std::vector<const Coloana*> coloane = [] {
    std::vector<const Coloana*> acceptate;
    for (const Coloana& coloana : TabelActe().coloane) {
      if (std::find(kColoaneNeacceptate.begin(), kColoaneNeacceptate.end(), coloana.nume) ==
          kColoaneNeacceptate.end()) {
        acceptate.push_back(&coloana);
      }
    }
    return acceptate;
  }();
  return coloane;
}

bool EsteCheieAcceptata(std::string_view cheie) {
  if (esteCheieRegim(cheie)) return true;
  const auto& coloane = ColoaneActAcceptate();
  return std::any_of(coloane.begin(), coloane.end(),
                     [cheie](const Coloana* coloana) { return coloana->nume == cheie; });
}

void VerificaCheiAcceptate(const ListaCampuriAct& lista) {
  for (const auto& camp : lista.Campuri()) {
    if (!EsteCheieAcceptata(camp.nume)) throw EroareRegistru("Camp neacceptat: " + camp.nume);
  }
}

void VerificaTextSalvabil(std::string_view camp, std::string_view text) {
  std::string mesaj = MesajTextNestocabil(camp, text);
  if (!mesaj.empty()) throw EroareRegistru(std::move(mesaj));
}

std::vector<ValoareColoana> ValoriColoaneAct(const ListaCampuriAct& lista) {
  std::vector<ValoareColoana> valori;
  valori.reserve(ColoaneActAcceptate().size());
  for (const Coloana* coloana : ColoaneActAcceptate()) {
    const std::string& text = lista.Valoare(coloana->nume);
    // List keys that are not accepted columns are never read here. VerificaCheiAcceptate is the
    // check that rejects them.
    if (text.empty()) {
      valori.push_back({coloana, db::Value::null()});
    } else if (coloana->tip == TipColoana::Date) {
      valori.push_back({coloana, citesteData(coloana->nume, text)});
    } else {
      verificaLungime(*coloana, text);
      valori.push_back({coloana, text});
    }
  }
  for (auto regim : NumeRegimuri()) {
    std::string cheie = "REG_" + std::string(regim);
    VerificaTextSalvabil(cheie, lista.Valoare(cheie));
  }
  return valori;
}

}  // namespace zav::registry
