#include "RaportActe.h"

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <unordered_map>

#include "Cp1250.h"
#include "Query.h"
#include "SumaBani.h"
#include "TDBFOperatie.h"
#include "TextRegistru.h"
#include "XlsUtils.h"

namespace zav::shell {

namespace {

const std::vector<DefinitieRaport>& Definitii() {
  static const std::vector<DefinitieRaport> definitii = {
      {"AC", "(TIPACT='F_A_04' OR TIPACT='F_AR_02')", "SITUATIA AUTORIZATIILOR DE CONSTRUIRE / DESFIINTARE EMISE",
       "Poze/Rapoarte/RaportAC.xls", "RaportAC", 11, "Raportare AC",
       {"* indiferent *", "Construire", "Desfiintare", "Construire si desfiintare", "Regularizare"}},
      {"CU", "(TIPACT='F_CU_05' OR TIPACT='F_CU_06' OR TIPACT='F_CU_07_0')", "SITUATIA CERTIFICATELOR DE URBANISM EMISE",
       "Poze/Rapoarte/RaportCU.xls", "RaportCU", 10, "Raportare CU",
       {"* indiferent *", "Informare", "Operatiuni cadastrale", "Construire", "Desfiintare",
        "Construire si desfiintare"}},
  };
  return definitii;
}

bool EgaleFaraCaz(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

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

// The text a column of a row holds: one that held another kind of value becomes text.
std::u16string& TextDin(xls::XlsVariant& valoare) {
  if (!std::holds_alternative<std::u16string>(valoare)) valoare.emplace<std::u16string>();
  return std::get<std::u16string>(valoare);
}

// The columns a report reads, by name; the query asks for these only.
enum Coloana : int {
  IDDOS, NRACT, DATAACT, NUMESOL, STRSOL, NRSOL, SCSOL, ETSOL, APSOL, LOCSOL, JUDSOL,
  STRIMOB, NRIMOB, SCIMOB, ETIMOB, APIMOB, SATIMOB, LOCIMOB, JUDIMOB,
  SCOPINV, OPERATIUNE, DENACT, VALOAREINV, PROIECTANT, kColoane
};
constexpr std::array<std::string_view, kColoane> kNumeColoane = {
    "IDDOS", "NRACT", "DATAACT", "NUMESOL", "STRSOL", "NRSOL", "SCSOL", "ETSOL", "APSOL", "LOCSOL", "JUDSOL",
    "STRIMOB", "NRIMOB", "SCIMOB", "ETIMOB", "APIMOB", "SATIMOB", "LOCIMOB", "JUDIMOB",
    "SCOPINV", "OPERATIUNE", "DENACT", "VALOAREINV", "PROIECTANT"};

struct Parte {
  Coloana coloana;
  std::string_view inainte;
};
constexpr std::array<Parte, 6> kAdresaSolicitant = {{{NRSOL, " nr. "}, {SCSOL, ", sc. "}, {ETSOL, ", et. "},
                                                     {APSOL, ", ap. "}, {LOCSOL, ", "}, {JUDSOL, ", jud. "}}};
constexpr std::array<Parte, 7> kAdresaImobil = {{{NRIMOB, " nr. "}, {SCIMOB, ", sc. "}, {ETIMOB, ", et. "},
                                                 {APIMOB, ", ap. "}, {SATIMOB, ", sat "}, {LOCIMOB, ", "},
                                                 {JUDIMOB, ", jud. "}}};

// Reads the columns of the current row of a query, by their place in the result. The texts are
// written into the caller's strings, which keep their room from one act to the next.
class RandActe {
 public:
  explicit RandActe(const db::Query& query) : query_(query) {
    for (int c = 0; c < kColoane; ++c) indici_[static_cast<size_t>(c)] = query.fieldIndex(kNumeColoane[static_cast<size_t>(c)]);
  }
  db::Value Valoare(Coloana c) const { return query_.field(indici_[static_cast<size_t>(c)]).value(); }
  std::string Text(Coloana c) const { return Taiat(Valoare(c).asText()); }
  /// Text, wide, in place of what `tinta` held.
  void Lat(Coloana c, std::u16string& tinta) const {
    tinta.clear();
    AdaugaLat(c, tinta);
  }
  /// Appends the text, wide. A CHAR column is taken from its stored bytes, not decoded to UTF-8
  /// first: the rows of a report are mostly such texts.
  void AdaugaLat(Coloana c, std::u16string& tinta) const {
    const db::QueryField camp = query_.field(indici_[static_cast<size_t>(c)]);
    if (const std::optional<std::string_view> stocat = camp.storedText()) {
      AdaugaDinCp1250(registry::Taie(*stocat), tinta);
      return;
    }
    tinta += Wide(Taiat(camp.value().asText()));
  }

  /// The street, then every part that is filled in, after its words.
  template <size_t N>
  void Adresa(Coloana strada, const std::array<Parte, N>& parti, std::u16string& adresa) const {
    Lat(strada, adresa);
    for (const Parte& parte : parti) {
      const size_t faraParte = adresa.size();
      adresa.append(parte.inainte.begin(), parte.inainte.end());  // ASCII
      const size_t inainteaValorii = adresa.size();
      AdaugaLat(parte.coloana, adresa);
      if (adresa.size() == inainteaValorii) {
        adresa.resize(faraParte);
        continue;
      }
      TaieLat(adresa);
    }
  }

 private:
  const db::Query& query_;
  std::array<int, kColoane> indici_{};
};

// The investment value by the program's one rule for sums of money (the act editor's): a sum
// it reads goes in as a number, so the column adds up; only a text it cannot read ("1.250.000",
// "120 mii lei") stays text, as typed.
xls::XlsVariant Suma(const std::string& text) {
  if (const std::optional<registry::Bani> suma = registry::CitesteSuma(text)) return static_cast<double>(*suma) / 100;
  return Wide(text);
}

void NumarSiData(const RandActe& act, std::u16string& text) {
  act.Lat(NRACT, text);
  const db::Value data = act.Valoare(DATAACT);
  if (!data.isNull()) {
    if (!text.empty()) text += u" / ";
    const std::string zi = data.asDate().toString();  // digits and dots
    text.append(zi.begin(), zi.end());
  }
}

void Scop(const RandActe& act, std::u16string& text) {
  for (Coloana c : {SCOPINV, OPERATIUNE, DENACT}) {
    act.Lat(c, text);
    if (!text.empty()) return;
  }
}

// Fills the row of an act in place of the previous act's.
void CompleteazaRand(const RandActe& act, const DefinitieRaport& raport, int numar, const std::u16string& unitate,
                     RandRaport& rand) {
  const bool autorizatii = raport.tip == "AC";
  rand.resize(autorizatii ? 10 : 8);
  rand[0] = static_cast<double>(numar);
  TextDin(rand[1]) = unitate;
  NumarSiData(act, TextDin(rand[2]));
  act.Lat(NUMESOL, TextDin(rand[3]));
  act.Adresa(STRSOL, kAdresaSolicitant, TextDin(rand[4]));
  Scop(act, TextDin(rand[5]));
  act.Adresa(STRIMOB, kAdresaImobil, TextDin(rand[6]));
  if (autorizatii) {
    rand[7] = Suma(act.Text(VALOAREINV));
    TextDin(rand[8]).clear();
    act.Lat(PROIECTANT, TextDin(rand[9]));
  } else {
    TextDin(rand[7]).clear();
  }
}

// The dossier type of every dossier: one read of the dossier table serves every act.
std::unordered_map<double, std::string> TipuriDosare(registry::TDBFOperatie& operatie) {
  std::unordered_map<double, std::string> tipuri;
  auto query = operatie.NouQuery("SELECT IDDOS, TIPDOS FROM \"Dosare.dbf\"");
  query->open();
  const int id = query->fieldIndex("IDDOS"), tip = query->fieldIndex("TIPDOS");
  for (query->first(); !query->eof(); query->next()) {
    const db::Value idDosar = query->field(id).value();
    if (!idDosar.isNull()) tipuri.emplace(idDosar.asNumber(), Taiat(query->field(tip).value().asText()));
  }
  return tipuri;
}

std::string SelectActe(const DefinitieRaport& raport, bool dupaNumar) {
  std::string coloane;
  for (std::string_view nume : kNumeColoane) coloane += (coloane.empty() ? "" : ", ") + std::string(nume);
  return "SELECT " + coloane + " FROM \"Acte.dbf\" WHERE " + raport.filtru +
         " AND DATAACT>=:DELA AND DATAACT<=:PANA ORDER BY " + (dupaNumar ? "NRACT, DATAACT" : "DATAACT, NRACT");
}

}  // namespace

const DefinitieRaport& DefinitieRaportDupaTip(std::string_view tip) {
  const std::string cautat = QString::fromUtf8(Taiat(tip).c_str()).toUpper().toStdString();
  for (const DefinitieRaport& definitie : Definitii())
    if (definitie.tip == cautat) return definitie;
  throw std::runtime_error("Tip de raport necunoscut.");
}

std::vector<std::string> SolicitantiRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport) {
  std::vector<std::string> solicitanti = {std::string(kOriceSolicitant)};
  registry::TDBFOperatie operatie(dataDir, false);
  auto query = operatie.NouQuery("SELECT NUMESOL FROM \"Acte.dbf\" WHERE " + raport.filtru + " ORDER BY NUMESOL");
  query->open();
  std::vector<QString> vazute;
  for (query->first(); !query->eof(); query->next()) {
    const std::string nume = Taiat(query->field(0).value().asText());
    if (nume.empty()) continue;
    const QString cheie = QString::fromUtf8(nume.c_str()).toCaseFolded();
    if (std::find(vazute.begin(), vazute.end(), cheie) != vazute.end()) continue;
    vazute.push_back(cheie);
    solicitanti.push_back(nume);
  }
  return solicitanti;
}

void CitesteRanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                          const CriteriiRaport& criterii, const std::string& unitate,
                          const std::function<void(const RandRaport&)>& primeste) {
  registry::TDBFOperatie operatie(dataDir, false);
  auto acte = operatie.NouQuery(SelectActe(raport, criterii.dupaNumar));
  acte->params().setDate("DELA", criterii.dela);
  acte->params().setDate("PANA", criterii.pana);
  acte->open();
  // The dossiers are read only when their type chooses the acts.
  const std::unordered_map<double, std::string> tipuri =
      criterii.scop.empty() ? std::unordered_map<double, std::string>() : TipuriDosare(operatie);
  const RandActe act(*acte);
  const std::u16string unitateWide = Wide(Taiat(unitate));
  RandRaport rand;
  int numar = 0;
  for (acte->first(); !acte->eof(); acte->next()) {
    if (!criterii.scop.empty()) {
      const db::Value idDosar = act.Valoare(IDDOS);
      const auto tip = idDosar.isNull() ? tipuri.end() : tipuri.find(idDosar.asNumber());
      if (tip == tipuri.end() || !EgaleFaraCaz(criterii.scop, tip->second)) continue;
    }
    if (!criterii.solicitant.empty() && !EgaleFaraCaz(criterii.solicitant, act.Text(NUMESOL))) continue;
    CompleteazaRand(act, raport, ++numar, unitateWide, rand);
    primeste(rand);
  }
}

std::vector<RandRaport> RanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                                      const CriteriiRaport& criterii, const std::string& unitate) {
  std::vector<RandRaport> randuri;
  CitesteRanduriRaport(dataDir, raport, criterii, unitate, [&randuri](const RandRaport& rand) { randuri.push_back(rand); });
  return randuri;
}

}  // namespace zav::shell
