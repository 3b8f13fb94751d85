#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>

#include "DosareTestSupport.h"
#include "EroareRegistru.h"
#include "StergereDosar.h"
#include "TDBFOperatie.h"
#include "WaitGuard.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> numeFisiere(const fs::path& folder) {
  std::vector<std::string> nume;
  for (const auto& intrare : fs::recursive_directory_iterator(folder)) {
    if (intrare.is_regular_file()) nume.push_back(fs::relative(intrare.path(), folder).string());
  }
  std::sort(nume.begin(), nume.end());
  return nume;
}

/// Dossier 1 with two acts, their documents and regime texts, and three attached files; dossier 2
/// with an act that shares a regime text with dossier 1 (migrated data) and a link to one of
/// dossier 1's files.
struct DoiDosare : DosareDeTest {
  fs::path atasamente = dir / "atasamente";
  fs::path scanare = fisier(atasamente / "scanare.pdf", "scanare");
  fs::path plan = fisier(atasamente / "plan.dwg", "plan");
  fs::path comun = fisier(atasamente / "comun.pdf", "comun");
  fs::path document1 = fisier(date() / "Act_1_F_CU_01.docx", "document 1");
  fs::path document2 = fisier(date() / "Act_2_F_CU_01.docx", "document 2");
  fs::path document3 = fisier(date() / "Act_3_F_CU_01.docx", "document 3");

  DoiDosare() {
    dosar(1);
    dosar(2);
    // Stored by another computer: only the file name counts, taken in this data folder.
    act(1, 1, "C:\\ZAV4\\Data\\Act_1_F_CU_01.docx", 1, 2);
    act(2, 1, document2.string(), 3, 0);
    act(3, 2, document3.string(), 3, 0);
    regim(1, "juridic 1");
    regim(2, "economic 1");
    regim(3, "juridic comun");
    legatura(1, 1, scanare.string());
    legatura(2, 1, plan.string());
    legatura(3, 1, comun.string());
    legatura(4, 2, fs::path(comun.string()).replace_filename("COMUN.pdf").string());
  }
};

TEST(StergereDosar, EverythingOfTheDossierGoes) {
  DoiDosare t;
  std::string avertisment = StergeDosar(t.servicii, t.date(), 1);

  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\""), std::vector<double>{2});
  EXPECT_EQ(t.numere("SELECT IDACT FROM \"Acte.dbf\""), std::vector<double>{3});
  EXPECT_EQ(t.numere("SELECT IDLINK FROM \"DosLink.dbf\""), std::vector<double>{4});
  // The text that dossier 2's act still uses stays.
  EXPECT_EQ(t.numere("SELECT IDREG FROM \"Regimuri.dbf\""), std::vector<double>{3});

  // The attached files and the documents went; the file that dossier 2 links stayed.
  EXPECT_THAT(numeFisiere(t.atasamente), ElementsAre("comun.pdf"));
  EXPECT_FALSE(fs::exists(t.document1));
  EXPECT_FALSE(fs::exists(t.document2));
  EXPECT_EQ(DosareDeTest::continut(t.document3), "document 3");
  EXPECT_EQ(avertisment,
            "Urmatoarele fisiere nu au fost sterse, deoarece sunt atasate si altor dosare:\r\n" +
                t.comun.string());
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar sters ID=1"));
}

TEST(StergereDosar, ActDocumentsAreTakenOnlyFromTheDataFolder) {
  DosareDeTest t;
  t.dosar(1);
  fs::path altDosarDeDate = t.dir / "alt_server";
  fs::path strain = DosareDeTest::fisier(altDosarDeDate / "Act_1_F_CU_01.docx", "alt folder");
  fs::path local = DosareDeTest::fisier(t.date() / "Act_1_F_CU_01.docx", "local");
  fs::path tabel = t.date() / "Dosare.DBF";  // the name the bootstrap gives it
  ASSERT_TRUE(fs::exists(tabel));
  t.act(1, 1, strain.string());
  t.act(2, 1, (altDosarDeDate / "Dosare.DBF").string());  // never an act document
  t.act(3, 1, "..");

  EXPECT_EQ(StergeDosar(t.servicii, t.date(), 1), "");
  EXPECT_EQ(DosareDeTest::continut(strain), "alt folder");
  EXPECT_FALSE(fs::exists(local));
  ASSERT_TRUE(fs::exists(tabel));
  EXPECT_TRUE(fs::exists(t.date()));
  EXPECT_TRUE(citeste(t.date(), "SELECT * FROM \"Acte.dbf\"").empty());
}

TEST(StergereDosar, AFailedStepPutsEverythingBack) {
  DoiDosare t;
  t.dosar(1);  // a second row with the same number: the last delete cannot affect exactly one row
  auto inainte = numeFisiere(t.dir.path());
  try {
    StergeDosar(t.servicii, t.date(), 1);
    FAIL() << "the dossier was deleted";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul nu a putut fi sters sau numarul sau nu este unic.");
  }
  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\""), (std::vector<double>{1, 2, 1}));
  EXPECT_EQ(t.numere("SELECT IDACT FROM \"Acte.dbf\""), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(t.numere("SELECT IDLINK FROM \"DosLink.dbf\""), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(t.numere("SELECT IDREG FROM \"Regimuri.dbf\""), (std::vector<double>{1, 2, 3}));
  // Every file is back under its own name, with nothing left under a temporary one.
  EXPECT_EQ(numeFisiere(t.dir.path()), inainte);
  EXPECT_EQ(DosareDeTest::continut(t.scanare), "scanare");
  EXPECT_EQ(DosareDeTest::continut(t.document1), "document 1");
  EXPECT_THAT(t.jurnal(), IsEmpty());
  EXPECT_THAT(t.avertismente, IsEmpty());
}

TEST(StergereDosar, AFileThatCannotBeMovedStopsTheDeletion) {
  DoiDosare t;
  // A file the system refuses to rename, after two that were already moved aside.
  t.legatura(5, 1, "/proc/self/status");
  auto inainte = numeFisiere(t.dir.path());
  try {
    StergeDosar(t.servicii, t.date(), 1);
    FAIL() << "the dossier was deleted";
  } catch (const EroareRegistru& e) {
    EXPECT_THAT(e.what(), testing::StartsWith("Nu se poate sterge fisierul. Inchideti-l daca este "
                                              "deschis:\r\n/proc/self/status ("));
  }
  EXPECT_EQ(numeFisiere(t.dir.path()), inainte);
  EXPECT_EQ(t.numere("SELECT IDLINK FROM \"DosLink.dbf\""), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(t.numere("SELECT IDACT FROM \"Acte.dbf\""), (std::vector<double>{1, 2, 3}));
}

TEST(StergereDosar, NothingHappensToADossierThatIsGoneOrBusy) {
  DoiDosare t;
  auto inainte = numeFisiere(t.dir.path());
  try {
    StergeDosar(t.servicii, t.date(), 9);
    ADD_FAILURE() << "a missing dossier was deleted";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul nu mai exista.");
  }
  {
    zav::test::WriterWait asteptareScurta;  // the other writer holds on until the refusal
    TDBFOperatie altScriitor(t.date(), true);
    EXPECT_THROW(StergeDosar(t.servicii, t.date(), 1), EroareRegistru);
  }
  EXPECT_EQ(numeFisiere(t.dir.path()), inainte);
  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\""), (std::vector<double>{1, 2}));
}

TEST(StergereDosar, AnUnwrittenLogLineIsAWarningNotAFailure) {
  DoiDosare t;
  fs::remove(t.date() / "LOG.DBF");
  std::string avertisment = StergeDosar(t.servicii, t.date(), 2);
  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\""), std::vector<double>{1});
  EXPECT_THAT(avertisment, HasSubstr("nu a putut fi scrisa in jurnal"));
  EXPECT_FALSE(fs::exists(t.document3));
}

}  // namespace
