// Texts the tables' code page cannot hold: every such character is found, once, with its code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextStocabil.h"

namespace {

using namespace zav::registry;

TEST(TextStocabil, EveryCharacterTheTablesCannotHoldIsFoundOnceInTheOrderItComes) {
  struct Caz {
    const char* ce;
    std::string text;
    std::vector<char32_t> nestocabile;
  };
  // Romanian letters in both comma and cedilla forms, the euro sign, and typographic quotes and
  // dashes are kept. Every other character is listed by its code at its first place only, so the
  // repeats in the fifth case add nothing. Invalid or cut-short UTF-8 is reported as U+FFFD.
  const std::vector<Caz> cazuri{
      {"Romanian letters, both forms of s and t, the euro sign", "ȘșȚț Şşţ Ţ ăîâ € „x” – ·", {}},
      {"a square metre", "250 m²", {0x00B2}},
      {"a sign of the keyboard's symbols", "≤ 5 m", {0x2264}},
      {"a Cyrillic letter that looks Latin, twice", "Сasa Сonstanta", {0x0421}},
      {"several, in the order they come, each once", "m² ≤ Сasa ² ≤", {0x00B2, 0x2264, 0x0421}},
      {"a letter of four bytes", "ok \xF0\x9F\x98\x80", {0x1F600}},
      {"a comma below that joins the letter before", "s\xCC\xA6", {0x0326}},
      {"a byte that is no UTF-8", "a\xFFz", {0xFFFD}},
      {"a sequence cut short", "a\xE2\x89", {0xFFFD}},
  };
  for (const Caz& caz : cazuri) {
    EXPECT_EQ(CaractereNestocabile(caz.text), caz.nestocabile) << caz.ce;
  }
}

TEST(TextStocabil, TheMessageNamesTheFieldByItsLabelAndEachCharacterByItsCode) {
  // A text with nothing refused gives an empty message, which callers can take to mean the text
  // may be saved.
  EXPECT_EQ(MesajTextNestocabil("Strada", "Strada Mare"), "");
  // With several characters the message is plural and shows each one in quotes followed by its
  // code, in the order found.
  EXPECT_EQ(MesajTextNestocabil("Suprafata terenului (mp)", "250 m² ≤ Сasa ²"),
            "Campul \"Suprafata terenului (mp)\" contine caractere care nu pot fi pastrate in baza "
            "de date: \"²\" (U+00B2), \"≤\" (U+2264), \"С\" (U+0421). Inlocuiti-le cu litere, cifre "
            "sau semne obisnuite si salvati din nou.");
}

// A character that shows nothing on its own is named by its code alone, marked as invisible: a
// zero-width space, a wide blank, a no-break space of another width, a joining mark, a direction
// mark.
TEST(TextStocabil, ACharacterThatShowsNothingIsNamedByItsCodeAsInvisible) {
  struct Caz {
    const char* ce;
    const char* caracter;
    const char* cod;
  };
  // Each character sits between visible letters. With one refused character the message is
  // singular and names it by its code, without quotes.
  const Caz cazuri[] = {
      {"a zero-width space", "\xE2\x80\x8B", "U+200B"},
      {"a wide blank", "\xE2\x80\x83", "U+2003"},
      {"a narrow no-break space", "\xE2\x80\xAF", "U+202F"},
      {"a combining mark", "\xCC\xA6", "U+0326"},
      {"a left-to-right mark", "\xE2\x80\x8E", "U+200E"},
  };
  for (const Caz& caz : cazuri) {
    EXPECT_EQ(
        MesajTextNestocabil("Nume", std::string("Ion") + caz.caracter + "Pop"),
        std::string("Campul \"Nume\" contine un caracter care nu poate fi pastrat in baza de "
                    "date: ") +
            caz.cod +
            " (invizibil). Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati din nou.")
        << caz.ce;
  }
}

// A settings file keeps each value on one line in code page 1250: a line break cannot be kept
// either, while the letters the tables keep, quotes, "=", ";" and "[" can.
TEST(TextStocabil, ASettingAlsoRefusesLineBreaks) {
  struct Caz {
    const char* ce;
    std::string text;
    std::vector<char32_t> nestocabile;
  };
  // Unlike the tables' check, line breaks are refused here. \r and \n count as separate
  // characters, each reported once, so "A\r\nB\rC" gives \r then \n.
  const std::vector<Caz> cazuri{
      {"what the tables keep, and the INI signs", "Șerban \"Ş\" a=b; [x] #1\tfax", {}},
      {"a line break pasted with the text", "Str. Mare\nnr. 1", {U'\n'}},
      {"a line break of the other kind, and both", "A\r\nB\rC", {U'\r', U'\n'}},
      {"a letter the code page lacks after a line break", "X\n\xCE\xA9", {U'\n', 0x03A9}},
      {"a byte that is no UTF-8", "a\xFFz", {0xFFFD}},
  };
  for (const Caz& caz : cazuri) {
    EXPECT_EQ(CaractereNestocabileInSetari(caz.text), caz.nestocabile) << caz.ce;
  }
  // Invisible codes and quoted characters share one message in the order found, and the check goes
  // on past the line break.
  EXPECT_EQ(MesajSetareNestocabila("Adresa", "Str. Mare\r\nnr. 1 \xCE\xA9"),
            "Campul \"Adresa\" contine caractere care nu pot fi pastrate in baza de date: U+000D "
            "(invizibil), U+000A (invizibil), \"\xCE\xA9\" (U+03A9). Inlocuiti-le cu litere, cifre "
            "sau semne obisnuite si salvati din nou.");
  // A comma-below letter passes in a setting just as it does in a table.
  EXPECT_EQ(MesajSetareNestocabila("Adresa", "Str. Șoimului"), "");
}

TEST(TextStocabil, APasswordTheSettingsCannotKeepIsRefusedNamingTheCharacter) {
  // The password check accepts the cedilla form and the INI signs. It names a refused character as
  // a field message does, but ends with its own advice about passwords.
  EXPECT_EQ(MesajParolaNestocabila("Parolă ş1 \"=;["), "");
  EXPECT_EQ(MesajParolaNestocabila("sec\xCE\xA9ret"),
            "Parola contine un caracter care nu poate fi pastrat in baza de date: \"\xCE\xA9\" "
            "(U+03A9). Scrieti parola numai cu litere, cifre sau semne obisnuite.");
  EXPECT_EQ(MesajParolaNestocabila("sec\nret"),
            "Parola contine un caracter care nu poate fi pastrat in baza de date: U+000A "
            "(invizibil). Scrieti parola numai cu litere, cifre sau semne obisnuite.");
}

}  // namespace
