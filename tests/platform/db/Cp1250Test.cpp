/*
 * Checks the CP1250 conversion both ways: round trips of Romanian text and of every nonzero byte,
 * cedilla letters sharing the comma-below bytes, and refusal of text the code page cannot hold.
 */
#include "Cp1250.h"

#include <gtest/gtest.h>

#include "DbError.h"

namespace {

TEST(Cp1250, RomanianLettersRoundTripAsCommaBelow) {
  const std::string text = "Șoseaua Țării, șir țesut: ĂÂÎ ăâî";
  std::string bytes = zav::cp1250::fromUtf8(text);
  // The text has 33 characters, so each one, the two-byte UTF-8 letters included, must become
  // exactly one byte.
  EXPECT_EQ(bytes.size(), 33u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xAA);
  EXPECT_EQ(zav::cp1250::toUtf8(bytes), text);
}

TEST(Cp1250, CedillaLettersAreStoredInTheSamePlaces) {
  EXPECT_EQ(zav::cp1250::fromUtf8("şţŞŢ"), zav::cp1250::fromUtf8("șțȘȚ"));
  EXPECT_EQ(zav::cp1250::toUtf8(zav::cp1250::fromUtf8("ş")), "ș");
}

TEST(Cp1250, EveryByteReadsAndWritesBack) {
  std::string all;
  // Starts at 1, so the zero byte is left out of the check.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(zav::cp1250::fromUtf8(zav::cp1250::toUtf8(all)), all);
}

TEST(Cp1250, RefusesWhatTheCodePageCannotHold) {
  struct Case { const char* text; bool ok; };
  const Case cases[] = {{"abc", true}, {"€ – „”", true}, {"日本", false}, {"😀", false},
                        {"\xC3", false}, {"\xC3\x28", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(zav::cp1250::canEncode(c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NO_THROW(zav::cp1250::fromUtf8(c.text));
    } else {
      EXPECT_THROW(zav::cp1250::fromUtf8(c.text), zav::db::DbError) << c.text;
    }
  }
}

}  // namespace
