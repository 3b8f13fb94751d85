#include "RaportActe.h"

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <unordered_map>

#include "Cp1250.h"
#include "InaltimeRand.h"
#include "Query.h"
#include "SumaBani.h"
#include "TDBFOperatie.h"
#include "TextRegistru.h"
#include "ExcelFile.h"
#include "XlsImport.h"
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

std::u16string DinCp1250(std::string_view octeti) {
  const std::array<char16_t, 256>& tabel = LatCp1250();
  std::u16string text(octeti.size(), u'\0');
  for (size_t i = 0; i < octeti.size(); ++i) text[i] = tabel[static_cast<unsigned char>(octeti[i])];
  return text;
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

// Reads the columns of the current row of a query, by their place in the result.
class RandActe {
 public:
  explicit RandActe(const db::Query& query) : query_(query) {
    for (int c = 0; c < kColoane; ++c) indici_[static_cast<size_t>(c)] = query.fieldIndex(kNumeColoane[static_cast<size_t>(c)]);
  }
  db::Value Valoare(Coloana c) const { return query_.field(indici_[static_cast<size_t>(c)]).value(); }
  std::string Text(Coloana c) const { return Taiat(Valoare(c).asText()); }
  /// Text, wide. A CHAR column is taken from its stored bytes, not decoded to UTF-8 first: the
  /// rows of a report are mostly such texts.
  std::u16string Lat(Coloana c) const {
    const db::QueryField camp = query_.field(indici_[static_cast<size_t>(c)]);
    if (const std::optional<std::string_view> stocat = camp.storedText()) return DinCp1250(registry::Taie(*stocat));
    return Wide(Taiat(camp.value().asText()));
  }

  template <size_t N>
  std::u16string Adresa(Coloana strada, const std::array<Parte, N>& parti) const {
    std::u16string adresa = Lat(strada);
    for (const Parte& parte : parti) {
      const std::u16string valoare = Lat(parte.coloana);
      if (valoare.empty()) continue;
      adresa.append(parte.inainte.begin(), parte.inainte.end());  // ASCII
      adresa += valoare;
      TaieLat(adresa);
    }
    return adresa;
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

std::u16string NumarSiData(const RandActe& act) {
  std::u16string text = act.Lat(NRACT);
  const db::Value data = act.Valoare(DATAACT);
  if (!data.isNull()) {
    if (!text.empty()) text += u" / ";
    text += Wide(data.asDate().toString());
  }
  return text;
}

std::u16string Scop(const RandActe& act) {
  for (Coloana c : {SCOPINV, OPERATIUNE, DENACT}) {
    std::u16string text = act.Lat(c);
    if (!text.empty()) return text;
  }
  return {};
}

RandRaport Rand(const RandActe& act, const DefinitieRaport& raport, int numar, const std::u16string& unitate) {
  RandRaport rand = {static_cast<double>(numar), unitate, NumarSiData(act), act.Lat(NUMESOL),
                     act.Adresa(STRSOL, kAdresaSolicitant), Scop(act), act.Adresa(STRIMOB, kAdresaImobil)};
  if (raport.tip == "AC") {
    rand.push_back(Suma(act.Text(VALOAREINV)));
    rand.push_back(std::u16string());
    rand.push_back(act.Lat(PROIECTANT));
  } else {
    rand.push_back(std::u16string());
  }
  return rand;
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

std::vector<RandRaport> RanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                                      const CriteriiRaport& criterii, const std::string& unitate) {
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
  std::vector<RandRaport> randuri;
  for (acte->first(); !acte->eof(); acte->next()) {
    if (!criterii.scop.empty()) {
      const db::Value idDosar = act.Valoare(IDDOS);
      const auto tip = idDosar.isNull() ? tipuri.end() : tipuri.find(idDosar.asNumber());
      if (tip == tipuri.end() || !EgaleFaraCaz(criterii.scop, tip->second)) continue;
    }
    if (!criterii.solicitant.empty() && !EgaleFaraCaz(criterii.solicitant, act.Text(NUMESOL))) continue;
    randuri.push_back(Rand(act, raport, static_cast<int>(randuri.size()) + 1, unitateWide));
  }
  return randuri;
}

void ScrieRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet,
                 const std::vector<RandRaport>& randuri) {
  xls.SetCellValue(1, 1, u"PRIMARIA");
  xls.SetCellValue(1, 3, Wide(Taiat(antet.unitate)));
  xls.SetCellValue(2, 1, u"JUDETUL");
  xls.SetCellValue(2, 3, Wide(Taiat(antet.judet)));
  xls.SetCellValue(5, 1, Wide(raport.titlu));
  xls.SetCellValue(6, 1, Wide("in perioada " + antet.dela.toString() + " - " + antet.pana.toString()));
  int rand = raport.primulRand;
  xls::TExcelFile& carte = *xls.Workbook();
  std::vector<int> latimi;
  for (size_t c = 1; c <= (randuri.empty() ? 0 : randuri.front().size()); ++c)
    latimi.push_back(carte.GetColumnWidth(static_cast<int>(c)));
  const int inaltimeSablon = carte.GetRowHeight(rand);
  for (const RandRaport& valori : randuri) {
    // A copy of the template row goes in its place; the template moves one row down.
    xls.InsertAndCopyRows(rand, rand, rand, 1);
    for (size_t c = 0; c < valori.size(); ++c) xls.SetCellValue(rand, static_cast<int>(c) + 1, valori[c]);
    // A row of long texts is made tall enough for all their lines.
    const int inaltime = InaltimeRand(valori, latimi, inaltimeSablon);
    if (inaltime > inaltimeSablon) carte.SetRowHeight(rand, inaltime);
    ++rand;
  }
  xls.DeleteRows(rand, 1);
}

}  // namespace zav::shell
