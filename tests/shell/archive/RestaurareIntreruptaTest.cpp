// Restores killed at every point where they can be cut short, then the start's check: the data
// folder is wholly the old one or wholly the archive's, the settings file whole, nothing partial
// left; the program's own start finishing a restore and saying so; a start while another program
// restores the folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArhivaZa4.h"
#include "EroareArhiva.h"
#include "IniFile.h"
#include "MesajeInregistrate.h"
#include "DateDeTest.h"
#include "Query.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "SalvareDate.h"
#include "SecventaPornire.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::Instantaneu;
using zav::test::instantaneu;
using zav::test::scrieFisier;

namespace {

/// Bytes that deflate keeps nearly as large: the file spans several blocks of the unpacking.
std::string octetiAmestecati(std::size_t marime) {
  std::string octeti(marime, '\0');
  unsigned stare = 12345;
  for (char& c : octeti) {
    stare = stare * 1103515245u + 12345u;
    c = static_cast<char>(stare >> 16);
  }
  return octeti;
}

/// Starts the restore in a child process, where `punct` sees every point it passes.
pid_t restaurareInCopil(const std::function<void(std::string_view)>& punct, const fs::path& arhiva,
                        const fs::path& date, const fs::path& prog) {
  const pid_t copil = ::fork();
  if (copil != 0) return copil;
  SeteazaPunctRestaurare(punct);
  try {
    RestaureazaDate(arhiva, date, prog);
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

/// Runs the restore in a child process killed at the first point for which `ucide` says so. True
/// when it was killed; false when the restore ended first.
bool restaurareUcisa(std::function<bool(std::string_view)> ucide, const fs::path& arhiva, const fs::path& date,
                     const fs::path& prog) {
  const pid_t copil = restaurareInCopil(
      [&](std::string_view punct) {
        if (ucide(punct)) ::kill(::getpid(), SIGKILL);
      },
      arhiva, date, prog);
  int stare = 0;
  ::waitpid(copil, &stare, 0);
  if (WIFEXITED(stare)) EXPECT_EQ(WEXITSTATUS(stare), 0) << "the restore failed in the child";
  return WIFSIGNALED(stare) && WTERMSIG(stare) == SIGKILL;
}

/// Kills at the `k`-th point (from 1).
bool restaurareUcisaLa(int k, const fs::path& arhiva, const fs::path& date, const fs::path& prog) {
  return restaurareUcisa([k, punct = 0](std::string_view) mutable { return ++punct == k; }, arhiva, date, prog);
}

/// Kills at the point right after the first one named `dupa`.
bool restaurareUcisaDupa(std::string_view dupa, const fs::path& arhiva, const fs::path& date, const fs::path& prog) {
  return restaurareUcisa(
      [dupa, vazut = false](std::string_view punct) mutable {
        if (vazut) return true;
        vazut = punct == dupa;
        return false;
      },
      arhiva, date, prog);
}

/// A folder on another file system than the temporary folder (a server's folder, as far as
/// renames go); empty where the machine has none.
class FolderPeAltDisc {
 public:
  FolderPeAltDisc() {
    struct stat shm {}, temp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(fs::temp_directory_path().c_str(), &temp) != 0 ||
        shm.st_dev == temp.st_dev) {
      return;
    }
    char model[] = "/dev/shm/zav4-test-XXXXXX";
    if (::mkdtemp(model) != nullptr) cale_ = model;
  }
  ~FolderPeAltDisc() {
    std::error_code ec;
    if (!cale_.empty()) fs::remove_all(cale_, ec);
  }
  FolderPeAltDisc(const FolderPeAltDisc&) = delete;
  FolderPeAltDisc& operator=(const FolderPeAltDisc&) = delete;
  const fs::path& Cale() const { return cale_; }

 private:
  fs::path cale_;
};

/// The data folder beside DataBAK (a local run), or on another file system (a server folder),
/// where the replaced files are copied into DataBAK instead of moved.
class RestaurareIntrerupta : public ::testing::TestWithParam<bool> {
 protected:
  zav::test::TempDir dir;
  FolderPeAltDisc altDisc;
  fs::path prog = dir / "prog";
  fs::path date = GetParam() ? altDisc.Cale() / "Data" : prog / "Data";
  fs::path original = dir / "original";
  fs::path arhiva = dir / "salvare.za4";
  Instantaneu vechi, nou;

  void SetUp() override {
    if (GetParam() && altDisc.Cale().empty()) GTEST_SKIP() << "no folder on another file system";
    zav::test::creeazaTabel(original, "Dosare.dbf", 30, "dosar vechi");
    zav::test::creeazaTabel(original, "Acte.dbf", 30, "act vechi");
    scrieFisier(original / "ZAV4.set", "[CONST]\nUNITATE=VECHE\n[INIT]\nWIN=secret\n[IDDOS]\nINDEX=31\n");
    scrieFisier(original / "Act_1_F_CU_01.docx", std::string(3000, 'v'));
    vechi = instantaneu(original);

    const fs::path sursa = dir / "sursa";
    zav::test::creeazaTabel(sursa, "Dosare.dbf", 40, "dosar nou");
    zav::test::creeazaTabel(sursa, "NrActe.dbf", 5, "numar nou");
    scrieFisier(sursa / "ZAV4.set", "[CONST]\nUNITATE=NOUA\n[IDDOS]\nINDEX=41\n");
    scrieFisier(sursa / "Act_2_F_CU_01.docx", octetiAmestecati(700 * 1024));
    SalveazaDate(sursa, dir / "Temp", arhiva);
    const auto citit = zav::test::ruleazaZa4Tool({"read", QString::fromStdString(arhiva.string())});
    ASSERT_EQ(citit.cod, 0) << "the independent reader refused the archive: " << citit.erori;
    const fs::path asteptat = dir / "asteptat";
    fs::create_directories(asteptat);
    DespacheteazaArhiva(arhiva, asteptat);
    nou = instantaneu(asteptat);
    puneDateleVechi();
  }

  void TearDown() override { SeteazaPunctRestaurare({}); }

  void puneDateleVechi() {
    fs::remove_all(prog);
    fs::remove_all(date);
    fs::create_directories(prog);
    fs::copy(original, date, fs::copy_options::recursive);
  }

  /// The names of the points of a whole restore, in order.
  std::vector<std::string> punctele() {
    std::vector<std::string> puncte;
    SeteazaPunctRestaurare([&](std::string_view punct) { puncte.emplace_back(punct); });
    RestaureazaDate(arhiva, date, prog);
    SeteazaPunctRestaurare({});
    puneDateleVechi();
    return puncte;
  }
};

TEST_P(RestaurareIntrerupta, AfterAKillAtAnyPointTheStartLeavesWhollyTheOldOrWhollyTheNewData) {
  const std::vector<std::string> puncte = punctele();
  auto primul = [&](std::string_view nume) {
    for (std::size_t i = 0; i < puncte.size(); ++i) {
      if (puncte[i] == nume) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no point " << nume;
    return 0;
  };
  const int confirmat = primul("mutare_vechi");
  ASSERT_GT(confirmat, 3) << "the archive is unpacked in several steps before it is confirmed";
  ASSERT_EQ(puncte.back(), "sters");
  EXPECT_EQ(primul("curatare") - primul("pastrare_vechi") > 1, GetParam())
      << "the replaced files are copied one by one into DataBAK only from another file system";
  for (int k = 1; k <= static_cast<int>(puncte.size()); ++k) {
    SCOPED_TRACE("killed at point " + std::to_string(k) + " (" + puncte[k - 1] + ")");
    puneDateleVechi();
    ASSERT_TRUE(restaurareUcisaLa(k, arhiva, date, prog));
    std::optional<std::string> mesaj;
    ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
    const bool terminata = k >= confirmat;
    const Instantaneu dupa = instantaneu(date);
    EXPECT_EQ(zav::test::diferente(dupa, terminata ? nou : vechi), "");
    EXPECT_EQ(citesteFisier(date / "ZAV4.set"), (terminata ? nou : vechi).at("ZAV4.set"));
    if (terminata) {
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), vechi), "") << "the replaced data is kept in DataBAK";
    } else {
      EXPECT_FALSE(fs::exists(FolderDataBAK(prog)));
    }
    if (k == static_cast<int>(puncte.size())) {
      EXPECT_FALSE(mesaj) << "the restore had ended: nothing to finish";
    } else {
      ASSERT_TRUE(mesaj);
      EXPECT_NE(mesaj->find(terminata ? "a fost terminata acum" : "a fost anulata"), std::string::npos) << *mesaj;
    }
    EXPECT_FALSE(TerminaRestaurareIntrerupta(date, prog)) << "the check leaves nothing to do";
  }
}

TEST_P(RestaurareIntrerupta, AStartWhileAnotherProgramRestoresLeavesItsRestoreAlone) {
  int pauza[2], reluare[2];
  ASSERT_EQ(::pipe(pauza), 0);
  ASSERT_EQ(::pipe(reluare), 0);
  const pid_t copil = restaurareInCopil(
      [&, inchise = false](std::string_view punct) mutable {
        if (!inchise) {  // the parent's ends: the child sees the end of the pipe when the parent goes
          ::close(pauza[0]);
          ::close(reluare[1]);
          inchise = true;
        }
        if (punct != "aducere_noi") return;
        char c = 'p';
        (void)!::write(pauza[1], &c, 1);
        (void)!::read(reluare[0], &c, 1);
      },
      arhiva, date, prog);
  ::close(pauza[1]);
  ::close(reluare[0]);
  // However the test ends, the child is let go and waited for.
  struct Eliberare {
    pid_t copil;
    int reluare, pauza;
    int stare = 0;
    ~Eliberare() {
      ::close(reluare);
      ::close(pauza);
      if (copil > 0) ::waitpid(copil, &stare, 0);
    }
  } eliberare{copil, reluare[1], pauza[0]};
  char c = 0;
  ASSERT_EQ(::read(pauza[0], &c, 1), 1) << "the restore never got halfway";
  const Instantaneu inTimpul = instantaneu(date);
  try {
    TerminaRestaurareIntrerupta(date, prog);
    ADD_FAILURE() << "a restore in progress was taken over";
  } catch (const EroareArhiva& e) {
    EXPECT_NE(std::string(e.what()).find("restaurate chiar acum de alt program"), std::string::npos) << e.what();
  }
  EXPECT_EQ(zav::test::diferente(instantaneu(date), inTimpul), "") << "the check touched a restore in progress";
  EXPECT_THROW(RestaureazaDate(arhiva, date, prog), EroareArhiva) << "a second restore at the same time";
  EXPECT_EQ(zav::test::diferente(instantaneu(date), inTimpul), "");
  ASSERT_EQ(::write(reluare[1], &c, 1), 1);
  int stare = 0;
  ::waitpid(copil, &stare, 0);
  eliberare.copil = -1;
  ASSERT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0);
  EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
}

INSTANTIATE_TEST_SUITE_P(Foldere, RestaurareIntrerupta, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PeAltDisc" : "Local"; });

/// The program's own start on the program folder of an isolated environment.
class PornireDupaRestaurare : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  zav::registry::MesajeInregistrate mesaje;
  zav::test::AfisareInregistrata afisare;
  fs::path prog = env.dir() / "prog";
  fs::path date = prog / "Data";
  fs::path arhiva = env.dir() / "salvare.za4";

  bool porneste() {
    ParametriPornire p;
    p.program = "/opt/zav4/zav4";
    p.folderDateXdg = env.dir() / "home/.local/share";
    SecventaPornire secventa(p, mesaje, afisare);
    return secventa.Ruleaza();
  }

  long dosare() {
    zav::db::Connection conexiune(date);
    zav::db::Query q(conexiune);
    q.setSql("SELECT COUNT(*) AS N FROM \"Dosare.dbf\"");
    q.open();
    return static_cast<long>(q.fieldByName("N").asFloat());
  }

  /// A data folder as the program makes it, saved with one dossier and settings of its own; the
  /// folder itself then has none and other settings.
  void SetUp() override {
    ASSERT_TRUE(porneste());
    zav::db::Connection conexiune(date);
    zav::test::executa(conexiune, "INSERT INTO \"Dosare.dbf\" (IDDOS) VALUES (77)");
    zav::os::writeIniString(date / "ZAV4.set", "CONST", "UNITATE", "PRIMARIA DIN SALVARE");
    zav::os::writeIniString(date / "ZAV4.set", "INIT", "WIN", "parola");
    SalveazaDate(date, prog / "Temp", arhiva);
    zav::test::executa(conexiune, "DELETE FROM \"Dosare.dbf\"");
    zav::os::writeIniString(date / "ZAV4.set", "CONST", "UNITATE", "PRIMARIA DE AZI");
    zav::os::writeIniString(date / "ZAV4.set", "INIT", "WIN", "");
    mesaje.apeluri.clear();
  }
};

TEST_F(PornireDupaRestaurare, TheStartFinishesARestoreKilledWhileTheFilesMovedAndSaysSo) {
  ASSERT_TRUE(restaurareUcisaDupa("aducere_noi", arhiva, date, prog)) << "killed after the first file moved in";
  ASSERT_TRUE(porneste());
  ASSERT_FALSE(mesaje.apeluri.empty());
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Restaurare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("a fost terminata acum")) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "CONST", "UNITATE", ""), "PRIMARIA DIN SALVARE");
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "INIT", "WIN", ""), "parola");
  EXPECT_EQ(dosare(), 1);
  EXPECT_FALSE(fs::exists(date / kFolderRestaurare));
}

TEST_F(PornireDupaRestaurare, TheStartUndoesARestoreKilledWhileUnpackingAndSaysSo) {
  ASSERT_TRUE(restaurareUcisaLa(2, arhiva, date, prog));
  ASSERT_TRUE(porneste());
  ASSERT_FALSE(mesaje.apeluri.empty());
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Restaurare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("a fost anulata")) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "CONST", "UNITATE", ""), "PRIMARIA DE AZI");
  EXPECT_EQ(dosare(), 0);
  EXPECT_FALSE(fs::exists(date / kFolderRestaurare));
}

}  // namespace
