/*
 * Tests a helper that clears files out of the way before a deletion. Each added file is renamed to
 * a temporary path beside it. Confirma deletes the temporaries, while Restaureaza or the
 * destructor renames them back. The cases cover duplicate, missing and blank paths, the temporary
 * name pattern, very long names, and a restore whose original name is taken.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "EroareRegistru.h"
#include "TStareStergereFisiere.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using zav::registry::EroareRegistru;
using zav::registry::TStareStergereFisiere;

// Binary mode keeps the bytes exact for later comparison; an existing file is overwritten.
void scrie(const fs::path& cale, const std::string& continut) {
  std::ofstream(cale, std::ios::binary) << continut;
}

// Reads the whole file as raw bytes; a missing file yields an empty string.
std::string citeste(const fs::path& cale) {
  std::ifstream in(cale, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the folder's direct entries, so leftover temporaries show up in the count.
std::size_t fisiereIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(TStareStergereFisiere, ConfirmedFilesDisappear) {
  zav::test::TempDir dir;
  scrie(dir / "Act_1_F_CU_05.docx", "a");
  TStareStergereFisiere stare;
  stare.Adauga((dir / "Act_1_F_CU_05.docx").string());
  stare.Adauga("  " + (dir / "Act_1_F_CU_05.docx").string() + " ");  // the same file again
  stare.Adauga((dir / "lipsa.docx").string());
  stare.Adauga("   ");
  // The padded duplicate, the missing file and the blank path add no temporary.
  ASSERT_EQ(stare.CaiTemporare().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "Act_1_F_CU_05.docx"));
  EXPECT_TRUE(fs::exists(stare.CaiTemporare()[0]));
  EXPECT_EQ(stare.Confirma(), "");
  // A zero count shows the temporary was deleted as well.
  EXPECT_EQ(fisiereIn(dir.path()), 0u);
}

TEST(TStareStergereFisiere, AFailedChangePutsEveryFileBack) {
  zav::test::TempDir dir;
  scrie(dir / "a.docx", "primul");
  scrie(dir / "b.docx", "al doilea");
  {
    TStareStergereFisiere stare;
    stare.Adauga((dir / "a.docx").string());
    stare.Adauga((dir / "b.docx").string());
    // Both files still count because each was renamed beside itself, not deleted.
    EXPECT_EQ(fisiereIn(dir.path()), 2u);
    EXPECT_FALSE(fs::exists(dir / "a.docx"));
    stare.Restaureaza();
    EXPECT_EQ(citeste(dir / "a.docx"), "primul");
  }
  {
    TStareStergereFisiere stare;  // left without confirmation: the destructor puts them back
    stare.Adauga((dir / "a.docx").string());
    stare.Adauga((dir / "b.docx").string());
  }
  EXPECT_EQ(citeste(dir / "a.docx"), "primul");
  EXPECT_EQ(citeste(dir / "b.docx"), "al doilea");
  EXPECT_EQ(fisiereIn(dir.path()), 2u);
}

TEST(TStareStergereFisiere, TemporaryNamesFollowTheirPattern) {
  zav::test::TempDir dir;
  scrie(dir / "x.docx", "x");
  char pid[16];
  // Eight upper-case hex digits, matching the pid part of the temporary name.
  std::snprintf(pid, sizeof pid, "%08X", static_cast<unsigned>(::getpid()));
  // 0001E240 is 123456, the callback's value below, in eight hex digits; the counter starts at 0,
  // so a taken name moves it to 1.
  std::string prefix = (dir / "x.docx").string() + ".zav4_stergere_" + pid + "_0001E240_";
  scrie(prefix + "0.tmp", "taken");  // the first name is taken: the next number is used
  TStareStergereFisiere stare(TStareStergereFisiere::RaporteazaLaStderr, [] { return 123456ul; });
  stare.Adauga((dir / "x.docx").string());
  ASSERT_EQ(stare.CaiTemporare().size(), 1u);
  EXPECT_EQ(stare.CaiTemporare()[0].string(), prefix + "1.tmp");
  EXPECT_EQ(citeste(prefix + "0.tmp"), "taken");
  EXPECT_EQ(stare.Confirma(), "");
  // Confirma deletes only its own temporary, leaving the file that held the taken name.
  EXPECT_EQ(citeste(prefix + "0.tmp"), "taken");
}

TEST(TStareStergereFisiere, AVeryLongNameGetsAShorterTemporaryName) {
  zav::test::TempDir dir;
  // The 245-character name plus the temporary suffix would exceed the 255-byte limit the test
  // checks.
  std::string nume = std::string(240, 'a') + ".docx";
  scrie(dir / nume, "lung");
  TStareStergereFisiere stare;
  stare.Adauga((dir / nume).string());
  ASSERT_EQ(stare.CaiTemporare().size(), 1u);
  EXPECT_LE(stare.CaiTemporare()[0].filename().string().size(), 255u);
  EXPECT_FALSE(fs::exists(dir / nume));
  stare.Restaureaza();
  EXPECT_EQ(citeste(dir / nume), "lung");
}

TEST(TStareStergereFisiere, TheDestructorReportsWhatItCouldNotRestoreWithoutThrowing) {
  zav::test::TempDir dir;
  scrie(dir / "a.docx", "vechi");
  std::string raport;
  fs::path temporar;
  {
    TStareStergereFisiere stare([&](const std::string& mesaj) { raport = mesaj; });
    stare.Adauga((dir / "a.docx").string());
    temporar = stare.CaiTemporare().at(0);
    scrie(dir / "a.docx", "nou");  // a new file took the name meanwhile: it is not overwritten
    // Restaureaza throws rather than overwrite the newer file, so the temporary stays; the
    // destructor then reports it through the callback.
    EXPECT_THROW(stare.Restaureaza(), EroareRegistru);
  }
  // The report joins lines with CRLF and pairs each unrestored temporary with its target.
  EXPECT_EQ(raport,
            "Datele nu au fost sterse. Unele fisiere trebuie readuse din locatiile temporare:\r\n" +
                temporar.string() + " -> " + (dir / "a.docx").string());
  EXPECT_EQ(citeste(dir / "a.docx"), "nou");
  EXPECT_EQ(citeste(temporar), "vechi");
}

}  // namespace
