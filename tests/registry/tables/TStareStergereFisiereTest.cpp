/*
 * Tests TStareStergereFisiere, which deletes files in two steps: Adauga moves each file to a
 * temporary name in the same folder, Confirma removes those temporaries, and Restaureaza or the
 * destructor moves them back without overwriting a file that has taken the old name since. The
 * tests cover repeated and blank paths, the pattern of the temporary names, very long names, the
 * destructor's report, a file system without no-replace renames, and files the system will not
 * move.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "EroareRegistru.h"
#include "OsError.h"
#include "TStareStergereFisiere.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using zav::registry::EroareRegistru;
using zav::registry::TStareStergereFisiere;

void scrie(const fs::path& cale, const std::string& continut) {
  std::ofstream(cale, std::ios::binary) << continut;
}

std::string citeste(const fs::path& cale) {
  std::ifstream in(cale, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts every entry, temporary files included.
std::size_t fisiereIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(TStareStergereFisiere, ConfirmedFilesDisappear) {
  zav::test::TempDir dir;
  scrie(dir / "Act_1_F_CU_05.docx", "a");
  TStareStergereFisiere stare;
  stare.Adauga((dir / "Act_1_F_CU_05.docx").string());
  // The path with blanks around it is treated as the same file and is not moved again.
  stare.Adauga("  " + (dir / "Act_1_F_CU_05.docx").string() + " ");  // the same file again
  // A missing file is skipped without error, and so is a blank path.
  stare.Adauga((dir / "lipsa.docx").string());
  stare.Adauga("   ");
  ASSERT_EQ(stare.CaiTemporare().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "Act_1_F_CU_05.docx"));
  EXPECT_TRUE(fs::exists(stare.CaiTemporare()[0]));
  EXPECT_EQ(stare.Confirma(), "");
  // An empty string from Confirma means that every temporary was removed.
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
    // The temporaries sit beside the originals, so the folder still holds two files.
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
  // The process id is written as 8 upper-case hex digits.
  std::snprintf(pid, sizeof pid, "%08X", static_cast<unsigned>(::getpid()));
  // The expected name is the path, ".zav4_stergere_", the pid, then 123456 from the value function
  // as 8 hex digits (0001E240), then a counter and ".tmp".
  std::string prefix = (dir / "x.docx").string() + ".zav4_stergere_" + pid + "_0001E240_";
  scrie(prefix + "0.tmp", "taken");  // the first name is taken: the next number is used
  // The second argument gives the value that appears in the temporary name, which makes the name
  // predictable.
  TStareStergereFisiere stare(TStareStergereFisiere::RaporteazaLaStderr, [] { return 123456ul; });
  stare.Adauga((dir / "x.docx").string());
  ASSERT_EQ(stare.CaiTemporare().size(), 1u);
  EXPECT_EQ(stare.CaiTemporare()[0].string(), prefix + "1.tmp");
  EXPECT_EQ(citeste(prefix + "0.tmp"), "taken");
  EXPECT_EQ(stare.Confirma(), "");
  // Confirma removes only its own temporary and leaves the file that was already there.
  EXPECT_EQ(citeste(prefix + "0.tmp"), "taken");
}

TEST(TStareStergereFisiere, AVeryLongNameGetsAShorterTemporaryName) {
  zav::test::TempDir dir;
  // 245 characters, so the usual suffix would push the temporary name past 255.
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
    // The destructor hands its report to this callback instead of throwing.
    TStareStergereFisiere stare([&](const std::string& mesaj) { raport = mesaj; });
    stare.Adauga((dir / "a.docx").string());
    temporar = stare.CaiTemporare().at(0);
    scrie(dir / "a.docx", "nou");  // a new file took the name meanwhile: it is not overwritten
    // Restaureaza throws and leaves the old file under its temporary name.
    EXPECT_THROW(stare.Restaureaza(), EroareRegistru);
  }
  // The report is a header line, CRLF, then "temporary -> original (reason)", where the reason is
  // the system text for EEXIST.
  EXPECT_EQ(raport,
            "Datele nu au fost sterse. Unele fisiere trebuie readuse din locatiile temporare:\r\n" +
                temporar.string() + " -> " + (dir / "a.docx").string() + " (" +
                zav::os::systemErrorText(EEXIST) + ")");
  EXPECT_EQ(citeste(dir / "a.docx"), "nou");
  EXPECT_EQ(citeste(temporar), "vechi");
}

TEST(TStareStergereFisiere, WorksWhereTheFileSystemCannotRenameWithoutReplacing) {
  // Without the variable, the test starts itself again in a child process with the file system
  // shim loaded and only checks the child's result.
  if (zav::test::environment("ZAV4_SHIM_NO_RENAME2").empty()) {
    // Run again in a child whose file system refuses renames that must not replace (EINVAL).
    zav::test::TestChild copil(zav::test::currentTestName(), {{"ZAV4_SHIM_NO_RENAME2", "1"}}, ZAV4_FS_SHIM);
    EXPECT_TRUE(copil.succeeded()) << copil.output();
    return;
  }
  // A no-replace rename of paths that do not exist must fail with EINVAL rather than ENOENT, which
  // proves the shim is active.
  ASSERT_NE(::renameat2(AT_FDCWD, "/nonexistent-a", AT_FDCWD, "/nonexistent-b", RENAME_NOREPLACE), 0);
  ASSERT_EQ(errno, EINVAL) << "the shim is not in place";
  zav::test::TempDir dir;
  scrie(dir / "a.docx", "primul");
  scrie(dir / "b.docx", "al doilea");
  {
    TStareStergereFisiere stare;
    stare.Adauga((dir / "a.docx").string());
    stare.Adauga((dir / "b.docx").string());
    // Moving the files still works when the no-replace rename is refused.
    ASSERT_EQ(stare.CaiTemporare().size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "a.docx"));
    stare.Restaureaza();
  }
  EXPECT_EQ(citeste(dir / "a.docx"), "primul");
  EXPECT_EQ(citeste(dir / "b.docx"), "al doilea");
  {
    TStareStergereFisiere stare([](const std::string&) {});
    stare.Adauga((dir / "a.docx").string());
    fs::path temporar = stare.CaiTemporare().at(0);
    scrie(dir / "a.docx", "nou");  // a new file under the old name is not overwritten
    EXPECT_THROW(stare.Restaureaza(), EroareRegistru);
    EXPECT_EQ(citeste(dir / "a.docx"), "nou");
    EXPECT_EQ(citeste(temporar), "primul");
    fs::remove(dir / "a.docx");
    // With the blocking file gone, a second Restaureaza succeeds.
    stare.Restaureaza();
  }
  TStareStergereFisiere stare;
  stare.Adauga((dir / "a.docx").string());
  stare.Adauga((dir / "b.docx").string());
  EXPECT_EQ(stare.Confirma(), "");
  EXPECT_EQ(fisiereIn(dir.path()), 0u);
}

TEST(TStareStergereFisiere, AFileThatCannotBeMovedIsNamedWithTheSystemsReason) {
  TStareStergereFisiere stare;
  try {
    // A /proc file cannot be renamed, so the message carries its path and the system's reason in
    // parentheses.
    stare.Adauga("/proc/self/status");
    FAIL() << "a file of /proc was moved";
  } catch (const EroareRegistru& e) {
    const std::string mesaj = e.what();
    const std::string inceput = "Nu se poate sterge fisierul. Inchideti-l daca este deschis:\r\n/proc/self/status (";
    EXPECT_EQ(mesaj.substr(0, inceput.size()), inceput);
    EXPECT_GT(mesaj.size(), inceput.size() + 1);
    EXPECT_EQ(mesaj.back(), ')');
  }
}

}  // namespace
