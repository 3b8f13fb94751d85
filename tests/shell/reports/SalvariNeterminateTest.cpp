// The temporary files of report saves killed on the way: a child process makes a report under a
// limit on the size of the files it writes, and dies of it while the template is copied or the
// report written; the next report clears what it left, and leaves alone the files of other names
// and those of saves still running in other processes.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "ActeRaportFixture.h"
#include "CreareRaport.h"
#include "Launcher.h"
#include "RegistruTestSupport.h"
#include "SalvariNeterminate.h"
#include "ShellTestSupport.h"
#include "TExportXLSModel.h"
#include "TXLSAdapter.h"

namespace fs = std::filesystem;
using namespace zav::shell;

namespace {

class FaraLansare : public zav::os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

// A child process, killed and waited for at the end of the test whatever happens.
class Copil {
 public:
  template <class Lucru>
  explicit Copil(Lucru&& lucru) : pid_(::fork()) {
    if (pid_ == 0) {
      lucru();
      ::_exit(0);
    }
  }
  ~Copil() {
    if (pid_ <= 0 || asteptat_) return;
    ::kill(pid_, SIGKILL);
    Asteapta();
  }
  Copil(const Copil&) = delete;
  Copil& operator=(const Copil&) = delete;

  pid_t Pid() const { return pid_; }
  // The status the child ended with.
  int Asteapta() {
    int stare = 0;
    ::waitpid(pid_, &stare, 0);
    asteptat_ = true;
    return stare;
  }

 private:
  pid_t pid_;
  bool asteptat_ = false;
};

std::set<std::string> Fisiere(const fs::path& folder) {
  std::set<std::string> nume;
  for (const auto& intrare : fs::directory_iterator(folder)) nume.insert(intrare.path().filename().string());
  return nume;
}

class SalvariNeterminateTest : public ::testing::Test {
 protected:
  void SetUp() override { zav::test::ScrieActeRaport(s.servicii, {2026, 3, 15}); }

  MediuRaport mediu() const {
    return {s.servicii.Foldere().ProgDir, s.date(), s.dir / "TEMP", "Primaria Test", "Brasov"};
  }
  fs::path sabloane() const { return s.servicii.Foldere().ProgDir / "Poze/Rapoarte"; }

  void Raport() {
    TExportXLSModel model(adapter, lansator);
    CriteriiRaport criterii;
    criterii.dela = {2026, 2, 13};
    criterii.pana = {2026, 3, 15};
    CreeazaRaport(DefinitieRaportDupaTip("CU"), criterii, mediu(), model);
  }

  // A report made in a child process that may write no file past 1 KB: it dies of the limit at
  // the first larger file it writes. Returns the child's process id.
  pid_t RaportUcisDeLimita() {
    Copil copil([this] {
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit limita{1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limita);
      try {
        Raport();
      } catch (...) {
      }
    });
    const int stare = copil.Asteapta();
    EXPECT_TRUE(WIFSIGNALED(stare) && WTERMSIG(stare) == SIGXFSZ) << "the child ended with " << stare;
    return copil.Pid();
  }

  zav::registry::test::ServiciiDeTest s;
  zav::xls::TXLSAdapter adapter;
  FaraLansare lansator;
};

TEST_F(SalvariNeterminateTest, AKilledSaveLeavesAFileThatTheNextReportClears) {
  // Killed while the template is copied from the program's resources.
  const std::string sablonUcis = ".RaportCU.xls." + std::to_string(RaportUcisDeLimita()) + ".";
  std::set<std::string> ramase = Fisiere(sabloane());
  ASSERT_EQ(ramase.size(), 1u);
  EXPECT_EQ(ramase.begin()->rfind(sablonUcis, 0), 0u) << *ramase.begin();

  Raport();
  EXPECT_EQ(Fisiere(sabloane()), (std::set<std::string>{"RaportCU.xls"}));
  EXPECT_EQ(Fisiere(mediu().tempSistem), (std::set<std::string>{"Rap0.xls"}));

  // Killed while the report is written (the old Rap0.xls was removed to free its name).
  const std::string raportUcis = ".Rap0.xls." + std::to_string(RaportUcisDeLimita()) + ".";
  ramase = Fisiere(mediu().tempSistem);
  ASSERT_EQ(ramase.size(), 1u);
  EXPECT_EQ(ramase.begin()->rfind(raportUcis, 0), 0u) << *ramase.begin();
  EXPECT_LE(fs::file_size(mediu().tempSistem / *ramase.begin()), 1024u);  // cut short at the limit

  Raport();
  EXPECT_EQ(Fisiere(mediu().tempSistem), (std::set<std::string>{"Rap0.xls"}));
  EXPECT_GT(fs::file_size(mediu().tempSistem / "Rap0.xls"), fs::file_size(sabloane() / "RaportCU.xls"));
}

TEST(SalvariNeterminate, OnlyTheFilesOfTheFoldersOwnSavesWhoseProcessesEndedGo) {
  zav::test::TempDir dir;
  Copil incheiat([] {});
  incheiat.Asteapta();
  Copil inLucru([] { ::pause(); });  // a save still running in another process
  const std::string mort = std::to_string(incheiat.Pid()), viu = std::to_string(inLucru.Pid());
  const std::string propriu = std::to_string(::getpid());
  struct Fisier {
    std::string nume;
    bool vechi;    // written two hours ago
    bool ramane;
  };
  const Fisier fisiere[] = {
      {".Rap0.xls." + mort + ".0000abcd.tmp", false, false},
      {".Rap100.xls." + mort + ".ffff0000.tmp", false, false},
      {".Rap12.xls." + viu + ".0000abcd.tmp", false, true},      // the other process runs
      {".Rap3.xls." + propriu + ".0000abcd.tmp", false, true},   // a save of this process
      {".Rap101.xls." + mort + ".0000abcd.tmp", false, true},    // not a report's name
      {".Alt.xls." + mort + ".0000abcd.tmp", false, true},       // another program's
      {".RaportCU.xls." + mort + ".0000abcd.tmp", false, true},  // the templates' folder clears it
      {".Rap0.xls." + mort + ".0000abcz.tmp", false, true},      // not the temporary form
      {"Rap1.xls.tmp456", true, false},                           // the older form, abandoned
      {"Rap0.xls.tmp123", false, true},                           // the older form, written lately
      {"Rap2.xls.tmp", true, true},
      {"Rap0.xls", true, true},
  };
  for (const Fisier& f : fisiere) {
    zav::test::scrieFisier(dir / f.nume, "octeti");
    if (f.vechi) fs::last_write_time(dir / f.nume, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  StergeSalvariNeterminate(dir.path(), EsteNumeRaport);
  for (const Fisier& f : fisiere) EXPECT_EQ(fs::exists(dir / f.nume), f.ramane) << f.nume;
}

TEST(SalvariNeterminate, ReportNamesAreRap0ToRap100) {
  for (const char* nume : {"Rap0.xls", "Rap7.xls", "Rap100.xls"}) EXPECT_TRUE(EsteNumeRaport(nume)) << nume;
  for (const char* nume : {"Rap101.xls", "Rap01.xls", "Rap.xls", "rap0.xls", "Rap0.xlsx", "Rap-1.xls", "XRap0.xls"})
    EXPECT_FALSE(EsteNumeRaport(nume)) << nume;
}

}  // namespace
