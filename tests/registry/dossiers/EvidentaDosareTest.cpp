// The dossier list's rules without its window: final stages, the overdue flag, the search
// predicate and the refusals of a new act.
#include <gtest/gtest.h>

#include <map>

#include "Connection.h"
#include "DbError.h"
#include "DosareTestSupport.h"
#include "EvidentaDosare.h"
#include "IMesaje.h"
#include "Query.h"

namespace {

using namespace zav::registry;
using zav::db::Date;
using zav::db::Value;

/// One dossier row as the search predicate sees it.
class Rand : public zav::db::RowView {
 public:
  // A map-backed row. An unknown field throws `DbError`, so a predicate that reads a column the
  // test did not supply fails loudly.
  Rand(std::map<std::string, Value> valori) : valori_(std::move(valori)) {}
  Value value(std::string_view nume) const override {
    auto it = valori_.find(std::string(nume));
    if (it == valori_.end()) throw zav::db::DbError("Campul " + std::string(nume) + " lipseste.");
    return it->second;
  }

 private:
  std::map<std::string, Value> valori_;
};

// Only NUMESOL and ETAPA are present. A null pointer yields a null value, to test how null names
// and stages are handled.
Rand dosar(const char* nume, const char* etapa = "Dosar nou") {
  return Rand({{"NUMESOL", nume ? Value(std::string(nume)) : Value::null()},
               {"ETAPA", etapa ? Value(std::string(etapa)) : Value::null()}});
}

TEST(EvidentaDosare, FinalStages) {
  struct Caz {
    const char* tip;
    const char* etapa;
    bool finala;
  };
  const Caz cazuri[] = {
      {"Construire", "Finalizat", true},
      {"Construire", "  dosar INCHIS ", true},
      {"Informare", "Certificat emis", true},
      {"Construire", "Autorizatie emisa", true},
      {"Aviz de amplasare", "Aviz emis", true},
      {"Regularizare", "Autorizatie regularizare emisa", true},
      {"Lucrari prin notificare", "Lucrari finalizate - receptie notificata", true},
      {"Control si contraventii", "Proces-verbal intocmit", true},
      {"Control si contraventii", "Proces-verbal comunicat", true},
      {"control si contraventii ", "MASURI IN CURS", true},
      {"Construire", "Masuri in curs", false},
      {"Construire", "Dosar nou", false},
      {"Informare", "Certificat in lucru", false},
      {"Informare", "", false},
  };
  // Type and stage match ignoring case and surrounding spaces. "Masuri in curs" is final only for
  // control dossiers.
  for (const Caz& c : cazuri) EXPECT_EQ(EtapaFinala(c.tip, c.etapa), c.finala) << c.tip << " / " << c.etapa;
}

TEST(EvidentaDosare, OverdueOnlyWhenTheDeadlinePassedInAnOpenStage) {
  const Date azi{2024, 5, 6};
  EXPECT_TRUE(DosarDepasit("Construire", "Dosar nou", {2024, 5, 5}, azi));
  // A deadline must be strictly before today. An empty date never makes a dossier overdue.
  EXPECT_FALSE(DosarDepasit("Construire", "Dosar nou", azi, azi));           // due today
  EXPECT_FALSE(DosarDepasit("Construire", "Dosar nou", {2024, 5, 7}, azi));
  EXPECT_FALSE(DosarDepasit("Construire", "Dosar nou", Date{}, azi));        // no deadline
  EXPECT_FALSE(DosarDepasit("Informare", "Certificat emis", {2020, 1, 1}, azi));
  // A final stage is never overdue, however old the deadline.
  EXPECT_FALSE(DosarDepasit("Control si contraventii", "Masuri in curs", {2024, 1, 1}, azi));
  EXPECT_TRUE(DosarDepasit("Construire", "Masuri in curs", {2024, 1, 1}, azi));
}

TEST(EvidentaDosare, TheSearchMatchesTheNameFromItsStartIgnoringCase) {
  // A blank search yields an empty filter, so the list needs no predicate.
  EXPECT_FALSE(FiltruDosare("   ", false));  // nothing to filter: every row shows
  auto filtru = FiltruDosare("  pop ", false);
  ASSERT_TRUE(filtru);
  EXPECT_TRUE(filtru(dosar("POPESCU ION")));
  EXPECT_TRUE(filtru(dosar("Popa Maria")));
  // The search is a prefix match after trimming. POPESCU later in the name does not count.
  EXPECT_FALSE(filtru(dosar("ION POPESCU")));
  EXPECT_FALSE(filtru(dosar(nullptr)));
  // Romanian letters compare without regard to case too.
  EXPECT_TRUE(FiltruDosare("ștefăn", false)(dosar("ȘTEFĂNESCU")));
  // Quotes and stars are letters of the name, not syntax.
  auto citat = FiltruDosare("O'NEIL", false);
  EXPECT_TRUE(citat(dosar("O'NEIL SRL")));
  EXPECT_FALSE(citat(dosar("ONEIL SRL")));
  auto stea = FiltruDosare("A*", false);
  EXPECT_TRUE(stea(dosar("A* CONSTRUCT")));
  EXPECT_FALSE(stea(dosar("ABC")));
}

// The table keeps ş and ș (ţ and ț) in one place of its code page and gives the letter back with
// the comma below: a search typed either way finds the names, however they were typed.
TEST(EvidentaDosare, TheSearchFindsEitherSpellingOfSAndT) {
  // Names go through the real table so that its code page, which stores ş and ș alike, takes part.
  zav::registry::test::DosareDeTest t;
  const std::vector<std::pair<double, const char*>> nume{
      {1, "Șerban Ana"}, {2, "ŞTEFĂNESCU ION"}, {3, "Țuțu Maria"}, {4, "ţurcanu vasile"},
      {5, "SERBAN DAN"}, {6, "TUDOR ŞT"}};
  for (const auto& [id, text] : nume) {
    zav::registry::test::executa(t.date(), "INSERT INTO \"Dosare.dbf\" (IDDOS,NUMESOL) VALUES (:ID,:NUME)",
                                 {{"ID", id}, {"NUME", text}});
  }
  zav::db::Connection conexiune(t.date());
  const auto gasite = [&](const char* cautare) {
    zav::db::Query ds(conexiune);
    ds.setSql("SELECT * FROM \"Dosare.dbf\" ORDER BY IDDOS");
    // The filter is installed and enabled before the query opens.
    ds.setFilter(FiltruDosare(cautare, false));
    ds.setFiltered(true);
    std::vector<double> id;
    for (ds.open(); !ds.eof(); ds.next()) id.push_back(ds.fieldByName("IDDOS").asFloat());
    return id;
  };
  struct Caz {
    const char* cautare;
    std::vector<double> gasite;
  };
  const Caz cazuri[] = {
      {"ŞER", {1}},        {"şer", {1}},  {"ȘER", {1}},         {"șer", {1}},
      {"ŞTEFĂ", {2}},      {"ștefă", {2}}, {"ŢU", {3, 4}},       {"țu", {3, 4}},
      {"ţUŢU MARIA", {3}}, {"SER", {5}},  {"TUDOR ȘT", {6}},    {"TUDOR ŞT", {6}},
      {"Ω", {}},           {"ŞΩ", {}},
  };
  // Ș and S stay distinct: "SER" finds only 5, and "ŞER" only 1. A character the code page lacks
  // finds nothing rather than failing.
  for (const Caz& c : cazuri) EXPECT_EQ(gasite(c.cautare), c.gasite) << c.cautare;
}

TEST(EvidentaDosare, OnlyClosedAndFinishedDossiersAreInactive) {
  auto active = FiltruDosare("", true);
  ASSERT_TRUE(active);
  EXPECT_FALSE(active(dosar("A", "Dosar inchis")));
  EXPECT_FALSE(active(dosar("A", "FINALIZAT")));
  // "Certificat emis" is final for Informare but still active. The flag hides only closed and
  // finished dossiers, and a null stage counts as active.
  EXPECT_TRUE(active(dosar("A", "Certificat emis")));
  EXPECT_TRUE(active(dosar("A", nullptr)));
  auto ambele = FiltruDosare("POP", true);
  EXPECT_TRUE(ambele(dosar("POPA", "Dosar nou")));
  EXPECT_FALSE(ambele(dosar("POPA", "Finalizat")));
  // With both a search and the flag, a row must pass both.
  EXPECT_FALSE(ambele(dosar("IONESCU", "Dosar nou")));
}

TEST(EvidentaDosare, ANewActIsRefusedForUnknownTypesAndClosingStages) {
  auto necunoscut = RefuzaActNou("Alt tip", "Dosar nou");
  ASSERT_TRUE(necunoscut);
  EXPECT_EQ(necunoscut->mesaj, "Adaugarea actelor nu este implementata pentru acest tip de dosar.");
  EXPECT_EQ(necunoscut->tip, TipInformatie);
  // The type is matched after trimming and ignoring case.
  auto inchis = RefuzaActNou(" construire ", "Autorizatie emisa");
  ASSERT_TRUE(inchis);
  EXPECT_EQ(inchis->mesaj,
            "Dosarul este in etapa finala sau inchis; modificati actul existent daca este necesar.");
  EXPECT_EQ(inchis->tip, TipAtentie);
  EXPECT_FALSE(RefuzaActNou("Informare", "Dosar nou"));
  // "Proces-verbal intocmit" is a final stage, yet a control dossier still accepts a new act in
  // it.
  EXPECT_FALSE(RefuzaActNou("Control si contraventii", "Proces-verbal intocmit"));
}

}  // namespace
