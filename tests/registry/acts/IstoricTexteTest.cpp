/*
 * Checks how earlier regime texts and cadastral descriptions are offered for reuse. Each test
 * seeds the test database through the fixture's helpers: `regim` stores a text under a regime id,
 * and `act` inserts an act row that points at that id and carries a regulation and a description.
 * It then reads the listing back with `TexteRegimAnterioare` or `DescrieriCadastraleAnterioare`.
 * The tests assert the keys and their order, the previews, the associated values and what
 * `CautaTexte` finds. `SetUp` builds the schema before any test inserts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EroareRegistru.h"
#include "IstoricTexte.h"
#include "RegimuriText.h"
#include "RegistruTestSupport.h"
#include "TDBFOperatie.h"
#include "Tabele.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class IstoricTexteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are created before the database is prepared, so the inserts in every test find
    // their tables.
    s.servicii.CreeazaTabele();
    PregatesteBazaDate(s.servicii, s.date());
  }

  void regim(double id, const std::string& text) {
    TDBFOperatie op(s.date(), true);
    ScrieRegim(op, text, id);
  }

  // Every act lands in dossier 1 with type F_CU_05. `economic` goes to IDECONOM and links the act
  // to a regime id; 0 links it to none, as act 4 in the first test shows. `actReg` comes back as
  // the text's `valoareAsociata`.
  void act(double id, double economic, const std::string& actReg, const std::string& descriere = "") {
    executa(s.date(),
            "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, IDECONOM, ACTREGE, DESCR_OP) VALUES "
            "(:ID, 1, 'F_CU_05', :E, :A, :D)",
            {{"ID", id}, {"E", economic}, {"A", actReg}, {"D", descriere}});
  }

  // Keys are kept in the order returned, so one vector comparison checks both the entries and
  // their order.
  static std::vector<std::string> chei(const std::vector<TextAnterior>& texte) {
    std::vector<std::string> rezultat;
    for (const auto& t : texte) rezultat.push_back(t.cheie);
    return rezultat;
  }

  // Returns the `EroareRegistru` message, or "" when the listing succeeded, so each outcome is
  // checked with one `EXPECT_EQ`.
  std::string mesaj(const char* regimNume) {
    try {
      TexteRegimAnterioare(s.servicii, s.date(), regimNume);
      return {};
    } catch (const EroareRegistru& e) {
      return e.what();
    }
  }

  ServiciiDeTest s;
};

TEST_F(IstoricTexteTest, EachStoredRegimeTextIsOfferedOnceNewestFirstWithItsRegulation) {
  const std::string lung = std::string(150, 'a') + " folosinta curti-constructii";
  regim(1, "Teren agricol");
  regim(2, lung);
  act(1, 1, "HCL 1");
  act(2, 2, "HCL 2 nou");
  // Regime 2 is reached by acts 2 and 3 but is offered once, with act 2's regulation "HCL 2 nou".
  act(3, 2, "HCL 2 vechi");  // an older copy of the same text
  act(4, 0, "fara text");
  auto texte = TexteRegimAnterioare(s.servicii, s.date(), "econom");
  // Act 4 links to no regime and adds nothing. Regime 2, reached by the higher act ids, comes
  // before regime 1.
  ASSERT_EQ(chei(texte), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(texte[0].text, lung);
  // The preview is the first 99 characters of the 177-character text.
  EXPECT_EQ(texte[0].previzualizare, lung.substr(0, 99)) << "the first stored line";
  EXPECT_EQ(texte[0].valoareAsociata, "HCL 2 nou");
  EXPECT_EQ(texte[1].valoareAsociata, "HCL 1");
  // No act sets IDJURIDIC, so the juridic list is empty rather than an error.
  EXPECT_TRUE(TexteRegimAnterioare(s.servicii, s.date(), "JURIDIC").empty());
  EXPECT_EQ(EtichetaRegim("RETELE"), "Retele edilitare");

  // A word in the middle of a long text keeps it although its preview does not show the word.
  EXPECT_EQ(CautaTexte(texte, "  CURTI "), (std::vector<std::size_t>{0}));
  EXPECT_EQ(CautaTexte(texte, "agricol"), (std::vector<std::size_t>{1}));
  // An empty query matches every entry and returns the indexes in list order.
  EXPECT_EQ(CautaTexte(texte, ""), (std::vector<std::size_t>{0, 1}));
}

TEST_F(IstoricTexteTest, ATextWithoutItsFirstOrWithARepeatedLineIsReported) {
  act(1, 7, "");
  executa(s.date(), "INSERT INTO \"Regimuri.dbf\" (IDREG, LINIA, CONTINUT) VALUES (7, 2, 'b#')");
  EXPECT_EQ(mesaj("ECONOM"), "Lipseste prima linie a regimului 7.");
  executa(s.date(), "INSERT INTO \"Regimuri.dbf\" (IDREG, LINIA, CONTINUT) VALUES (7, 1, 'a#')");
  EXPECT_EQ(mesaj("ECONOM"), "");
  executa(s.date(), "INSERT INTO \"Regimuri.dbf\" (IDREG, LINIA, CONTINUT) VALUES (7, 2, 'c#')");
  EXPECT_EQ(mesaj("ECONOM"), "Linii lipsa sau duplicate in regimul 7.");
}

TEST_F(IstoricTexteTest, DescriptionsAreOfferedOnceIgnoringCaseAndPreviewedShort) {
  const std::string lunga = std::string(158, 'x') + "ăș end";
  act(1, 0, "", "Dezlipire in doua loturi");
  act(2, 0, "", "  DEZLIPIRE ÎN DOUĂ LOTURI");
  act(3, 0, "", "dezlipire în două loturi ");
  act(4, 0, "", lunga);
  act(5, 0, "", "   ");
  auto texte = DescrieriCadastraleAnterioare(s.servicii, s.date());
  // Acts 2 and 3 collapse into one entry, ignoring case and surrounding spaces, and the blank act
  // 5 is skipped. Five acts therefore give three entries, keyed 1 to 3 in list order.
  ASSERT_EQ(chei(texte), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(texte[0].text, lunga);
  // The preview keeps 160 characters, the 158 x's plus "ăș", so each Romanian letter counts as one
  // character and " end" is dropped.
  EXPECT_EQ(texte[0].previzualizare, std::string(158, 'x') + "ăș");
  EXPECT_EQ(texte[1].text, "dezlipire în două loturi");
  EXPECT_EQ(texte[2].text, "Dezlipire in doua loturi");
  // Case is ignored but diacritics are not: "ÎN DOUĂ" misses the "in doua" entry.
  EXPECT_EQ(CautaTexte(texte, "ÎN DOUĂ"), (std::vector<std::size_t>{1}));
}

}  // namespace
