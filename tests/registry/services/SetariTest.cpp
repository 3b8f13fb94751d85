/*
 * Tests ServiciiProgram's settings and counters through ServiciiDeTest. Each write accessor lands
 * in its own INI file under the run folders, and the two ZAV4.set files are updated together or
 * not at all. Fixed-point numbers carry four decimals. The counters, kept in a section's INDEX
 * key, hand out each id once, even to two processes at the same time.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>

#include "IniFile.h"
#include "ServiciiProgram.h"
#include "RegistruTestSupport.h"

namespace {

using zav::registry::CitesteNumarFix4;
using zav::registry::NumarFix4;
using zav::registry::ServiciiProgram;
using zav::registry::TextNumarFix4;

using zav::registry::test::ServiciiDeTest;

TEST(Setari, EachAccessorReachesItsOwnFile) {
  ServiciiDeTest t;
  auto& s = t.servicii;
  s.ScrieSetareMasina("SERVER", "/srv/date");
  s.ScrieSetare("CONST", "UNITATE", "Primaria");
  s.ScrieSetareLocala("CONST", "OPERATOR", "Ion");
  s.ScrieLocalSet("CONST", "EM", "x1");
  const auto& f = s.Foldere();
  // Each value is read straight from its file with readIniString, so a write that landed in
  // another file would read back empty.
  EXPECT_EQ(zav::os::readIniString(f.WinDir / "GMT.dII", "107", "SERVER", ""), "/srv/date");
  EXPECT_EQ(zav::os::readIniString(f.DataDir / "ZAV4.set", "CONST", "UNITATE", ""), "Primaria");
  EXPECT_EQ(zav::os::readIniString(f.LocalDataDir / "ZAV4.set", "CONST", "OPERATOR", ""), "Ion");
  EXPECT_EQ(zav::os::readIniString(f.ProgDir / "Local.set", "CONST", "EM", ""), "x1");
  // CitesteSetareLocala reads only the local ZAV4.set, so UNITATE, written to the data folder's
  // file, gives the default.
  EXPECT_EQ(s.CitesteSetareLocala("CONST", "UNITATE", "-"), "-");  // not the server's file
  // The key was written in upper case and is asked in lower case, yet it is found.
  EXPECT_EQ(s.CitesteSetareMasina("server", ""), "/srv/date");
  EXPECT_EQ(s.CitesteSetareMasina("CALESALVARI", "implicit"), "implicit");
}

// The administration's settings go into the data folder's ZAV4.set and the local one together:
// when the local one cannot be written, the data folder's keeps every value it had.
TEST(Setari, SettingsOfTheTwoZav4FilesAreWrittenAllOrNone) {
  ServiciiDeTest t;
  auto& s = t.servicii;
  const auto& f = s.Foldere();
  s.ScrieSetare("CONST", "UNITATE", "Veche");
  // The flag of each SetareNoua picks the file: false for the data folder's ZAV4.set and true for
  // the local one, as the reads after the second write show.
  const std::vector<zav::registry::SetareNoua> setari{
      {false, "CONST", "UNITATE", "Noua"}, {false, "CONST", "JUDET", "12"}, {true, "CONST", "OPERATOR", "Ion"}};
  std::filesystem::create_directories(f.LocalDataDir / "ZAV4.set");  // a folder: not readable as a file
  EXPECT_ANY_THROW(s.ScrieSetari(setari));
  EXPECT_EQ(s.CitesteSetare("CONST", "UNITATE", ""), "Veche");
  EXPECT_EQ(s.CitesteSetare("CONST", "JUDET", "-"), "-");

  std::filesystem::remove(f.LocalDataDir / "ZAV4.set");
  s.ScrieSetari(setari);
  EXPECT_EQ(zav::os::readIniString(f.DataDir / "ZAV4.set", "CONST", "UNITATE", ""), "Noua");
  EXPECT_EQ(zav::os::readIniString(f.DataDir / "ZAV4.set", "CONST", "JUDET", ""), "12");
  EXPECT_EQ(zav::os::readIniString(f.LocalDataDir / "ZAV4.set", "CONST", "OPERATOR", ""), "Ion");
  // OPERATOR went only to the local file, not to both.
  EXPECT_EQ(zav::os::readIniString(f.DataDir / "ZAV4.set", "CONST", "OPERATOR", "-"), "-");
}

TEST(Setari, NumbersHaveFourDecimals) {
  struct Caz {
    const char* text;
    NumarFix4 valoare;
  };
  // Text is scaled by 10000: "2.5" gives 25000 and "1.0004" gives 10004. "0.00005" is half a unit
  // and rounds up to 1. Surrounding spaces pass, but a comma, trailing letters or an empty text
  // give 0.
  const std::array<Caz, 10> cazuri{{{"15", 150000},
                                    {"2.5", 25000},
                                    {"1.0004", 10004},
                                    {" 7 ", 70000},
                                    {"-3", -30000},
                                    {"0.00005", 1},  // rounded to the nearest unit
                                    {"abc", 0},
                                    {"", 0},
                                    {"1,5", 0},
                                    {"12abc", 0}}};
  for (const auto& c : cazuri) EXPECT_EQ(CitesteNumarFix4(c.text), c.valoare) << c.text;

  // The reverse drops trailing zeros and the point: 150000 gives "15", and -4 gives "-0.0004".
  const std::array<Caz, 5> texte{
      {{"15", 150000}, {"2.5", 25000}, {"1.0004", 10004}, {"-0.0004", -4}, {"0", 0}}};
  for (const auto& c : texte) EXPECT_EQ(TextNumarFix4(c.valoare), c.text) << c.text;

  ServiciiDeTest t;
  // 65350000 is 6535 with four zero decimals, so the file holds the plain text 6535; a missing key
  // reads as 0.
  t.servicii.ScrieSetareNum("CONST", "LASTPACK", 65350000);
  EXPECT_EQ(t.servicii.CitesteSetare("CONST", "LASTPACK", ""), "6535");
  EXPECT_EQ(t.servicii.CitesteSetareNum("CONST", "LASTPACK"), 65350000);
  EXPECT_EQ(t.servicii.CitesteSetareNum("CONST", "LIPSA"), 0);
}

TEST(Contoare, StartAtOneAndMoveForward) {
  struct Caz {
    const char* inainte;  // INDEX before, nullptr for a missing section
    std::int64_t id;
    const char* dupa;
  };
  // INDEX holds the next id to give. A missing, zero, negative or unreadable value starts at 1.
  // IDCurentNum only reads it, while UrmatorulIDNum returns it and stores one more, so "15" gives
  // 15 and leaves "16".
  const std::array<Caz, 5> cazuri{{{nullptr, 1, "2"},
                                   {"0", 1, "2"},
                                   {"-7", 1, "2"},
                                   {"15", 15, "16"},
                                   {"abc", 1, "2"}}};
  for (const auto& c : cazuri) {
    ServiciiDeTest t;
    auto& s = t.servicii;
    if (c.inainte) s.ScrieSetare("IDLOG", "INDEX", c.inainte);
    EXPECT_EQ(s.IDCurentNum("IDLOG"), c.id);
    EXPECT_EQ(s.UrmatorulIDNum("IDLOG"), c.id);
    EXPECT_EQ(s.CitesteSetare("IDLOG", "INDEX", ""), c.dupa);
  }
}

TEST(Contoare, SectionNamesIgnoreCase) {
  ServiciiDeTest t;
  auto& s = t.servicii;
  // SeteazaID stores 41 as the next id, so UrmatorulID returns 41 and leaves 42 as current, even
  // when the section is named in another case. The untouched IDLOG still starts at 1.
  s.SeteazaID("IDDOS", 41);
  EXPECT_EQ(s.UrmatorulID("idDos"), "41");
  EXPECT_EQ(s.IDCurent("IDDOS"), "42");
  EXPECT_EQ(s.IDCurent("IDLOG"), "1");
}

TEST(Contoare, TwoProcessesNeverReceiveTheSameId) {
  ServiciiDeTest t;
  constexpr int kPeProces = 500;
  // Each child writes its ids to its own pipe. The parent closes each write end, so a read loop
  // ends only when its child exits.
  int pipes[2][2];
  pid_t copii[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(::pipe(pipes[p]), 0);
    copii[p] = ::fork();
    ASSERT_GE(copii[p], 0);
    if (copii[p] == 0) {
      ::close(pipes[p][0]);
      // In the child, exit code 1 reports an exception and 2 a short write. _exit ends the child
      // without running the exit handlers inherited from the test process.
      int cod = 0;
      try {
        for (int i = 0; i < kPeProces; ++i) {
          std::int64_t id = t.servicii.UrmatorulIDNum("IDLOG");
          if (::write(pipes[p][1], &id, sizeof id) != sizeof id) cod = 2;
        }
      } catch (...) {
        cod = 1;
      }
      ::_exit(cod);
    }
    ::close(pipes[p][1]);
  }
  // The set keeps distinct ids. With 1000 received, 1000 distinct, and values running from 1 to
  // 1000, no id was given twice or skipped.
  std::set<std::int64_t> ids;
  int primite = 0;
  for (auto& pipe : pipes) {
    std::int64_t id;
    while (::read(pipe[0], &id, sizeof id) == sizeof id) {
      ids.insert(id);
      ++primite;
    }
    ::close(pipe[0]);
  }
  for (pid_t copil : copii) {
    int stare = 0;
    ASSERT_EQ(::waitpid(copil, &stare, 0), copil);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0);
  }
  EXPECT_EQ(primite, 2 * kPeProces);
  EXPECT_EQ(ids.size(), 2u * kPeProces);
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), 2 * kPeProces);
  // After 1000 ids the counter points at 1001.
  EXPECT_EQ(t.servicii.IDCurentNum("IDLOG"), 2 * kPeProces + 1);
}

}  // namespace
