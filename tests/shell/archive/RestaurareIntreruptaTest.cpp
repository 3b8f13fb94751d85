// Restores killed at every point where they can be cut short, then the start's check: the data
// folder is wholly the old one or wholly the archive's, the settings file whole, nothing partial
// left; the program's own start finishing a restore and saying so, of its own data folder and of
// the server folder it works in; a start while another program restores the folder, or writes in
// it; a step file that cannot be read; DataBAK that cannot be written once the new files are in;
// the hidden partial copies of earlier versions, and only those, removed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "RestaurareUcisa.h"
#include "SalvareDate.h"
#include "ScriitorInCopil.h"
#include "SecventaPornire.h"
#include "ShellTestSupport.h"
#include "TDBFOperatie.h"
#include "TestEnv.h"
#include "WaitGuard.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::registry::TDBFOperatie;
using zav::test::citesteFisier;
using zav::test::Instantaneu;
using zav::test::instantaneu;
using zav::test::restaurareInCopil;
using zav::test::restaurareUcisa;
using zav::test::restaurareUcisaDupa;
using zav::test::restaurareUcisaDupaMutare;
using zav::test::restaurareUcisaLa;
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

/// The snapshot without the lock files, which stay in the data folder.
Instantaneu faraBlocare(Instantaneu instantaneu) {
  return zav::test::cuBlocari(std::move(instantaneu), false);
}

/// The snapshot without the restore's own folder.
Instantaneu faraRestaurare(const Instantaneu& instantaneu) {
  Instantaneu rezultat;
  for (const auto& [cale, continut] : instantaneu) {
    if (!cale.starts_with(kFolderRestaurare)) rezultat.emplace(cale, continut);
  }
  return rezultat;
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
    zav::test::scrieFisiereleDeBlocare(original);
    vechi = instantaneu(original);

    const fs::path sursa = dir / "sursa";
    zav::test::creeazaTabel(sursa, "Dosare.dbf", 40, "dosar nou");
    zav::test::creeazaTabel(sursa, "Acte.dbf", 10, "act nou");
    zav::test::creeazaTabel(sursa, "NrActe.dbf", 5, "numar nou");
    // A server folder needs these too; the program's own start would make them.
    zav::test::creeazaTabel(sursa, "Log.dbf", 2, "jurnal nou");
    zav::test::creeazaTabel(sursa, "DosLink.dbf", 1, "legatura noua");
    scrieFisier(sursa / "ZAV4.set", "[CONST]\nUNITATE=NOUA\n[IDDOS]\nINDEX=41\n");
    scrieFisier(sursa / "Act_2_F_CU_01.docx", octetiAmestecati(700 * 1024));
    SalveazaDate(sursa, dir / "Temp", arhiva);
    const auto citit = zav::test::ruleazaZa4Tool({"read", QString::fromStdString(arhiva.string())});
    ASSERT_EQ(citit.cod, 0) << "the independent reader refused the archive: " << citit.erori;
    const fs::path asteptat = dir / "asteptat";
    fs::create_directories(asteptat);
    DespacheteazaArhiva(arhiva, asteptat);
    nou = zav::test::cuBlocari(instantaneu(asteptat));  // the lock files stay where they are
    puneDateleVechi();
  }

  void TearDown() override {
    SeteazaPunctRestaurare({});
    SeteazaAsteptareaScriitorilor({});
  }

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
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), faraBlocare(vechi)), "")
          << "the replaced data is kept in DataBAK";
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

/// DataBAK cannot be made once the new files are in place (the program folder is a file): the
/// restore has replaced the data and says so, with a warning naming where the replaced data stayed;
/// the next start keeps it in DataBAK.
TEST_P(RestaurareIntrerupta, WhenDataBAKCannotBeWrittenTheRestoreSucceedsAndSaysWhereTheOldDataStayed) {
  const fs::path progFisier = dir / "prog-fisier";
  scrieFisier(progFisier, "un fisier, nu un dosar");
  RezultatRestaurare rezultat;
  ASSERT_NO_THROW(rezultat = RestaureazaDate(arhiva, date, progFisier));
  const fs::path ramase = date / kFolderRestaurare / "vechi";
  ASSERT_EQ(rezultat.avertismente.size(), 1u);
  EXPECT_NE(rezultat.avertismente[0].find("au ramas in " + ramase.string()), std::string::npos)
      << rezultat.avertismente[0];
  EXPECT_EQ(zav::test::diferente(faraRestaurare(instantaneu(date)), nou), "") << "the new data is in place";
  EXPECT_EQ(zav::test::diferente(instantaneu(ramase), faraBlocare(vechi)), "") << "the old data is where it says";

  std::optional<std::string> mesaj;
  ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
  ASSERT_TRUE(mesaj);
  EXPECT_NE(mesaj->find("a fost terminata acum"), std::string::npos) << *mesaj;
  EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
  EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), faraBlocare(vechi)), "");
}

/// A restore cut short once the restored files are all in place, the replaced ones not yet in
/// DataBAK, while another computer writes the folder (its unit of work holding the folder's write
/// lock, or a connection holding the acts' table; writers write again from that step on): the
/// start neither finishes nor undoes it, and says why; once the writer is done, it finishes.
TEST_P(RestaurareIntrerupta, TheStartFinishesARestoreCutShortOnlyOnceNoOtherWriterWrites) {
  SeteazaAsteptareaScriitorilor(std::chrono::milliseconds(300));
  for (zav::test::FelScriitor fel : {zav::test::FelScriitor::Operatie, zav::test::FelScriitor::Conexiune}) {
    SCOPED_TRACE(fel == zav::test::FelScriitor::Operatie ? "a unit of work" : "a connection");
    puneDateleVechi();
    ASSERT_TRUE(restaurareUcisa([](std::string_view punct) { return punct == "pastrare_vechi"; }, arhiva, date,
                                prog));
    const Instantaneu intrerupta = instantaneu(date);
    zav::test::ScriitorInCopil scriitor(fel, date, "Acte.dbf", zav::test::SalvareScriitor::LaComanda);
    ASSERT_TRUE(scriitor.AInceput());
    {
      zav::test::WaitGuard garda(zav::test::kWaitGuardLimit, [&] {
        if (const pid_t p = scriitor.Pid(); p > 0) ::kill(p, SIGKILL);
      });
      try {
        TerminaRestaurareIntrerupta(date, prog);
        ADD_FAILURE() << "the restore was taken on while another writer wrote";
      } catch (const EroareArhiva& e) {
        EXPECT_NE(std::string(e.what()).find("nu poate fi terminata acum"), std::string::npos) << e.what();
      }
      ASSERT_FALSE(garda.fired()) << "the start's wait for the writer did not end at its deadline";
    }
    EXPECT_EQ(zav::test::diferente(instantaneu(date), intrerupta), "") << "files moved while another writer wrote";
    EXPECT_EQ(scriitor.Asteapta(), zav::test::RezultatScriitor::Salvat);
    std::optional<std::string> mesaj;
    ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
    ASSERT_TRUE(mesaj);
    EXPECT_NE(mesaj->find("a fost terminata acum"), std::string::npos) << *mesaj;
    EXPECT_EQ(zav::test::RanduriScriitor(date, "Acte.dbf"), 10) << "the writer's save in the restored acts";
    EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), faraBlocare(vechi)), "");
  }
}

/// A restore cut short while its files moved, then a file that came into the data folder by a
/// writer not of this program (another dBase program, a clerk copying a file) at the name of one
/// that left it or is still to come; the start finishes the restore, or undoes one cut short while
/// it was undone. No move renames over that file: it is kept under its own name, with the replaced
/// data (in DataBAK) or in the data folder once the restore is undone, and the message says where.
/// Undoing takes back out of the data folder only the archive's files: one at a name the archive
/// does not have stays where it came in. A start cut short while it kept the file aside, between
/// its two names (see AMoveCutShortBetweenItsTwoNamesIsFinishedByTheStart), is finished.
TEST_P(RestaurareIntrerupta, AFileThatCameInAfterTheCutIsKeptAndTheMessageSaysWhere) {
  struct Caz {
    const char* nume;
    std::function<bool()> ucide;
    const char* pasScrisApoi;  // the step the restore was undoing when cut short; none when null
    std::string aparut;        // the name the file came in at
    std::string pastrat;       // the name it is kept under
    bool terminata;
    bool pastrareIntrerupta;   // a start that kept it aside was cut short between its two names
  };
  const Caz cazuri[] = {
      {"moved aside, then a file came in at its name",
       [&] { return restaurareUcisaDupaMutare("mutare_vechi", "Acte.dbf", arhiva, date, prog); }, nullptr,
       "Acte.dbf", "Acte_aparut_dupa_intrerupere.dbf", true, false},
      {"about to come in, a file came in at its name",
       [&] { return restaurareUcisa([](std::string_view p) { return p == "aducere_noi"; }, arhiva, date, prog); },
       nullptr, "Dosare.dbf", "Dosare_aparut_dupa_intrerupere.dbf", true, false},
      {"about to come in, a file came in at its name, and a start keeping it aside was cut short",
       [&] { return restaurareUcisa([](std::string_view p) { return p == "aducere_noi"; }, arhiva, date, prog); },
       nullptr, "Dosare.dbf", "Dosare_aparut_dupa_intrerupere.dbf", true, true},
      {"one table in, a file came in at the name of a file still to come",
       [&] { return restaurareUcisaDupaMutare("aducere_noi", "Acte.dbf", arhiva, date, prog); }, nullptr,
       "ZAV4.set", "ZAV4_aparut_dupa_intrerupere.set", true, false},
      {"undoing, a file came in at the name of one to go back out",
       [&] { return restaurareUcisaDupaMutare("aducere_noi", "Acte.dbf", arhiva, date, prog); }, "anulare_noi",
       "ZAV4.set", "ZAV4_aparut_dupa_intrerupere.set", false, false},
      {"undoing, a file came in at the name of one to come back",
       [&] { return restaurareUcisa([](std::string_view p) { return p == "aducere_noi"; }, arhiva, date, prog); },
       "anulare_vechi", "Acte.dbf", "Acte_aparut_dupa_intrerupere.dbf", false, false},
      {"undoing, a file came in at a name the archive does not have",
       [&] { return restaurareUcisaDupaMutare("aducere_noi", "Acte.dbf", arhiva, date, prog); }, "anulare_noi",
       "Act_9_F_CU_01.docx", "Act_9_F_CU_01.docx", false, false},
  };
  const std::string continut = "scris dupa intrerupere de alt program";
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    puneDateleVechi();
    ASSERT_TRUE(caz.ucide());
    if (caz.pasScrisApoi) scrieFisier(date / kFolderRestaurare / "stare", caz.pasScrisApoi);
    scrieFisier(date / caz.aparut, continut);
    if (caz.pastrareIntrerupta) {
      fs::create_hard_link(date / caz.aparut, date / kFolderRestaurare / "vechi" / caz.pastrat);
    }
    std::optional<std::string> mesaj;
    ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
    ASSERT_TRUE(mesaj);
    EXPECT_NE(mesaj->find(caz.terminata ? "a fost terminata acum" : "a fost anulata"), std::string::npos) << *mesaj;
    const fs::path pastrat = (caz.terminata ? FolderDataBAK(prog) : date) / caz.pastrat;
    if (caz.pastrat != caz.aparut) {
      EXPECT_NE(mesaj->find(pastrat.string()), std::string::npos) << *mesaj;
    }
    Instantaneu cuPastrat = caz.terminata ? faraBlocare(vechi) : vechi;
    cuPastrat[caz.pastrat] = continut;
    if (caz.terminata) {
      EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), cuPastrat), "")
          << "the replaced data are whole in DataBAK, the file that came in beside them";
    } else {
      EXPECT_EQ(zav::test::diferente(instantaneu(date), cuPastrat), "");
    }
  }
}

/// Where renames cannot refuse to replace (a folder over NFS), a file moves in two steps: a second
/// name made, the first one removed. A restore cut short between the two leaves one file under both
/// names, in the folder it leaves and the one it comes to; the start finishes that move, in each
/// step that moves files, and keeps nothing aside as if it had come in after the cut.
TEST_P(RestaurareIntrerupta, AMoveCutShortBetweenItsTwoNamesIsFinishedByTheStart) {
  struct Caz {
    const char* pas;           // the step the restore was in; killed as it began
    const char* pasScrisApoi;  // the step written afterwards (an undo); none when null
    bool aduseseTabelul;       // the archive's table had come in before that
    const char* din;           // the folders the file leaves and comes to, "" for the data folder
    const char* in;
    bool terminata;
  };
  const Caz cazuri[] = {
      {"mutare_vechi", nullptr, false, "", "vechi", true},
      {"aducere_noi", nullptr, false, "nou", "", true},
      {"aducere_noi", "anulare_noi", true, "", "nou", false},
      {"aducere_noi", "anulare_vechi", false, "vechi", "", false},
  };
  auto folder = [&](const char* nume) { return *nume ? date / kFolderRestaurare / nume : date; };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(std::string(caz.pas) + (caz.pasScrisApoi ? std::string(", then ") + caz.pasScrisApoi : ""));
    puneDateleVechi();
    ASSERT_TRUE(restaurareUcisa([&](std::string_view p) { return p == caz.pas; }, arhiva, date, prog));
    const fs::path restaurare = date / kFolderRestaurare;
    if (caz.aduseseTabelul) fs::rename(restaurare / "nou" / "Acte.dbf", date / "Acte.dbf");
    if (caz.pasScrisApoi) scrieFisier(restaurare / "stare", caz.pasScrisApoi);
    fs::create_directories(folder(caz.in));
    fs::create_hard_link(folder(caz.din) / "Acte.dbf", folder(caz.in) / "Acte.dbf");
    std::optional<std::string> mesaj;
    ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
    ASSERT_TRUE(mesaj);
    EXPECT_EQ(mesaj->find("aparut"), std::string::npos) << *mesaj;
    EXPECT_EQ(zav::test::diferente(instantaneu(date), caz.terminata ? nou : vechi), "");
    if (caz.terminata) {
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), faraBlocare(vechi)), "");
    }
  }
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
  fs::path folderDate;  // the data folder the last start chose

  bool porneste() {
    ParametriPornire p;
    p.program = "/opt/zav4/zav4";
    p.folderDateXdg = env.dir() / "home/.local/share";
    SecventaPornire secventa(p, mesaje, afisare);
    const bool reusit = secventa.Ruleaza();
    folderDate = secventa.Foldere().DataDir;
    return reusit;
  }

  long dosare(const fs::path& folder) {
    zav::db::Connection conexiune(folder);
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
  EXPECT_EQ(dosare(date), 1);
  EXPECT_FALSE(fs::exists(date / kFolderRestaurare));
}

TEST_F(PornireDupaRestaurare, TheStartFinishesARestoreOfTheServerFolderKilledWhileTheFilesMovedAndSaysSo) {
  const fs::path server = env.dir() / "server";
  fs::copy(date, server);
  fs::create_directories(env.dir() / "home/.config/zav4");
  zav::os::writeIniString(env.dir() / "home/.config/zav4/GMT.dII", "107", "SERVER", server.string());
  ASSERT_TRUE(restaurareUcisaDupa("aducere_noi", arhiva, server, prog)) << "killed after the first file moved in";
  ASSERT_TRUE(porneste());
  ASSERT_FALSE(mesaje.apeluri.empty());
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Restaurare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("a fost terminata acum")) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(folderDate, server) << "the server folder is worked in";
  EXPECT_EQ(zav::os::readIniString(server / "ZAV4.set", "CONST", "UNITATE", ""), "PRIMARIA DIN SALVARE");
  EXPECT_EQ(dosare(server), 1);
  EXPECT_FALSE(fs::exists(server / kFolderRestaurare));
}

TEST_F(PornireDupaRestaurare, TheStartUndoesARestoreKilledWhileUnpackingAndSaysSo) {
  ASSERT_TRUE(restaurareUcisaLa(2, arhiva, date, prog));
  ASSERT_TRUE(porneste());
  ASSERT_FALSE(mesaje.apeluri.empty());
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Restaurare date");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("a fost anulata")) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "CONST", "UNITATE", ""), "PRIMARIA DE AZI");
  EXPECT_EQ(dosare(date), 0);
  EXPECT_FALSE(fs::exists(date / kFolderRestaurare));
}

TEST_F(PornireDupaRestaurare, TheStartRemovesOnlyThePartialCopyAnEarlierVersionsRestoreLeftHidden) {
  // Restores of earlier versions copied each file under a hidden name, ".<name>.restaurare", and
  // renamed it over the file; one killed midway left that partial copy behind. A clerk's own
  // files that only end so stay.
  struct Caz {
    const char* nume;
    bool sters;
  };
  const Caz cazuri[] = {{".Dosare.dbf.restaurare", true},
                        {"Dosare.dbf.restaurare", false},
                        {"plan.restaurare", false},
                        {".restaurare", false}};
  for (const Caz& caz : cazuri) zav::test::scrieFisier(date / caz.nume, "o copie neterminata");
  fs::create_directories(date / ".Acte.dbf.restaurare");
  const std::string dosareInainte = citesteFisier(date / "Dosare.dbf");
  ASSERT_TRUE(porneste());
  for (const Caz& caz : cazuri) EXPECT_EQ(fs::exists(date / caz.nume), !caz.sters) << caz.nume;
  EXPECT_TRUE(fs::is_directory(date / ".Acte.dbf.restaurare")) << "a folder is no partial copy";
  EXPECT_EQ(citesteFisier(date / "Dosare.dbf"), dosareInainte);
}

/// A restore killed while its files moved, whose step file cannot then be read: the start stops
/// with a message that says where the restore's files are, and leaves the folder as it is, the old
/// data moved aside included.
TEST_F(PornireDupaRestaurare, AStepFileThatCannotBeReadStopsTheStartAndKeepsTheMovedAsideData) {
  struct Caz {
    const char* nume;
    void (*strica)(const fs::path& pas);
  };
  const Caz cazuri[] = {
      {"a step no restore writes", [](const fs::path& pas) { zav::test::scrieFisier(pas, "pas_necunoscut"); }},
      {"empty", [](const fs::path& pas) { zav::test::scrieFisier(pas, ""); }},
      {"a folder in its place",
       [](const fs::path& pas) {
         fs::remove(pas);
         fs::create_directory(pas);
       }},
      {"gone (removed by hand)", [](const fs::path& pas) { fs::remove(pas); }},
  };
  const fs::path copie = env.dir() / "copie";
  fs::copy(date, copie, fs::copy_options::recursive);
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    fs::remove_all(date);
    fs::copy(copie, date, fs::copy_options::recursive);
    ASSERT_TRUE(restaurareUcisaDupa("aducere_noi", arhiva, date, prog));
    caz.strica(date / kFolderRestaurare / "stare");
    const Instantaneu intrerupta = instantaneu(date);
    ASSERT_TRUE(std::any_of(intrerupta.begin(), intrerupta.end(), [](const auto& intrare) {
      return intrare.first.starts_with(std::string(kFolderRestaurare) + "/vechi/");
    })) << "the old data was moved aside";
    mesaje.apeluri.clear();
    EXPECT_FALSE(porneste()) << "the start went on";
    ASSERT_FALSE(mesaje.apeluri.empty());
    EXPECT_EQ(mesaje.apeluri.back().titlu, "Restaurare date");
    const std::string text = mesaje.apeluri.back().text.toStdString();
    EXPECT_NE(text.find("nu poate fi citit"), std::string::npos) << text;
    EXPECT_NE(text.find((date / kFolderRestaurare).string()), std::string::npos) << text;
    EXPECT_EQ(zav::test::diferente(instantaneu(date), intrerupta), "");
  }
}

/// A restore with no other writer, then the program's start: it works in the restored data, says
/// nothing, and its writers write.
TEST_F(PornireDupaRestaurare, TheStartAfterARestoreWorksInTheRestoredData) {
  ASSERT_NO_THROW(RestaureazaDate(arhiva, date, prog));
  ASSERT_TRUE(porneste());
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_EQ(dosare(date), 1);
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "CONST", "UNITATE", ""), "PRIMARIA DIN SALVARE");
  TDBFOperatie scriitor(date, true);
  EXPECT_NO_THROW(scriitor.BlocheazaTabel("Dosare.dbf"));
}

}  // namespace
