// Saves of the data folder while another process commits, each archive restored with the
// program's own routine and its tables read back from their bytes; the engine's working files
// left out of archives; the flush of a saved archive before its rename, as a file system sees it;
// archives of earlier saves that hold an empty working file.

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
#include "EroareArhiva.h"
#include "Journal.h"
#include "SalvareDate.h"
#include "ShellTestSupport.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TableFiles.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::scrieFisier;

namespace {

constexpr int kRows = 1500;

long executa(zav::db::Connection& conexiune, const std::string& sql) {
  return zav::db::SqlExecutor(conexiune).execute(zav::db::parseSql(sql), {});
}

/// Two tables of kRows rows; each row holds the number of the commit that wrote it last.
void creeazaTabele(const fs::path& date) {
  zav::db::Connection conexiune(date);
  for (const char* tabel : {"Acte.dbf", "Dosare.dbf"}) {
    executa(conexiune, std::string("CREATE TABLE \"") + tabel + "\" (ID DECIMAL(10,0), GEN DECIMAL(10,0), TEXT CHAR(200))");
    conexiune.startTransaction();
    for (int i = 1; i <= kRows; ++i) {
      executa(conexiune, std::string("INSERT INTO \"") + tabel + "\" (ID, GEN, TEXT) VALUES (" + std::to_string(i) +
                             ", 0, 'rândul " + std::to_string(i) + " șțăîâ')");
    }
    conexiune.commit();
  }
}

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
  const pid_t commiter = pornesteCommiter(date);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("save " + std::to_string(i));
    const fs::path arhiva = dir / ("salvare" + std::to_string(i) + ".za4");
    ASSERT_NO_THROW(SalveazaDate(date, dir / "Temp", arhiva));
    const fs::path prog = dir / ("prog" + std::to_string(i));
    const fs::path restaurat = prog / "Data";
    fs::create_directories(restaurat);
    ASSERT_NO_THROW(RestaureazaDate(arhiva, restaurat, prog, dir / "Temp"));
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
  ::kill(commiter, SIGKILL);
  int stare = 0;
  ::waitpid(commiter, &stare, 0);
  EXPECT_TRUE(WIFSIGNALED(stare)) << "the committer failed";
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
  scrieFisier(dir / "acte", "acte salvate");
  scrieFisier(dir / "gol", "");
  auto hex = [](const std::string& text) {
    static const char* cifre = "0123456789abcdef";
    std::string h;
    for (unsigned char c : text) h += std::string{cifre[c >> 4], cifre[c & 15]};
    return h;
  };
  scrieFisier(dir / "lista", hex("Dosare.dbf-journal") + "\t" + (dir / "gol").string() + "\n" + hex("Acte.dbf") +
                                 "\t" + (dir / "acte").string() + "\n");
  const std::string comanda = "/usr/bin/python3 " ZAV4_SOURCE_DIR "/tests/shell/archive/za4_tool.py write '" +
                              (dir / "veche.za4").string() + "' '" + (dir / "lista").string() + "'";
  ASSERT_EQ(std::system(comanda.c_str()), 0);
  const fs::path prog = dir / "prog";
  fs::create_directories(prog / "Data");
  RestaureazaDate(dir / "veche.za4", prog / "Data", prog, dir / "Temp");
  EXPECT_EQ(citesteFisier(prog / "Data" / "Acte.dbf"), "acte salvate");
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
