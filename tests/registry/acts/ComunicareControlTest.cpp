#include <gtest/gtest.h>

#include <string>

#include "ComunicareControl.h"
#include "Cp1250.h"

namespace {

using zav::registry::TextComunicareControl;

TEST(ComunicareControl, StoredTextReadsAsItsEntry) {
  struct Caz {
    std::string stocat;
    std::string text;
  };
  const Caz cazuri[] = {
      // Written by this version: code page 1250 text, read back as it is.
      {"Personal", "Personal"},
      {"Afișare", "Afișare"},
      {"Poștă recomandată", "Poștă recomandată"},
      // Written by earlier versions: the UTF-8 bytes, decoded as code page 1250.
      {zav::cp1250::toUtf8("Afișare"), "Afișare"},
      {zav::cp1250::toUtf8("Poștă recomandată"), "Poștă recomandată"},
      // Anything else stays as stored.
      {"", ""},
      {"Altceva", "Altceva"},
  };
  for (const Caz& caz : cazuri) {
    EXPECT_EQ(TextComunicareControl(caz.stocat), caz.text) << caz.stocat;
  }
}

TEST(ComunicareControl, OldBytesAreTheMojibakeSeenInTheTable) {
  // What an earlier version's row shows when read through the code page.
  EXPECT_EQ(zav::cp1250::toUtf8("Afișare"), "AfiČ™are");
}

}  // namespace
