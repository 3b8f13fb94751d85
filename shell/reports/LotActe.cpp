#include "LotActe.h"

#include <optional>
#include <stdexcept>

#include "Cp1250.h"
#include "TextRegistru.h"
#include "XlsUtils.h"

namespace zav::shell {

namespace {

std::string Taiat(std::string_view text) { return std::string(registry::Taie(text)); }

std::u16string Wide(const std::string& text) { return xls::Utf8ToWide(text); }

// Trims as Taiat does: code page 1250 and UTF-8 keep the blanks below the other characters, so
// the wide text loses the same characters.
void TaieLat(std::u16string& text) {
  size_t sfarsit = text.size();
  while (sfarsit > 0 && text[sfarsit - 1] <= u' ') --sfarsit;
  text.resize(sfarsit);
  size_t inceput = 0;
  while (inceput < text.size() && text[inceput] <= u' ') ++inceput;
  text.erase(0, inceput);
}

// The wide character of every byte of code page 1250, made by the conversions a query makes
// (to UTF-8, then wide), so that stored texts turn wide in one step with the same result.
const std::array<char16_t, 256>& LatCp1250() {
  static const std::array<char16_t, 256> tabel = [] {
    std::array<char16_t, 256> t{};
    for (size_t octet = 0; octet < t.size(); ++octet) {
      const std::u16string lat = Wide(cp1250::toUtf8(std::string(1, static_cast<char>(octet))));
      if (lat.size() != 1) throw std::logic_error("Un caracter al codului 1250 nu are un singur echivalent.");
      t[octet] = lat[0];
    }
    return t;
  }();
  return tabel;
}

// Appends the wide form of the stored bytes.
void AdaugaDinCp1250(std::string_view octeti, std::u16string& tinta) {
  const std::array<char16_t, 256>& tabel = LatCp1250();
  const size_t inceput = tinta.size();
  tinta.resize(inceput + octeti.size());
  for (size_t i = 0; i < octeti.size(); ++i) tinta[inceput + i] = tabel[static_cast<unsigned char>(octeti[i])];
}

// Appends the date as the program writes dates (db::Date::toString), "dd.mm.yyyy", nothing for
// one that is not valid: written digit by digit, as a formatted print for every act costs more
// than the rest of its column.
void AdaugaData(const db::Date& data, std::u16string& tinta) {
  if (!data.isValid()) return;
  const auto douaCifre = [&tinta](int numar) {
    tinta += static_cast<char16_t>(u'0' + numar / 10);
    tinta += static_cast<char16_t>(u'0' + numar % 10);
  };
  douaCifre(data.day);
  tinta += u'.';
  douaCifre(data.month);
  tinta += u'.';
  douaCifre(data.year / 100);
  douaCifre(data.year % 100);
}

// The text a column of a row holds: one that held another kind of value becomes text. The rows
// are filled again for each batch, and their strings keep their room.
std::u16string& TextDin(xls::XlsVariant& valoare) {
  if (!std::holds_alternative<std::u16string>(valoare)) valoare.emplace<std::u16string>();
  return std::get<std::u16string>(valoare);
}

}  // namespace

LotActe::LotActe(const db::Query& acte) : acte_(acte), citite_(kRanduriPeLot), stocate_(kRanduriPeLot) {
  for (size_t c = 0; c < indici_.size(); ++c) indici_[c] = acte.fieldIndex(kNumeColoane[c]);
  randuri_.reserve(kRanduriPeLot);
  cerute_.reserve(kRanduriPeLot);
  acteCerute_.reserve(kRanduriPeLot);
}

db::Value LotActe::Valoare(int rand, Coloana coloana) const { return acte_.valueAt(rand, indici_[coloana]); }

std::string LotActe::Text(int rand, Coloana coloana) const { return Taiat(Valoare(rand, coloana).asText()); }

// The stored bytes of a CHAR column are read for the whole batch at once: the reads of the
// table's memory, most of which miss the processor's caches, then go on together.
void LotActe::Citeste(Coloana coloana, const std::function<bool(size_t)>& trebuie) {
  cerute_.clear();
  acteCerute_.clear();
  for (size_t act = 0; act < Marime(); ++act) {
    if (!trebuie(act)) continue;
    cerute_.push_back(randuri_[act]);
    acteCerute_.push_back(act);
  }
  acte_.storedTextsAt(cerute_, indici_[coloana], stocate_);
  for (size_t i = 0; i < acteCerute_.size(); ++i) {
    const std::optional<std::string_view>& stocat = stocate_[i];
    citite_[acteCerute_[i]] = stocat ? std::optional<std::string_view>(registry::Taie(*stocat)) : std::nullopt;
  }
}

void LotActe::Citeste(Coloana coloana) {
  Citeste(coloana, [](size_t) { return true; });
}

// A CHAR column is taken from its stored bytes, not decoded to UTF-8 first: the rows of a report
// are mostly such texts.
void LotActe::AdaugaCitit(Coloana coloana, size_t act, std::u16string& tinta) const {
  if (citite_[act]) AdaugaDinCp1250(*citite_[act], tinta);
  else tinta += Wide(Text(randuri_[act], coloana));
}

void LotActe::Lat(Coloana coloana, std::vector<RandRaport>& randuri, size_t tinta) {
  Citeste(coloana);
  for (size_t act = 0; act < Marime(); ++act) {
    std::u16string& text = TextDin(randuri[act][tinta]);
    text.clear();
    AdaugaCitit(coloana, act, text);
  }
}

void LotActe::NumarSiData(std::vector<RandRaport>& randuri, size_t tinta) {
  Lat(NRACT, randuri, tinta);
  for (size_t act = 0; act < Marime(); ++act) {
    const db::Value data = Valoare(randuri_[act], DATAACT);
    if (data.isNull()) continue;
    std::u16string& text = TextDin(randuri[act][tinta]);
    if (!text.empty()) text += u" / ";
    AdaugaData(data.asDate(), text);
  }
}

// The purpose, else the cadastral operation, else the act's name.
void LotActe::Scop(std::vector<RandRaport>& randuri, size_t tinta) {
  Lat(SCOPINV, randuri, tinta);
  const auto fara = [&](size_t act) { return TextDin(randuri[act][tinta]).empty(); };
  for (Coloana inLoc : {OPERATIUNE, DENACT}) {
    Citeste(inLoc, fara);
    for (size_t act = 0; act < Marime(); ++act)
      if (fara(act)) AdaugaCitit(inLoc, act, TextDin(randuri[act][tinta]));
  }
}

// The street, then every part that is filled in, after its words.
template <size_t N>
void LotActe::Adresa(Coloana strada, const std::array<Parte, N>& parti, std::vector<RandRaport>& randuri,
                     size_t tinta) {
  Lat(strada, randuri, tinta);
  for (const Parte& parte : parti) {
    Citeste(parte.coloana);
    for (size_t act = 0; act < Marime(); ++act) {
      std::u16string& adresa = TextDin(randuri[act][tinta]);
      const size_t faraParte = adresa.size();
      adresa.append(parte.inainte.begin(), parte.inainte.end());  // ASCII
      const size_t inainteaValorii = adresa.size();
      AdaugaCitit(parte.coloana, act, adresa);
      if (adresa.size() == inainteaValorii) adresa.resize(faraParte);
      else TaieLat(adresa);
    }
  }
}

void LotActe::Completeaza(const DefinitieRaport& raport, int primulNumar, const std::u16string& unitate,
                          std::vector<RandRaport>& randuri) {
  static constexpr std::array<Parte, 6> kAdresaSolicitant = {
      {{NRSOL, " nr. "}, {SCSOL, ", sc. "}, {ETSOL, ", et. "}, {APSOL, ", ap. "}, {LOCSOL, ", "}, {JUDSOL, ", jud. "}}};
  static constexpr std::array<Parte, 7> kAdresaImobil = {{{NRIMOB, " nr. "}, {SCIMOB, ", sc. "}, {ETIMOB, ", et. "},
                                                          {APIMOB, ", ap. "}, {SATIMOB, ", sat "}, {LOCIMOB, ", "},
                                                          {JUDIMOB, ", jud. "}}};
  const bool autorizatii = raport.tip == "AC";
  for (size_t act = 0; act < Marime(); ++act) {
    randuri[act].resize(autorizatii ? 10 : 8);
    randuri[act][0] = static_cast<double>(primulNumar + static_cast<int>(act));
    TextDin(randuri[act][1]) = unitate;
  }
  NumarSiData(randuri, 2);
  Lat(NUMESOL, randuri, 3);
  Adresa(STRSOL, kAdresaSolicitant, randuri, 4);
  Scop(randuri, 5);
  Adresa(STRIMOB, kAdresaImobil, randuri, 6);
  for (size_t act = 0; act < Marime(); ++act) TextDin(randuri[act][autorizatii ? 8 : 7]).clear();
  if (autorizatii) {
    Lat(VALOAREINV, randuri, 7);  // as the clerk typed it
    Lat(PROIECTANT, randuri, 9);
  }
}

}  // namespace zav::shell
