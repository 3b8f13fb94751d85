#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "Connection.h"
#include "DosareTestSupport.h"
#include "EroareRegistru.h"
#include "LegaturiDosar.h"
#include "StergereDosar.h"
#include "Query.h"

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// The full paths of the dossier's links, read back through CaleLink.
std::vector<std::string> caiLegate(const fs::path& dataDir, double idDosar) {
  zav::db::Connection conexiune(dataDir);
  zav::db::Query query(conexiune);
  query.setSql("SELECT * FROM \"DosLink.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDLINK");
  query.params().setFloat("IDDOS", idDosar);
  std::vector<std::string> cai;
  for (query.open(); !query.eof(); query.next()) cai.push_back(CaleLink(query));
  return cai;
}

std::string continut(const fs::path& fisier) {
  std::ifstream in(fisier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A file whose full path has exactly `lungime` characters, with a blank as its 254th character,
/// where the first of the two columns ends.
fs::path fisierCuLungimea(const fs::path& baza, std::size_t lungime) {
  std::string cale = baza.string() + "/";
  std::string primul(254 - cale.size(), 'a');
  primul.back() = ' ';
  cale += primul + "/";  // the blank is character 254, the last of the first column
  while (lungime - cale.size() > 200) cale += std::string(150, 'b') + "/";
  cale += std::string(lungime - cale.size(), 'c');
  return DosareDeTest::fisier(cale);
}

TEST(LegaturiDosar, TheSameFileIsLinkedOnce) {
  DosareDeTest t;
  t.dosar(1);
  t.dosar(2);
  fs::path mic = DosareDeTest::fisier(t.dir / "scanari/plan.pdf");
  fs::path mare = DosareDeTest::fisier(t.dir / "scanari/PLAN.PDF");
  fs::path aviz = DosareDeTest::fisier(t.dir / "scanari/aviz.pdf");
  EXPECT_TRUE(AdaugaLink(t.servicii, t.date(), mic.string(), 1));
  EXPECT_FALSE(AdaugaLink(t.servicii, t.date(), mic.string(), 1));
  EXPECT_FALSE(AdaugaLink(t.servicii, t.date(), mare.string(), 1));  // the same path, other case
  EXPECT_TRUE(AdaugaLink(t.servicii, t.date(), mic.string(), 2));    // another dossier may link it
  // The path is stored in its full form.
  EXPECT_TRUE(
      AdaugaLink(t.servicii, t.date(), (t.dir / "scanari/./../scanari/aviz.pdf").string(), 2));
  EXPECT_THAT(caiLegate(t.date(), 1), ElementsAre(mic.string()));
  EXPECT_THAT(caiLegate(t.date(), 2), ElementsAre(mic.string(), aviz.string()));
  EXPECT_EQ(t.numere("SELECT IDLINK FROM \"DosLink.dbf\""), (std::vector<double>{1, 2, 3}));
  EXPECT_THAT(t.jurnal(), ElementsAre("Fisier atasat dosar=1", "Fisier atasat dosar=2",
                                      "Fisier atasat dosar=2"));
}

TEST(LegaturiDosar, LongPathsUseBothColumns) {
  DosareDeTest t;
  t.dosar(1);
  fs::path cale508 = fisierCuLungimea(t.dir.path(), 508);
  ASSERT_EQ(cale508.string().size(), 508u);
  ASSERT_TRUE(AdaugaLink(t.servicii, t.date(), cale508.string(), 1));
  EXPECT_THAT(caiLegate(t.date(), 1), ElementsAre(cale508.string()));
  auto randuri = citeste(t.date(), "SELECT CALE, CALE2 FROM \"DosLink.dbf\"");
  EXPECT_EQ(randuri.at(0).at(1).asText(), cale508.string().substr(254));

  fs::path cale509 = fisierCuLungimea(t.dir / "x", 509);
  try {
    AdaugaLink(t.servicii, t.date(), cale509.string(), 1);
    FAIL() << "a path of 509 characters was linked";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Calea depaseste 508 caractere. Linkul nu a fost salvat.");
  }
  EXPECT_EQ(caiLegate(t.date(), 1).size(), 1u);
}

TEST(LegaturiDosar, RefusalsWriteNothing) {
  DosareDeTest t;
  t.dosar(1);
  fs::path existent = DosareDeTest::fisier(t.dir / "plan.pdf");
  fs::path strain = DosareDeTest::fisier(t.dir / "plan_文.pdf");
  struct Caz {
    std::string cale;
    double dosar;
    std::string mesaj;
  };
  const std::vector<Caz> cazuri{
      {(t.dir / "lipsa.pdf").string(), 1, "Fisierul nu exista: " + (t.dir / "lipsa.pdf").string()},
      {t.dir.str(), 1, "Fisierul nu exista: " + t.dir.str()},  // a folder is not a file
      {"", 1, "Fisierul nu exista: "},
      {existent.string(), 7, "Dosarul nu mai exista."},
      {strain.string(), 1, "Calea contine caracterul \"文\""},
  };
  for (const auto& c : cazuri) {
    try {
      AdaugaLink(t.servicii, t.date(), c.cale, c.dosar);
      ADD_FAILURE() << c.cale << " was linked";
    } catch (const EroareRegistru& e) {
      EXPECT_THAT(e.what(), StartsWith(c.mesaj)) << c.cale;
    }
  }
  EXPECT_TRUE(citeste(t.date(), "SELECT * FROM \"DosLink.dbf\"").empty());
  EXPECT_TRUE(t.jurnal().empty());
}

// Names made on older keyboards hold the cedilla letters, which the table keeps as the
// comma-below letters: such a path would come back naming another file, which "Deschide" would
// not find and deleting the dossier would delete.
TEST(LegaturiDosar, APathIsStoredOnlyWhenItReadsBackUnchanged) {
  DosareDeTest t;
  t.dosar(1);
  const fs::path virgula = DosareDeTest::fisier(t.dir / "Ștefan" / "plan_țarc.pdf");
  const fs::path sedilaDublura = DosareDeTest::fisier(t.dir / "Ștefan" / "aviz.pdf");
  struct Caz {
    std::string nume;
    fs::path cale;
    std::string mesaj;  // empty: linked
  };
  const std::string sfarsit = " Linkul nu a fost salvat:\r\n";
  const std::vector<Caz> cazuri{
      {"comma below", virgula, ""},
      {"cedilla in the file name",
       DosareDeTest::fisier(t.dir / "Ștefan" / "plan_ţarc.pdf"),
       "Calea contine litera \"ţ\" (cu sedila), pe care baza de date o pastreaza ca \"ț\" (cu "
       "virgula): fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, scriind \"ț\" in "
       "loc de \"ţ\", si reincercati."},
      {"cedilla in a folder, whose comma-below twin exists",
       DosareDeTest::fisier(t.dir / "Ştefan" / "aviz.pdf"),
       "Calea contine litera \"Ş\" (cu sedila), pe care baza de date o pastreaza ca \"Ș\" (cu "
       "virgula): fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, scriind \"Ș\" in "
       "loc de \"Ş\", si reincercati."},
      {"capital T and small s with cedilla", DosareDeTest::fisier(t.dir / "ŢARA" / "ş.pdf"),
       "Calea contine litera \"Ţ\" (cu sedila)"},
      {"a letter outside the code page", DosareDeTest::fisier(t.dir / "Søren.pdf"),
       "Calea contine caracterul \"ø\", pe care baza de date nu il poate pastra. Redenumiti "
       "fisierul sau folderul si reincercati."},
  };
  for (const Caz& c : cazuri) {
    try {
      EXPECT_TRUE(AdaugaLink(t.servicii, t.date(), c.cale.string(), 1)) << c.nume;
      EXPECT_TRUE(c.mesaj.empty()) << c.nume << " was linked";
    } catch (const EroareRegistru& e) {
      EXPECT_THAT(e.what(), StartsWith(c.mesaj)) << c.nume;
      if (c.mesaj.size() > 60) {
        EXPECT_EQ(std::string(e.what()), c.mesaj + sfarsit + c.cale.string()) << c.nume;
      }
      EXPECT_FALSE(c.mesaj.empty()) << c.nume << ": " << e.what();
    }
  }
  // Only the comma-below path was stored, and it reads back as it was written.
  EXPECT_THAT(caiLegate(t.date(), 1), ElementsAre(virgula.string()));
  EXPECT_THAT(t.jurnal(), ElementsAre("Fisier atasat dosar=1"));
  // Deleting the dossier deletes the file that was attached and no other.
  StergeDosar(t.servicii, t.date(), 1);
  EXPECT_FALSE(fs::exists(virgula));
  EXPECT_TRUE(fs::exists(sedilaDublura));
  EXPECT_TRUE(fs::exists(t.dir / "Ştefan" / "aviz.pdf"));
  EXPECT_TRUE(fs::exists(t.dir / "Ștefan" / "plan_ţarc.pdf"));
}

// The table keeps a path without its blanks at the end: "dosar.pdf " would be linked as
// "dosar.pdf", which "Deschide" would not find and deleting the dossier would delete instead.
TEST(LegaturiDosar, ANameEndingInABlankIsRefusedAndTheDeleteKeepsItsTwin) {
  DosareDeTest t;
  t.dosar(1);
  const fs::path cuSpatiu = DosareDeTest::fisier(t.dir / "acte" / "dosar.pdf ", "cu spatiu");
  const fs::path geaman = DosareDeTest::fisier(t.dir / "acte" / "dosar.pdf", "fara spatiu");
  const fs::path inFolder = DosareDeTest::fisier(t.dir / "acte " / "plan.pdf");
  try {
    AdaugaLink(t.servicii, t.date(), cuSpatiu.string(), 1);
    FAIL() << "a name ending in a blank was linked";
  } catch (const EroareRegistru& e) {
    EXPECT_EQ(std::string(e.what()),
              "Calea se termina cu un spatiu, pe care baza de date nu il pastreaza: fisierul nu ar "
              "mai fi gasit. Redenumiti fisierul sau folderul, fara spatiul de la sfarsit, si "
              "reincercati. Linkul nu a fost salvat:\r\n" + cuSpatiu.string());
  }
  EXPECT_TRUE(caiLegate(t.date(), 1).empty());
  // A blank at the end of a folder's name is kept: the path goes on after it.
  EXPECT_TRUE(AdaugaLink(t.servicii, t.date(), inFolder.string(), 1));
  EXPECT_THAT(caiLegate(t.date(), 1), ElementsAre(inFolder.string()));
  StergeDosar(t.servicii, t.date(), 1);
  EXPECT_FALSE(fs::exists(inFolder));
  EXPECT_EQ(continut(cuSpatiu), "cu spatiu");
  EXPECT_EQ(continut(geaman), "fara spatiu");
}

TEST(LegaturiDosar, RemovingALinkKeepsTheFile) {
  DosareDeTest t;
  t.dosar(1);
  t.dosar(2);
  fs::path plan = DosareDeTest::fisier(t.dir / "plan.pdf");
  t.legatura(1, 1, plan.string());
  t.legatura(2, 1, (t.dir / "PLAN.pdf").string());  // legacy data: the same path in another case
  t.legatura(3, 1, (t.dir / "altul.pdf").string());
  t.legatura(4, 2, plan.string());

  StergeLink(t.servicii, t.date(), (t.dir / "Plan.PDF").string(), 1);
  EXPECT_EQ(t.numere("SELECT IDLINK FROM \"DosLink.dbf\""), (std::vector<double>{3, 4}));
  EXPECT_TRUE(fs::exists(plan));
  EXPECT_THAT(t.jurnal(), ElementsAre("Link sters dosar=1"));

  StergeLink(t.servicii, t.date(), plan.string(), 1);  // nothing left to remove: no log line
  EXPECT_EQ(t.jurnal().size(), 1u);
}

TEST(LegaturiDosar, AnUnwrittenLogLineIsAWarning) {
  DosareDeTest t;
  t.dosar(1);
  fs::remove(t.date() / "LOG.DBF");
  fs::path plan = DosareDeTest::fisier(t.dir / "plan.pdf");
  EXPECT_TRUE(AdaugaLink(t.servicii, t.date(), plan.string(), 1));
  StergeLink(t.servicii, t.date(), plan.string(), 1);
  EXPECT_TRUE(caiLegate(t.date(), 1).empty());
  ASSERT_EQ(t.avertismente.size(), 2u);
  EXPECT_THAT(t.avertismente[0], HasSubstr("nu a putut fi scrisa in jurnal"));
}

}  // namespace
