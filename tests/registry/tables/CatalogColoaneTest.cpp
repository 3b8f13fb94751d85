/*
 * Checks the column catalogue of the registry tables: the column count of each table, names that
 * stay unique when compared in upper case and fit in 31 characters, the list of acts columns the
 * upgrade adds, the SQL column definitions built from the catalogue, and long texts that split
 * into two halves and rejoin after a CHAR column drops trailing blanks.
 */
#include <gtest/gtest.h>

#include <set>

#include "CatalogColoane.h"
#include "TextRegistru.h"

namespace {

using namespace zav::registry;

TEST(CatalogColoane, TablesHaveTheirColumns) {
  struct Caz {
    const TabelRegistru& tabel;
    std::size_t coloane;
  };
  for (const auto& c : {Caz{TabelDosare(), 27}, Caz{TabelActe(), 139}, Caz{TabelNrActe(), 2},
                        Caz{TabelRegimuri(), 3}, Caz{TabelDosLink(), 4}, Caz{TabelLog(), 5}}) {
    EXPECT_EQ(c.tabel.coloane.size(), c.coloane) << c.tabel.fisier;
    std::set<std::string> nume;
    for (const auto& coloana : c.tabel.coloane) {
      std::string mare(coloana.nume);
      // Names are compared in upper case, so two columns that differ only in case count as a
      // repeat.
      for (auto& ch : mare) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(nume.insert(mare).second) << c.tabel.fisier << " repeats " << coloana.nume;
      EXPECT_LE(coloana.nume.size(), 31u);
    }
  }
  EXPECT_EQ(TabelActe().coloane.front().nume, "IDACT");
  EXPECT_EQ(TabelActe().coloane.back().nume, "DOCX2");
  // The lookup is given a lower-case name and still finds the column, whose SQL type comes out as
  // CHAR(4).
  EXPECT_EQ(TipSql(*CautaColoana(TabelDosare(), "ciseriasol")), "CHAR(4)");
  // A name that is not a column of the table gives nullptr, not an exception.
  EXPECT_EQ(CautaColoana(TabelDosare(), "JURIDIC1"), nullptr);
}

TEST(CatalogColoane, TheUpgradeAddsKnownColumnsOnce) {
  EXPECT_EQ(ColoaneActeDeAdaugat().size(), 82u);
  std::set<std::string_view> vazute;
  // Each name the upgrade adds must be a known acts column and must appear only once.
  for (auto nume : ColoaneActeDeAdaugat()) {
    EXPECT_NE(CautaColoana(TabelActe(), nume), nullptr) << nume;
    EXPECT_TRUE(vazute.insert(nume).second) << nume;
  }
  EXPECT_EQ(ColoaneActeDeAdaugat().back(), "OBSERVATII");
}

TEST(CatalogColoane, SqlDefinitions) {
  EXPECT_EQ(DefinitiiSql(TabelRegimuri().coloane, ", "),
            "IDREG DECIMAL(10,0), LINIA DECIMAL(6,0), CONTINUT CHAR(100)");
  EXPECT_EQ(DefinitiiSql(TabelLog().coloane, ","),
            "IDLOG DECIMAL(10,0),DATAL DATE,ORA CHAR(12),ACTIUNE CHAR(120),UTILIZATOR CHAR(16)");
  // The base name and the number are joined with nothing between them.
  EXPECT_EQ(ColoanaVecheRegim("RETELE", 8), "RETELE8");
}

TEST(CatalogColoane, LongTextsTravelInTwoHalves) {
  struct Caz {
    std::string text;
    std::size_t primaCaractere;
  };
  std::string cuDiacritice;
  // 300 characters of two bytes each, 600 bytes in all.
  for (int i = 0; i < 300; ++i) cuDiacritice += "ș";
  const std::vector<Caz> cazuri{
      {"/date/Act_1_F_CU_05.docx", 24},
      {std::string(254, 'a'), 254},
      {std::string(300, 'b'), 254},
      {std::string(253, 'c') + " " + "rest", 254},  // the first half ends in a blank
      {cuDiacritice, 254},
  };
  for (const auto& c : cazuri) {
    // Texts up to 254 characters stay whole in the first half; longer ones are cut at 254
    // characters, not bytes, as the diacritics case shows.
    auto [prima, aDoua] = ImparteTextLung(c.text);
    std::size_t caractere = 0;
    // Counts characters by skipping UTF-8 continuation bytes (top bits 10), so "ș" counts once.
    for (char ch : prima) caractere += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_EQ(caractere, c.primaCaractere);
    // A CHAR column keeps no trailing blanks.
    std::string stocata(prima.substr(0, prima.find_last_not_of(' ') + 1));
    // Joining must give back the whole text even when the first half lost a trailing blank, as
    // with 253 'c' followed by a blank.
    EXPECT_EQ(UnesteTextLung(stocata, aDoua), c.text);
  }
}

}  // namespace
