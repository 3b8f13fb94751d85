/*
 * Reads the acts of a report's period and turns them into report rows. A report's kind (AC or CU)
 * is found by its type, and that kind's filter goes into every query of the acts. CitesteLoturi
 * runs the query, keeps the acts whose dossier type and applicant match the criteria, and has
 * LotActe fill a batch of rows at a time. Each batch, with the heights `inaltime` gives its rows,
 * is handed to the caller. RanduriRaport gathers every batch into one vector, without heights.
 */
#include "RaportActe.h"

#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <unordered_map>

#include "CitireInFundal.h"
#include "LotActe.h"
#include "Query.h"
#include "TDBFOperatie.h"
#include "TextRegistru.h"
#include "XlsUtils.h"

namespace zav::shell {

namespace {

const std::vector<DefinitieRaport>& Definitii() {
  // Each definition's filter is pasted into the acts' queries as SQL text, so it must stay a valid
  // condition over Acte.dbf's columns.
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

// Both sides are decoded from UTF-8 before Qt compares them, so letters with diacritics match in
// either case as well.
bool EgaleFaraCaz(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

std::string Taiat(std::string_view text) { return std::string(registry::Taie(text)); }

std::u16string Wide(const std::string& text) { return xls::Utf8ToWide(text); }

// The dossier type of every dossier: one read of the dossier table serves every act.
std::unordered_map<double, std::string> TipuriDosare(registry::TDBFOperatie& operatie) {
  std::unordered_map<double, std::string> tipuri;
  auto query = operatie.NouQuery("SELECT IDDOS, TIPDOS FROM \"Dosare.dbf\"");
  query->open();
  const int id = query->fieldIndex("IDDOS"), tip = query->fieldIndex("TIPDOS");
  for (query->first(); !query->eof(); query->next()) {
    const db::Value idDosar = query->field(id).value();
    // Acts are later looked up by IDDOS as a number; a dossier without an id is left out, and for
    // a repeated id emplace keeps the first type read.
    if (!idDosar.isNull()) tipuri.emplace(idDosar.asNumber(), Taiat(query->field(tip).value().asText()));
  }
  return tipuri;
}

std::string SelectActe(const DefinitieRaport& raport, bool dupaNumar) {
  std::string coloane;
  // Built from kNumeColoane so that the result's columns are the ones LotActe looks up by name, in
  // the same order.
  for (std::string_view nume : LotActe::kNumeColoane) coloane += (coloane.empty() ? "" : ", ") + std::string(nume);
  // Ordered by number then date, or by date then number, so the report's running numbers follow
  // that order.
  return "SELECT " + coloane + " FROM \"Acte.dbf\" WHERE " + raport.filtru +
         " AND DATAACT>=:DELA AND DATAACT<=:PANA ORDER BY " + (dupaNumar ? "NRACT, DATAACT" : "DATAACT, NRACT");
}

}  // namespace

const DefinitieRaport& DefinitieRaportDupaTip(std::string_view tip) {
  // Trimmed and upper-cased first, so " cu " finds the CU definition; any other type throws.
  const std::string cautat = QString::fromUtf8(Taiat(tip).c_str()).toUpper().toStdString();
  for (const DefinitieRaport& definitie : Definitii())
    if (definitie.tip == cautat) return definitie;
  throw std::runtime_error("Tip de raport necunoscut.");
}

std::vector<std::string> SolicitantiRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport) {
  // The first entry stands for any applicant; after it, names that differ only in case are listed
  // once, in their first spelling, and empty names not at all.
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

namespace {

// The reading side of CitesteRanduriRaport, on its own thread.
void CitesteLoturi(const std::filesystem::path& dataDir, const DefinitieRaport& raport, const CriteriiRaport& criterii,
                   const std::string& unitate, const InaltimeRandRaport& inaltime, const PredaLot& predaLot) {
  registry::TDBFOperatie operatie(dataDir, false);
  auto acte = operatie.NouQuery(SelectActe(raport, criterii.dupaNumar));
  acte->params().setDate("DELA", criterii.dela);
  acte->params().setDate("PANA", criterii.pana);
  acte->open();
  // The dossiers are read only when their type chooses the acts.
  const std::unordered_map<double, std::string> tipuri =
      criterii.scop.empty() ? std::unordered_map<double, std::string>() : TipuriDosare(operatie);
  const std::u16string unitateWide = Wide(Taiat(unitate));
  // The acts are read a batch at a time, column by column: the reading keeps to the table's
  // memory for a while.
  LotActe lot(*acte);
  // The rows are made once and reused by every batch: Completeaza writes over what the previous
  // batch left in them.
  LotRanduri randuri{std::vector<RandRaport>(kRanduriPeLot), {}};
  int numar = 0;
  // Numbering goes on across batches: with batches of N, the first holds 1..N and the second
  // starts at N+1.
  const auto preda = [&] {
    lot.Completeaza(raport, numar + 1, unitateWide, randuri.randuri);
    numar += static_cast<int>(lot.Marime());
    randuri.inaltimi.clear();
    if (inaltime)
      for (size_t r = 0; r < lot.Marime(); ++r) randuri.inaltimi.push_back(inaltime(randuri.randuri[r]));
    predaLot(randuri, lot.Marime());
    // Completeaza needs room for a whole batch, so rows the receiver took away are put back.
    if (randuri.randuri.size() < kRanduriPeLot) randuri.randuri.resize(kRanduriPeLot);
    lot.Goleste();
  };
  for (int rand = 0; rand < acte->recordCount(); ++rand) {
    if (!criterii.scop.empty()) {
      const db::Value idDosar = lot.Valoare(rand, LotActe::IDDOS);
      const auto tip = idDosar.isNull() ? tipuri.end() : tipuri.find(idDosar.asNumber());
      // When a purpose is chosen, an act with no dossier, or with a dossier not in the table, is
      // left out.
      if (tip == tipuri.end() || !EgaleFaraCaz(criterii.scop, tip->second)) continue;
    }
    if (!criterii.solicitant.empty() && !EgaleFaraCaz(criterii.solicitant, lot.Text(rand, LotActe::NUMESOL))) continue;
    lot.Adauga(rand);
    if (lot.Marime() == kRanduriPeLot) preda();
  }
  // The last batch may be shorter; when no act matched, the receiver is never called.
  if (lot.Marime() > 0) preda();
}

}  // namespace

void CitesteRanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                          const CriteriiRaport& criterii, const std::string& unitate,
                          const InaltimeRandRaport& inaltime, const PrimesteLot& primeste) {
  CitesteInFundal([&](const PredaLot& preda) { CitesteLoturi(dataDir, raport, criterii, unitate, inaltime, preda); },
                  primeste);
}

std::vector<RandRaport> RanduriRaport(const std::filesystem::path& dataDir, const DefinitieRaport& raport,
                                      const CriteriiRaport& criterii, const std::string& unitate) {
  std::vector<RandRaport> randuri;
  // No height function is given, so the heights span is empty; each batch's rows are copied in the
  // order they arrive.
  CitesteRanduriRaport(dataDir, raport, criterii, unitate, {}, [&randuri](std::span<const RandRaport> lot, std::span<const int>) {
    randuri.insert(randuri.end(), lot.begin(), lot.end());
  });
  return randuri;
}

}  // namespace zav::shell
