#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrelucrareText.h"
#include "VerificariCampuri.h"

namespace {

using namespace zav::registry;

struct Caz {
  std::string text;
  bool valid;
};

TEST(VerificariCampuri, PersonalCodes) {
  const std::vector<Caz> cazuri{
      {"1800101221144", true},
      {"1800101221145", false},  // control digit off by one
      {"1800101221143", false},
      {"1800101220021", true},  // a remainder of 10 counts as 1
      {"5000229400019", true},  // 29 February 2000
      {"6000229400010", true},
      {"9000229400016", true},
      {"1800229221140", true},   // 29 February 1980
      {"3800101221148", false},  // first digit 3 or 4, with a right control digit
      {"4800229221146", false},
      {"7800101221145", false},
      // Impossible birth dates are refused, never raised.
      {"2980229400016", false},  // 29 February 1998
      {"1000229400011", false},  // 29 February 1900
      {"1801301221142", false},  // month 13
      {"1800001221140", false},  // month 0
      {"1800100221141", false},  // day 0
      {"1800132221143", false},  // day 32
      {"1800431221141", false},  // 31 April
      {"180010122114", false},   // 12 characters
      {"18001012211444", false},
      {"18001012211a4", false},
      {"1800101 21144", false},
      {"180010122114\xC8\x99", false},  // a letter beyond ASCII in place of the last digit
      {"", false},
  };
  for (const auto& c : cazuri) EXPECT_EQ(VerificaCNP(c.text), c.valid) << c.text;
}

TEST(VerificariCampuri, FiscalCodes) {
  const std::vector<Caz> cazuri{
      {"18547290", true},     {"RO18547290", true}, {"ro18547290", true},   {"RO 185 472 90", true},
      {" 18547290 ", true},   {"18547291", false},  {"RO1854A7290", false}, {"18547290RO", false},
      {"124", true},          {"12", false},        {"RO12", false},        {"1234567897", true},
      {"01234567897", false}, {"10080", true},      {"10081", false},       {"RO", false},
      {"ROMANIA", false},     {"", false},
  };
  for (const auto& c : cazuri) EXPECT_EQ(VerificaCUI(c.text), c.valid) << c.text;
}

TEST(VerificariCampuri, TelephoneNumbers) {
  const std::vector<Caz> cazuri{
      {"0722123456", true},     {"0722 123 456", true},  {"0722-123-456", true},
      {"(0312) 345 678", true}, {"0212345678", true},    {"0112345678", true},
      {"0812345678", false},    {"0412345678", false},   {"072212345", false},
      {"07221234567", false},   {"+40722123456", false}, {"", false},
  };
  for (const auto& c : cazuri) EXPECT_EQ(VerificaTelefon(c.text), c.valid) << c.text;
}

TEST(VerificariCampuri, EmailAddresses) {
  const std::vector<Caz> cazuri{
      {"abc@ab.ro", true},
      {"ion.popescu@primaria-x.ro", true},
      {"a_b-c@mail.com", true},
      {"ab@mail.ro", false},           // two characters before the at-sign
      {"abc@mail.domeniu.ro", false},  // more than three characters after the first dot
      {"abc@mail.info", false},
      {"abc@a.ro", false},  // four characters after the at-sign
      {"abc@mailro", false},
      {"abc@@mail.ro", false},
      {"abc@mail.ro ", false},  // the text is not trimmed
      {"ab c@mail.ro", false},
      {"ăbc@mail.ro", false},
      {"abc.mail.ro", false},
      {"", false},
  };
  for (const auto& c : cazuri) EXPECT_EQ(VerificaEmail(c.text), c.valid) << c.text;
}

TEST(PrelucrareText, Cleanup) {
  const std::vector<std::pair<std::string, std::string>> cazuri{
      {"  SC \"ALFA\"  SRL  ", "SC ALFA SRL"},
      {"\tStrada   Mare\r\n", "Strada Mare"},
      {"a \" b", "a b"},
      {"\"citat\"", " citat "},  // quotes become blanks after the trimming
      {"Ștefan  Țară", "Ștefan Țară"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [text, curat] : cazuri) EXPECT_EQ(CurataText(text), curat) << text;
}

TEST(PrelucrareText, ReplaceAll) {
  struct CazInlocuire {
    const char* text;
    const char* cautat;
    const char* inlocuitor;
    const char* rezultat;
  };
  const std::vector<CazInlocuire> cazuri{
      {"a.b.c", ".", "", "abc"}, {"aaa", "a", "aa", "aaaaaa"},  // replaced text is not searched
                                                                // again
      {"aaaa", "aa", "a", "aa"}, {"xyxy", "xy", "y", "yy"},    {"abc", "", "x", "abc"},
      {"abc", "d", "x", "abc"},  {"", "a", "b", ""},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(Inlocuieste(c.text, c.cautat, c.inlocuitor), c.rezultat) << c.text << " " << c.cautat;
  }
}

}  // namespace
