/*
 * Tests how regime texts are kept as numbered lines in Regimuri.dbf. CodificaTextRegim escapes
 * control characters and backslashes and cuts the text into chunks that never split a UTF-8
 * character or an escape. DecodeazaTextRegim turns one stored line back into text and refuses
 * malformed lines. The fixture covers writing and reading, id allocation, the checks made on read,
 * and dropping texts that no act points to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "RegimuriText.h"
#include "RegistruTestSupport.h"

namespace {

using namespace zav::registry;
using zav::registry::test::citeste;
using zav::registry::test::executa;

TEST(RegimuriText, ChunksNeverSplitAnEncodedCharacter) {
  struct Caz {
    std::string text;
    std::vector<std::string> bucati;
  };
  // A chunk holds at most 99 characters with each escape counted at its written length: 100 'a'
  // give 99 and 1, and 98 'a' plus "\r\n" leave no room for the two-character "\\r", so it starts
  // the next chunk, while 98 'a' plus "ș" is 99 characters and stays together.
  const std::vector<Caz> cazuri{
      {"", {}},
      {std::string(99, 'a'), {std::string(99, 'a')}},
      {std::string(100, 'a'), {std::string(99, 'a'), "a"}},
      {std::string(98, 'a') + "\r\n", {std::string(98, 'a'), "\\r\\n"}},
      {"a\tb\\c\x01z", {"a\\tb\\\\c\\x01z"}},
      {"ș ț Ș Ț â", {"ș ț Ș Ț â"}},
      {std::string(98, 'a') + "șș", {std::string(98, 'a') + "ș", "ș"}},
      {"sfarsit  ", {"sfarsit  "}},
  };
  for (const auto& c : cazuri) EXPECT_EQ(CodificaTextRegim(c.text), c.bucati) << c.text;
}

TEST(RegimuriText, DecodingRefusesBrokenLines) {
  struct Caz {
    const char* linie;
    const char* rezultat;  // nullptr: the message below
    const char* mesaj;
  };
  // A line must end in '#'; a backslash or a "\x" escape cut off by it is incomplete, and an
  // unknown escape letter is refused.
  const std::vector<Caz> cazuri{
      {"abc#", "abc", nullptr},
      {"a\\tb\\n\\r\\\\\\x41#", "a\tb\n\r\\A", nullptr},
      {"#", "", nullptr},
      {"abc", nullptr, "Format de text de regim nerecunoscut."},
      {"", nullptr, "Format de text de regim nerecunoscut."},
      {"ab\\#", nullptr, "Fragment de regim incomplet."},
      {"ab\\x4#", nullptr, "Fragment de regim incomplet."},
      {"ab\\q#", nullptr, "Secventa de text de regim nerecunoscuta."},
  };
  for (const auto& c : cazuri) {
    if (c.rezultat) {
      EXPECT_EQ(DecodeazaTextRegim(c.linie), c.rezultat) << c.linie;
      continue;
    }
    try {
      DecodeazaTextRegim(c.linie);
      ADD_FAILURE() << c.linie;
    } catch (const EroareRegistru& e) {
      EXPECT_STREQ(e.what(), c.mesaj) << c.linie;
    }
  }
}

class RegimuriTabel : public ::testing::Test {
 protected:
  // Acte.dbf gets only the four regime id columns, which is all the unused-text check reads.
  void SetUp() override {
    CreeazaRegimuri(dir.path());
    executa(dir.path(), "CREATE TABLE \"Acte.dbf\" (IDACT DECIMAL(10,0), IDJURIDIC DECIMAL(10,0), "
                        "IDECONOM DECIMAL(10,0), IDTEHNIC DECIMAL(10,0), IDRETELE DECIMAL(10,0))");
  }
  zav::test::TempDir dir;
};

TEST_F(RegimuriTabel, TextsRoundTrip) {
  TDBFOperatie op(dir.path(), true);
  // On an empty regime table the first id is 1.
  EXPECT_EQ(UrmatorulIdRegim(op), 1);
  const std::vector<std::string> texte{
      "Teren intravilan, proprietate privată.\r\nFolosință: curți-construcții.  ",
      std::string(99, 'x'),
      std::string(300, 'y') + "\t" + std::string(5, ' '),
      "\\x41 literal",
  };
  double id = 1;
  for (const auto& text : texte) ScrieRegim(op, text, id++);
  id = 1;
  for (const auto& text : texte) EXPECT_EQ(CitesteRegim(op, id++), text);
  // Four texts took ids 1 to 4, so the next one is 5.
  EXPECT_EQ(UrmatorulIdRegim(op), 5);
  // Id 0 reads as an empty text.
  EXPECT_EQ(CitesteRegim(op, 0), "");
  auto linii = citeste(dir.path(), "SELECT LINIA, CONTINUT FROM \"Regimuri.dbf\" WHERE IDREG=2");
  ASSERT_EQ(linii.size(), 1u);
  // The 99-character chunk plus its '#' fills the 100 characters of CONTINUT exactly, in a single
  // line.
  EXPECT_EQ(linii[0][1].asText(), std::string(99, 'x') + "#");
}

TEST_F(RegimuriTabel, ReadingChecksTheLines) {
  TDBFOperatie op(dir.path(), true);
  for (int linia : {1, 3}) {
    executa(dir.path(),
            "INSERT INTO \"Regimuri.dbf\" (IDREG,LINIA,CONTINUT) VALUES (7,:LINIA,:CONTINUT)",
            {{"LINIA", linia}, {"CONTINUT", "a#"}});
  }
  auto mesaj = [&](double id) {
    try {
      CitesteRegim(op, id);
      return std::string();
    } catch (const EroareRegistru& e) {
      return std::string(e.what());
    }
  };
  EXPECT_EQ(mesaj(7), "Linii lipsa sau duplicate in regimul 7.");
  EXPECT_EQ(mesaj(8), "Lipseste textul regimului 8.");
  // Id 0 is refused, and so is 1e10, which has 11 digits and does not fit IDREG's DECIMAL(10,0).
  EXPECT_THROW(ScrieRegim(op, "a", 0), EroareRegistru);
  EXPECT_THROW(ScrieRegim(op, "a", 1e10), EroareRegistru);
  // The regime name is matched in lower case too.
  EXPECT_EQ(CampIdRegim("tehnic"), "IDTEHNIC");
  try {
    CampIdRegim("FISCAL");
    FAIL();
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Regim necunoscut: FISCAL");
  }
}

TEST_F(RegimuriTabel, UnusedTextsAreDropped) {
  TDBFOperatie op(dir.path(), true);
  ScrieRegim(op, "folosit", 1);
  ScrieRegim(op, "nefolosit", 2);
  executa(dir.path(), "INSERT INTO \"Acte.dbf\" (IDACT, IDJURIDIC, IDRETELE) VALUES (1, 0, 1)");
  // Regime 1 is still used by act 1 through IDRETELE and stays, regime 2 is dropped, and id 0 is
  // accepted without error.
  StergeRegimNefolosit(op, 1);
  StergeRegimNefolosit(op, 2);
  StergeRegimNefolosit(op, 0);
  auto toate = citeste(dir.path(), "SELECT IDREG FROM \"Regimuri.dbf\"");
  ASSERT_EQ(toate.size(), 1u);
  EXPECT_EQ(toate[0][0].asNumber(), 1);
}

}  // namespace
