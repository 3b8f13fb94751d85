// The height of a report row from the widths of its letters: half an em for most small
// letters, more for wide and capital ones, less for narrow ones and marks, each line a little
// shorter than its column, 240 twips a line and 60 around them.

#include <gtest/gtest.h>

#include "InaltimeRand.h"

namespace zav::shell {
namespace {

// A column of ten characters (2,560/256) holds 10 x 5.56 / 4.5 - 2 = 10.36 units a line.
constexpr int kZeceCaractere = 2560;
constexpr int kInaltimeSablon = 255;

TEST(InaltimeRand, LinesCountedFromTheWidthsOfTheLetters) {
  struct Caz {
    std::u16string text;
    int inaltime;
  };
  const Caz cazuri[] = {
      {u"", kInaltimeSablon},
      {std::u16string(10, u'a'), kInaltimeSablon},  // 10 units: one line
      {std::u16string(11, u'a'), 540},              // 11 units: two lines
      {std::u16string(18, u'i'), kInaltimeSablon},  // 18 x 0.55 = 9.9
      {std::u16string(19, u'i'), 540},              // 10.45
      {std::u16string(7, u'm'), kInaltimeSablon},   // 7 x 1.4 = 9.8
      {std::u16string(8, u'm'), 540},               // 11.2
      {u"MMMMM000", 540},                           // 5 x 1.6 + 3 x 1.1 = 11.3
      {std::u16string(7, u'Ș'), kInaltimeSablon},   // capitals with a comma below: 7 x 1.3 = 9.1
      {std::u16string(8, u'Ș'), 540},               // 10.4
      {std::u16string(8, u'Ţ'), 540},               // and with a cedilla
      {std::u16string(10, u'ș'), kInaltimeSablon},  // small ones as any small letter
      {std::u16string(11, u'ș'), 540},
      {std::u16string(11, u'€'), 540},              // a letter far past the Latin ones
      {std::u16string(31, u'a'), 780},              // 31 units: three lines
      {u"a\nb\nc", 780},                            // a line of its own for each line
      {u"\n\n", 780},
  };
  for (const Caz& caz : cazuri) {
    EXPECT_EQ(InaltimeRand({1.0, caz.text}, {0, kZeceCaractere}, kInaltimeSablon), caz.inaltime)
        << std::string(caz.text.begin(), caz.text.end());
  }
}

TEST(InaltimeRand, TheTallestCellDecidesAndNumbersAndHiddenColumnsDoNot) {
  const RandRaport rand = {12345678901234.0, std::u16string(11, u'a'), std::u16string(31, u'a'),
                           std::u16string(100, u'a')};
  EXPECT_EQ(InaltimeRand(rand, {kZeceCaractere, kZeceCaractere, kZeceCaractere, 0}, kInaltimeSablon), 780);
  EXPECT_EQ(InaltimeRand(rand, {kZeceCaractere, kZeceCaractere}, kInaltimeSablon), 540);
  EXPECT_EQ(InaltimeRand(rand, {kZeceCaractere, kZeceCaractere}, 1000), 1000);
}

}  // namespace
}  // namespace zav::shell
