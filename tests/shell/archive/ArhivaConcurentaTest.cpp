// Saves of the data folder while another process commits, each archive restored with the
// program's own routine and its tables read back from their bytes; a commit over two tables
// started while the save is between them; the engine's working files left out of archives; the
// flush of a saved archive before its rename, as a file system sees it; archives of earlier saves
// that hold an empty working file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "DateDeTest.h"
#include "EroareArhiva.h"
#include "Journal.h"
#include "RestaurareDate.h"
#include "SalvareDate.h"
#include "ShellTestSupport.h"
#include "TableFiles.h"
#include "TableReadSession.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::scrieFisier;

namespace {

constexpr int kRows = 1500;

using zav::test::executa;

/// Two tables of kRows rows; each row holds the number of the commit that wrote it last.
void creeazaTabele(const fs::path& date) {
  for (const char* tabel : {"Acte.dbf", "Dosare.dbf"}) zav::test::creeazaTabel(date, tabel, kRows);
}

/// A child process that is ended and waited for with its owner, however the test ends: a failed
/// assertion returns from the test while the child would go on for ever.
class CopilOprit {
 public:
  explicit CopilOprit(pid_t copil) : copil_(copil) {}
  ~CopilOprit() { Opreste(); }
  CopilOprit(const CopilOprit&) = delete;
  CopilOprit& operator=(const CopilOprit&) = delete;

  /// Kills the child and returns its wait status.
  int Opreste() {
    if (copil_ > 0) {
      ::kill(copil_, SIGKILL);
      ::waitpid(copil_, &stare_, 0);
      copil_ = -1;
    }
    return stare_;
  }

 private:
  pid_t copil_;
  int stare_ = 0;
};

/// Another computer: commits until stopped. Even commits change both tables in one transaction,
/// odd ones only the acts. Its pages reach the file slowly, as over a network.
pid_t pornesteCommiter(const fs::path& date) {
  pid_t copil = fork();
  if (copil == 0) {
    zav::db::setCommitProgressHook([](int pagini) {
      if (pagini > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    try {
      for (int gen = 1;; ++gen) {
        zav::db::Connection conexiune(date);
        conexiune.startTransaction();
        executa(conexiune, "UPDATE \"Acte.dbf\" SET GEN=" + std::to_string(gen));
        if (gen % 2 == 0) executa(conexiune, "UPDATE \"Dosare.dbf\" SET GEN=" + std::to_string(gen));
        conexiune.commit();
      }
    } catch (...) {
      _exit(3);
    }
  }
  return copil;
}

/// The GEN of every live row of a level-7 table, read from its bytes by the format's numbers: the
/// row count at 4, header and row lengths at 8 and 10; GEN is the second field, after ID.
std::vector<long> generatii(const fs::path& tabel) {
  const std::string octeti = citesteFisier(tabel);
  auto numar = [&](std::size_t la, int lungime) {
    unsigned long v = 0;
    for (int i = lungime - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(octeti.at(la + i));
    return v;
  };
  const unsigned long randuri = numar(4, 4), antet = numar(8, 2), lungime = numar(10, 2);
  std::vector<long> gen;
  for (unsigned long r = 0; r < randuri; ++r) {
    const std::size_t la = antet + r * lungime;
    if (octeti.at(la) == '*') continue;
    gen.push_back(std::stol(octeti.substr(la + 1 + 10, 10)));
  }
  return gen;
}

TEST(SalvareConcurenta, EveryArchiveSavedDuringCommitsRestoresToOneCommittedState) {
  zav::test::TempDir dir;
  const fs::path date = dir / "Data";
  fs::create_directories(date);
  creeazaTabele(date);
  scrieFisier(date / "ZAV4.set", "[IDDOS]\nINDEX=15\n");
  CopilOprit commiter(pornesteCommiter(date));
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("save " + std::to_string(i));
    const fs::path arhiva = dir / ("salvare" + std::to_string(i) + ".za4");
    ASSERT_NO_THROW(SalveazaDate(date, dir / "Temp", arhiva));
    const fs::path prog = dir / ("prog" + std::to_string(i));
    const fs::path restaurat = prog / "Data";
    fs::create_directories(restaurat);
    ASSERT_NO_THROW(RestaureazaDate(arhiva, restaurat, prog));
    for (const fs::path& fisier : ListaFisiere(restaurat)) {
      EXPECT_FALSE(zav::db::isEngineWorkingFile(fisier)) << fisier << " is not data";
    }
    const std::vector<long> acte = generatii(restaurat / "Acte.dbf");
    const std::vector<long> dosare = generatii(restaurat / "Dosare.dbf");
    ASSERT_EQ(acte.size(), static_cast<std::size_t>(kRows));
    ASSERT_EQ(dosare.size(), static_cast<std::size_t>(kRows));
    for (long g : acte) EXPECT_EQ(g, acte.front()) << "rows of two commits in Acte.dbf";
    for (long g : dosare) EXPECT_EQ(g, dosare.front()) << "rows of two commits in Dosare.dbf";
    // The last commit of both tables is the act commit's, or the one before it.
    EXPECT_EQ(dosare.front(), acte.front() - acte.front() % 2) << "the two tables are of different commits";
  }
  const int stare = commiter.Opreste();
  EXPECT_TRUE(WIFSIGNALED(stare)) << "the committer failed";
}

/// True when the child ended within `limita`.
bool seTerminaIn(pid_t copil, std::chrono::milliseconds limita, int& stare) {
  const auto sfarsit = std::chrono::steady_clock::now() + limita;
  while (std::chrono::steady_clock::now() < sfarsit) {
    if (::waitpid(copil, &stare, WNOHANG) == copil) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

/// The save holds the gates of all the tables at once: a commit over the first and the last table,
/// started while the save is at the gate of the middle one, waits for the save and is in none of
/// the copies. A save that took the gates one table at a time would have let it go by the first
/// table, copied already, and into the last.
TEST(SalvareConcurenta, ACommitOverTwoTablesStartedDuringTheSaveIsInAllItsCopiesOrInNone) {
  zav::test::TempDir dir;
  const fs::path date = dir / "Data";
  for (const char* tabel : {"A.dbf", "B.dbf", "C.dbf"}) zav::test::creeazaTabel(date, tabel, 50);
  int porneste[2];
  ASSERT_EQ(::pipe(porneste), 0);
  const pid_t copil = ::fork();
  if (copil == 0) {
    char c = 0;
    ::close(porneste[1]);  // so that the parent's end is the last: the read ends when it goes
    if (::read(porneste[0], &c, 1) != 1) ::_exit(4);
    try {
      zav::db::Connection conexiune(date);
      conexiune.startTransaction();
      executa(conexiune, "UPDATE \"A.dbf\" SET GEN=1");
      executa(conexiune, "UPDATE \"C.dbf\" SET GEN=1");
      conexiune.commit();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int porti = 0, stare = 0;
  bool commitInTimpulSalvarii = false;
  zav::db::setReadGateHook([&] {
    if (++porti != 2) return;  // the save holds the middle table's gate
    (void)!::write(porneste[1], "x", 1);
    commitInTimpulSalvarii = seTerminaIn(copil, std::chrono::seconds(2), stare);
  });
  const fs::path arhiva = dir / "salvare.za4";
  EXPECT_NO_THROW(SalveazaDate(date, dir / "Temp", arhiva));
  zav::db::setReadGateHook({});
  // A save that failed before the hook never started the commit: the child sees the pipe's end.
  ::close(porneste[1]);
  if (!commitInTimpulSalvarii) ::waitpid(copil, &stare, 0);
  ::close(porneste[0]);
  ASSERT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << "the commit failed";
  EXPECT_FALSE(commitInTimpulSalvarii) << "a commit over saved tables went through while the save held them";
  const fs::path iesire = dir / "iesire";
  fs::create_directories(iesire);
  DespacheteazaArhiva(arhiva, iesire);
  EXPECT_EQ(generatii(iesire / "A.dbf"), generatii(iesire / "C.dbf")) << "the commit is in one copy only";
  EXPECT_EQ(generatii(iesire / "A.dbf").front(), 0) << "the commit waited for the save";
}

TEST(SalvareConcurenta, TheEnginesWorkingFilesAndEmptyFilesAreNotSaved) {
  zav::test::TempDir dir;
  const fs::path date = dir / "Data";
  fs::create_directories(date);
  creeazaTabele(date);
  for (const char* nume : {"Acte.dbf-journal", "Dosare.dbf-changes", "ZAV4-00aa11bb22cc33dd.mjournal", "Acte.dbf.nou",
                           "ZAV4.set.lock"}) {
    scrieFisier(date / nume, "lucru");
  }
  scrieFisier(date / "Log.dbf-journal", "");
  scrieFisier(date / "Act_1_F_CU_01.docx", "document");
  SalveazaDate(date, dir / "Temp", dir / "s.za4");
  const fs::path iesire = dir / "iesire";
  fs::create_directories(iesire);
  DespacheteazaArhiva(dir / "s.za4", iesire);
  std::vector<std::string> nume;
  for (const fs::path& fisier : ListaFisiere(iesire)) nume.push_back(fisier.filename().string());
  EXPECT_EQ(nume, (std::vector<std::string>{"Act_1_F_CU_01.docx", "Acte.dbf", "Dosare.dbf"}));
}

TEST(SalvareConcurenta, AnEmptyFileIsRefusedByThePackerAsByTheUnpacker) {
  zav::test::TempDir dir;
  scrieFisier(dir / "gol.dbf", "");
  try {
    ImpacheteazaFisiere({dir / "gol.dbf"}, dir / "a.za4");
    FAIL() << "an empty file was packed";
  } catch (const EroareArhiva& e) {
    EXPECT_NE(std::string(e.what()).find("gol.dbf"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir / "a.za4"));
}

/// An archive as earlier saves wrote it when a journal was emptied while it was packed: an entry
/// of size 0 with an empty zlib stream, written here by the independent writer.
TEST(SalvareConcurenta, AnArchiveOfAnEarlierSaveWithAnEmptyJournalRestores) {
  zav::test::TempDir dir;
  zav::test::creeazaTabel(dir / "tabel", "Acte.dbf", 3, "act salvat");
  zav::test::creeazaTabel(dir / "tabel", "Dosare.dbf", 3, "dosar salvat");
  const std::string acte = citesteFisier(dir / "tabel/Acte.dbf");
  scrieFisier(dir / "acte", acte);
  scrieFisier(dir / "gol", "");
  auto hex = [](const std::string& text) {
    static const char* cifre = "0123456789abcdef";
    std::string h;
    for (unsigned char c : text) h += std::string{cifre[c >> 4], cifre[c & 15]};
    return h;
  };
  scrieFisier(dir / "lista", hex("Dosare.dbf-journal") + "\t" + (dir / "gol").string() + "\n" + hex("Acte.dbf") +
                                 "\t" + (dir / "acte").string() + "\n" + hex("Dosare.dbf") + "\t" +
                                 (dir / "tabel/Dosare.dbf").string() + "\n");
  const std::string comanda = "/usr/bin/python3 " ZAV4_SOURCE_DIR "/tests/shell/archive/za4_tool.py write '" +
                              (dir / "veche.za4").string() + "' '" + (dir / "lista").string() + "'";
  ASSERT_EQ(std::system(comanda.c_str()), 0);
  const fs::path prog = dir / "prog";
  fs::create_directories(prog / "Data");
  RestaureazaDate(dir / "veche.za4", prog / "Data", prog);
  EXPECT_EQ(citesteFisier(prog / "Data" / "Acte.dbf"), acte);
  EXPECT_FALSE(fs::exists(prog / "Data" / "Dosare.dbf-journal"));
}

TEST(SalvareConcurenta, TheSavedArchiveIsFlushedBeforeItTakesItsName) {
  const std::string rol = zav::test::environment("ZAV4_TEST_ROLE");
  const fs::path lucru = zav::test::environment("ZAV4_TEST_FOLDER");
  if (rol == "salvare") {
    SalveazaDate(lucru / "Data", lucru / "Temp", lucru / "salvare.za4");
    return;
  }
  zav::test::TempDir dir;
  const fs::path folder = fs::canonical(dir.path());
  fs::create_directories(folder / "Data");
  scrieFisier(folder / "Data" / "ZAV4.set", "[IDDOS]\nINDEX=15\n");
  scrieFisier(folder / "Data" / "Act_1_F_CU_01.docx", std::string(100000, 'd'));
  const fs::path jurnal = folder / "calls.log";
  zav::test::TestChild copil(zav::test::currentTestName(),
                             {{"ZAV4_TEST_ROLE", "salvare"}, {"ZAV4_TEST_FOLDER", folder.string()},
                              {"ZAV4_SHIM_LOG", jurnal.string()}},
                             ZAV4_FS_SHIM);
  ASSERT_TRUE(copil.succeeded()) << copil.output();
  std::istringstream linii(citesteFisier(jurnal));
  std::string temporar;
  bool sincronizat = false, redenumit = false;
  for (std::string linie; std::getline(linii, linie);) {
    const std::string sufix = " " + (folder / "salvare.za4").string();
    if (linie.starts_with("rename ") && linie.ends_with(sufix)) {
      temporar = linie.substr(7, linie.size() - 7 - sufix.size());
      redenumit = true;
      break;
    }
    if (linie.starts_with("fsync ")) sincronizat = sincronizat || linie.find("salvare.za4") != std::string::npos;
  }
  ASSERT_TRUE(redenumit) << "the archive never took its name";
  EXPECT_TRUE(sincronizat) << "the archive " << temporar << " was renamed before it was flushed";
}

}  // namespace
