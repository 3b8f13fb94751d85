/*
 * Checks that SumaInLitere spells the integer part of a numeric string as Romanian words run
 * together, in the gender it is given, and that it throws EroareRegistru for input it cannot
 * spell. The first test runs a table of sums, genders and expected words. The second runs a table
 * of inputs and message fragments, and requires each message to quote the input as well.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "EroareRegistru.h"
#include "SumaInLitere.h"

namespace {

using namespace zav::registry;

// Gender changes only the forms of one and two: gen 1 gives "unu" and "doi", gen 2 gives "una" and
// "doua", gen 3 gives "unu" but "doua", and gen 0 gives "una". Thousands are always spelled
// "unamii" or "douamii", whatever the gender, as the cases for 1234 and 2002 show.
TEST(SumaInLitere, Words) {
  struct Caz {
    const char* suma;
    int gen;
    const char* litere;
  };
  // Leading zeros and outer spaces are dropped, so the fifteen-character "000999..." still fits
  // the twelve-digit limit. An integer part that is empty or all zeros, as in "", ".5" or ",",
  // spells "zero".
  const std::vector<Caz> cazuri{
      {"1234", 1, "unamiidouasutetreizecisipatru"},
      {"12", 1, "doisprezece"},
      {"2", 1, "doi"},
      {"2", 2, "doua"},
      {"2", 3, "doua"},
      {"1", 1, "unu"},
      {"1", 3, "unu"},
      {"1", 2, "una"},
      {"1", 0, "una"},
      {"21", 1, "douazecisiunu"},
      {"32", 1, "treizecisidoi"},
      {"32", 3, "treizecisidoua"},
      {"10", 1, "zece"},
      {"11", 1, "unsprezece"},
      {"13", 1, "treisprezece"},
      {"15", 1, "cincisprezece"},
      {"16", 1, "saisprezece"},
      {"17", 1, "saptesprezece"},
      {"19", 1, "nouasprezece"},
      {"20", 1, "douazeci"},
      {"90", 1, "nouazeci"},
      {"100", 1, "unasuta"},
      {"101", 1, "unasutaunu"},
      {"200", 1, "douasute"},
      {"1000", 1, "unamii"},
      {"2002", 1, "douamiidoi"},
      {"1001001", 2, "unamilioaneunamiiuna"},
      {"2000000000", 1, "douamiliarde"},
      {"999999999999", 1,
       "nouasutenouazecisinouamiliardenouasutenouazecisinouamilioanenouasutenouazecisinouamii"
       "nouasutenouazecisinoua"},
      {"1,500.75", 1, "unamiicincisute"},  // "," marks thousands; the decimals are not spelled
      {"000999999999999", 1,
       "nouasutenouazecisinouamiliardenouasutenouazecisinouamilioanenouasutenouazecisinouamii"
       "nouasutenouazecisinoua"},
      {" 7 ", 1, "sapte"},
      {"0", 1, "zero"},
      {"000", 1, "zero"},
      {"", 1, "zero"},
      {".5", 1, "zero"},
      {",", 1, "zero"},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(SumaInLitere(c.suma, c.gen), c.litere) << c.suma << " gen " << c.gen;
  }
}

// A space inside the number, a sign, a second dot and letters after the decimals are each refused,
// even though outer spaces are accepted. Thirteen integer digits are refused as too large, with or
// without thousand commas.
TEST(SumaInLitere, RefusesWhatItCannotSpell) {
  struct Caz {
    const char* suma;
    const char* mesaj;
  };
  const std::vector<Caz> cazuri{
      {"1000000000000", "prea mare"},  // thirteen integer digits
      {"1,000,000,000,000.00", "prea mare"},
      {"12a", "nu este un numar"},
      {"-5", "nu este un numar"},
      {"1.2.3", "nu este un numar"},
      {"12.5x", "nu este un numar"},
      {"1 000", "nu este un numar"},
      {"doi", "nu este un numar"},
  };
  // Reaching ADD_FAILURE means nothing was thrown. An exception of any type other than
  // EroareRegistru escapes the loop, and gtest reports it as a failure.
  for (const auto& c : cazuri) {
    try {
      SumaInLitere(c.suma, 1);
      ADD_FAILURE() << c.suma << " was spelled";
    } catch (const EroareRegistru& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.mesaj)) << c.suma;
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.suma));
    }
  }
}

}  // namespace
