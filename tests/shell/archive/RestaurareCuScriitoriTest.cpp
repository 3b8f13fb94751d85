// Restores while another process writes the data folder, as another computer does: a writer that
// holds its transaction across the restore, one that begins while the restore unpacks, once it
// has confirmed, or between the moves of two tables, one that ends within the restore's wait;
// each as the program's own unit of database work and as a bare connection of the engine. A
// restore and a save never both succeed once the files begin to move: either the restore is
// refused and the data folder and DataBAK are byte for byte as they were, or the writer is
// refused; a writer that ends within the wait is waited for, and its change stays with the
// replaced data. A restore with no other writer works, and leaves no writer locked out.

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "ArhivaZa4.h"
#include "IniFile.h"
#include "DateDeTest.h"
#include "EroareArhiva.h"
#include "HoldingChild.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "SalvareDate.h"
#include "ScriitorInCopil.h"
#include "ShellTestSupport.h"
#include "TDBFOperatie.h"
#include "TestEnv.h"
#include "WaitGuard.h"
#include "WaitingFileLock.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::registry::TDBFOperatie;
using zav::test::FelScriitor;
using zav::test::Instantaneu;
using zav::test::instantaneu;
using zav::test::RanduriScriitor;
using zav::test::RezultatScriitor;
using zav::test::SalvareScriitor;
using zav::test::ScriitorInCopil;
using zav::test::scrieFisier;

namespace {

constexpr auto kAsteptareScurta = std::chrono::milliseconds(300);

/// Where the writer begins: before the restore, or at the point `fisier` of the restore's step
/// `pas` (the step's own point when `fisier` is empty).
struct Moment {
  std::string pas;
  std::string fisier;
  bool inainte() const { return pas.empty(); }
};

/// Where the writer's change ends up.
enum class Schimbare { InDate, InDataBAK, Nicaieri };

struct Caz {
  const char* nume;
  FelScriitor fel;
  Moment moment;
  std::string tabel;  // empty: the writer only takes its locks
  SalvareScriitor salvare;
  bool restaurata;
  RezultatScriitor scriitor;
  Schimbare schimbare;
};

class RestaurareCuScriitori : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  fs::path prog = dir / "prog";
  fs::path date = prog / "Data";
  fs::path arhiva = dir / "salvare.za4";
  Instantaneu nou;  // the data folder after the restore
  // A writer that begins while the restore keeps writers out is refused after this wait.
  zav::test::WriterWait asteptareaScriitorilor;

  void SetUp() override {
    const fs::path sursa = dir / "sursa";
    zav::test::creeazaTabel(sursa, "Acte.dbf", 20, "act nou");
    zav::test::creeazaTabel(sursa, "Dosare.dbf", 20, "dosar nou");
    scrieFisier(sursa / "ZAV4.set", "[CONST]\nUNITATE=NOUA\n");
    SalveazaDate(sursa, dir / "Temp", arhiva);
    const fs::path asteptat = dir / "asteptat";
    fs::create_directories(asteptat);
    DespacheteazaArhiva(arhiva, asteptat);
    nou = zav::test::cuBlocari(instantaneu(asteptat));  // the lock files stay where they are
  }

  void TearDown() override {
    SeteazaPunctRestaurare({});
    SeteazaAsteptareaScriitorilor({});
  }

  /// The data folder before a restore, with its write lock file, and what a restore before left
  /// in DataBAK.
  void puneDateleVechi() {
    fs::remove_all(prog);
    zav::test::creeazaTabel(date, "Acte.dbf", 30, "act vechi");
    zav::test::creeazaTabel(date, "Dosare.dbf", 30, "dosar vechi");
    scrieFisier(date / "ZAV4.set", "[CONST]\nUNITATE=VECHE\n");
    zav::test::scrieFisiereleDeBlocare(date);
    scrieFisier(FolderDataBAK(prog) / "dinainte.txt", "restaurarea de dinainte");
  }
};

TEST_F(RestaurareCuScriitori, ARestoreAndAnotherWritersSaveNeverBothSucceed) {
  const auto operatie = FelScriitor::Operatie, conexiune = FelScriitor::Conexiune;
  const auto laComanda = SalvareScriitor::LaComanda, imediat = SalvareScriitor::Imediat,
             dupaPauza = SalvareScriitor::DupaPauza;
  const auto salvat = RezultatScriitor::Salvat, refuzat = RezultatScriitor::RefuzatLaInceput;
  const Moment inainte{}, despachetare{"despachetare", ""}, confirmata{"mutare_vechi", ""},
      dupaPrimulMutat{"mutare_vechi", "Acte.dbf"}, dupaPrimulAdus{"aducere_noi", "Acte.dbf"};
  const Caz cazuri[] = {
      {"a unit of work holding its transaction across the restore", operatie, inainte, "Dosare.dbf", laComanda,
       false, salvat, Schimbare::InDate},
      {"a unit of work holding only the folder's write lock across the restore", operatie, inainte, "", laComanda,
       false, salvat, Schimbare::Nicaieri},
      {"a connection holding its transaction across the restore", conexiune, inainte, "Dosare.dbf", laComanda, false,
       salvat, Schimbare::InDate},
      {"a unit of work begun while the archive is unpacked", operatie, despachetare, "Dosare.dbf", laComanda, false,
       salvat, Schimbare::InDate},
      {"a connection begun while the archive is unpacked", conexiune, despachetare, "Dosare.dbf", laComanda, false,
       salvat, Schimbare::InDate},
      {"a unit of work that ends within the wait", operatie, inainte, "Dosare.dbf", dupaPauza, true, salvat,
       Schimbare::InDataBAK},
      {"a connection that ends within the wait", conexiune, inainte, "Dosare.dbf", dupaPauza, true, salvat,
       Schimbare::InDataBAK},
      {"a unit of work begun once the restore confirmed", operatie, confirmata, "Dosare.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
      {"a connection begun once the restore confirmed", conexiune, confirmata, "Dosare.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
      {"a unit of work on a table not moved yet", operatie, dupaPrimulMutat, "Dosare.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
      {"a connection on a table not moved yet", conexiune, dupaPrimulMutat, "Dosare.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
      {"a connection on a table moved away", conexiune, dupaPrimulMutat, "Acte.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
      {"a connection on a restored table moved in", conexiune, dupaPrimulAdus, "Acte.dbf", imediat, true, refuzat,
       Schimbare::Nicaieri},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    puneDateleVechi();
    SeteazaAsteptareaScriitorilor(caz.salvare == dupaPauza ? std::chrono::minutes(2) : kAsteptareScurta);
    std::unique_ptr<ScriitorInCopil> scriitor;
    std::atomic<pid_t> copil{-1};
    // A wait that outlives its deadline (the restore's for the writer, or the writer's for the
    // restore's locks) ends when the writer is killed.
    zav::test::WaitGuard garda(zav::test::kWaitGuardLimit, [&] {
      if (const pid_t p = copil.load(); p > 0) ::kill(p, SIGKILL);
    });
    auto porneste = [&] {
      scriitor = std::make_unique<ScriitorInCopil>(caz.fel, date, caz.tabel, caz.salvare);
      copil = scriitor->Pid();
      if (scriitor->AInceput() && caz.salvare == imediat) {
        copil = -1;
        scriitor->Asteapta();
      }
    };
    if (caz.moment.inainte()) {
      porneste();
      ASSERT_TRUE(scriitor->AInceput()) << "the writer could not begin";
    }
    std::string pas;
    SeteazaPunctRestaurare([&](std::string_view punct) {
      if (punct == "despachetare" || punct == "mutare_vechi" || punct == "aducere_noi") pas = punct;
      const std::string_view asteptat = caz.moment.fisier.empty() ? caz.moment.pas : caz.moment.fisier;
      if (!scriitor && pas == caz.moment.pas && punct == asteptat) porneste();
    });
    const Instantaneu dateInainte = instantaneu(date), bakInainte = instantaneu(FolderDataBAK(prog));
    bool restaurata = true;
    try {
      RestaureazaDate(arhiva, date, prog);
    } catch (const EroareArhiva& e) {
      restaurata = false;
      EXPECT_NE(std::string(e.what()).find("scrie in date"), std::string::npos) << e.what();
      EXPECT_EQ(zav::test::diferente(instantaneu(date), dateInainte), "");
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), bakInainte), "");
    }
    SeteazaPunctRestaurare({});
    ASSERT_TRUE(scriitor) << "the writer never began";
    copil = -1;
    const RezultatScriitor rezultat = scriitor->Asteapta();
    ASSERT_FALSE(garda.fired()) << "a wait did not end at its deadline";
    const bool inDate = RanduriScriitor(date, caz.tabel) > 0;
    const bool inDataBAK = RanduriScriitor(FolderDataBAK(prog), caz.tabel) > 0;
    // Both succeed only for a save made before the files moved: it is kept with the replaced data.
    EXPECT_FALSE(restaurata && rezultat == salvat && !inDataBAK) << "the restore and a save both succeeded";
    EXPECT_EQ(restaurata, caz.restaurata);
    EXPECT_EQ(rezultat, caz.scriitor);
    EXPECT_EQ(inDate, caz.schimbare == Schimbare::InDate);
    EXPECT_EQ(inDataBAK, caz.schimbare == Schimbare::InDataBAK);
    if (restaurata) {
      EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
    }
  }
}

/// Another computer advancing an id counter holds the settings file's lock while it reads and
/// replaces "ZAV4.set": a restore that moved the file meanwhile would see the old settings put back
/// over the restored ones. The restore waits for that writer and is refused when it does not end.
TEST_F(RestaurareCuScriitori, AWriterOfTheSettingsFileKeepsTheRestoreOut) {
  puneDateleVechi();
  SeteazaAsteptareaScriitorilor(kAsteptareScurta);
  Instantaneu dateInainte, bakInainte;
  {
    zav::test::HoldingChild setari([&] {
      static zav::os::WaitingFileLock tinut(zav::os::iniLockFile(date / "ZAV4.set"), kAsteptareScurta, "ocupat");
    });
    ASSERT_TRUE(setari.ready());
    zav::test::WaitGuard garda(zav::test::kWaitGuardLimit, [&] { setari.finish(); });
    dateInainte = instantaneu(date);
    bakInainte = instantaneu(FolderDataBAK(prog));
    try {
      RestaureazaDate(arhiva, date, prog);
      ADD_FAILURE() << "the restore went on while the settings file was written";
    } catch (const EroareArhiva& e) {
      EXPECT_NE(std::string(e.what()).find("ZAV4.set"), std::string::npos) << e.what();
    }
    ASSERT_FALSE(garda.fired()) << "the restore's wait for the settings file did not end at its deadline";
  }
  EXPECT_EQ(zav::test::diferente(instantaneu(date), dateInainte), "");
  EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), bakInainte), "");
  ASSERT_NO_THROW(RestaureazaDate(arhiva, date, prog));
  EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
}

/// With nobody else writing, the restore replaces the data, and once it is over every writer
/// writes again: the restore let go of every lock it took.
TEST_F(RestaurareCuScriitori, WithNoOtherWriterTheRestoreReplacesTheDataAndLetsEveryWriterInAfter) {
  puneDateleVechi();
  SeteazaAsteptareaScriitorilor(kAsteptareScurta);
  ASSERT_NO_THROW(RestaureazaDate(arhiva, date, prog));
  EXPECT_EQ(zav::test::diferente(instantaneu(date), nou), "");
  for (FelScriitor fel : {FelScriitor::Operatie, FelScriitor::Conexiune}) {
    ScriitorInCopil scriitor(fel, date, "Acte.dbf", SalvareScriitor::Imediat);
    EXPECT_EQ(scriitor.Asteapta(), RezultatScriitor::Salvat);
  }
  EXPECT_EQ(RanduriScriitor(date, "Acte.dbf"), 20);
}

}  // namespace
