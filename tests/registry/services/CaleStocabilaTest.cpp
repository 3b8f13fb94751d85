// Folders kept in a settings file (the server folder, the folder of the automatic saves) and
// paths kept in a table must read back as they were written, or they name another folder or file.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <string>

#include "CaleStocabila.h"
#include "EroareRegistru.h"

namespace {

using namespace zav::registry;
using ::testing::StartsWith;

/// The refusal of VerificaCaleInSetari, or empty when the path is kept.
std::string refuz(const std::string& cale) {
  try {
    VerificaCaleInSetari(cale, "Folderul nu a fost ales");
    return {};
  } catch (const EroareRegistru& e) {
    return e.what();
  }
}

TEST(CaleStocabila, AFolderIsKeptInTheSettingsOnlyWhenItReadsBackUnchanged) {
  struct Caz {
    const char* ce;
    std::string cale;
    std::string mesaj;  // the start of the refusal; empty: kept
  };
  const std::vector<Caz> cazuri{
      {"comma below", "/srv/Șerver/Date", ""},
      {"a blank inside, quotes, \"=\" and \";\"", "/srv/date vechi/\"a=b;c\"", ""},
      {"cedilla, as older keyboards type it", "/srv/Şerver",
       "Calea contine litera \"Ş\" (cu sedila), pe care baza de date o pastreaza ca \"Ș\" (cu "
       "virgula): fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, scriind \"Ș\" in "
       "loc de \"Ş\", si reincercati. Folderul nu a fost ales:\r\n/srv/Şerver"},
      {"a letter the code page lacks", "/srv/Server\xCE\xA9",
       "Calea contine caracterul \"\xCE\xA9\", pe care baza de date nu il poate pastra."},
      {"an emoji", "/srv/\xF0\x9F\x98\x80", "Calea contine caracterul \"\xF0\x9F\x98\x80\""},
      {"an invisible character, named by its code", "/srv/a\xE2\x80\x8B",
       "Calea contine caracterul U+200B (invizibil), pe care"},
      {"a line break", "/srv/Server\nNou",
       "Calea contine un sfarsit de linie, pe care fisierul de setari nu il poate pastra. "
       "Redenumiti folderul si reincercati. Folderul nu a fost ales:\r\n/srv/Server\nNou"},
      {"a blank at the end", "/srv/Server ", "Calea incepe sau se termina cu un spatiu"},
      {"a tab at the end", "/srv/Server\t", "Calea incepe sau se termina cu un spatiu"},
      {"a blank at the start", " /srv/Server", "Calea incepe sau se termina cu un spatiu"},
  };
  for (const Caz& c : cazuri) {
    if (c.mesaj.empty()) {
      EXPECT_EQ(refuz(c.cale), "") << c.ce;
    } else {
      EXPECT_THAT(refuz(c.cale), StartsWith(c.mesaj)) << c.ce;
    }
  }
}

// A table keeps a path's text without its blanks at the end: "dosar.pdf " would come back as
// "dosar.pdf", another file.
TEST(CaleStocabila, APathEndingInABlankIsRefusedForATable) {
  try {
    VerificaCaleStocabila("/date/dosar.pdf ", "Linkul nu a fost salvat");
    FAIL() << "a path ending in a blank was accepted";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(),
                 "Calea se termina cu un spatiu, pe care baza de date nu il pastreaza: fisierul nu ar "
                 "mai fi gasit. Redenumiti fisierul sau folderul, fara spatiul de la sfarsit, si "
                 "reincercati. Linkul nu a fost salvat:\r\n/date/dosar.pdf ");
  }
  EXPECT_NO_THROW(VerificaCaleStocabila("/date/dosar vechi/ dosar.pdf", "Linkul nu a fost salvat"));
}

}  // namespace
