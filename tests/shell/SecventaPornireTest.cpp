// The start-up sequence on an empty program folder, an old data folder, a server folder and an
// archive named on the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "DosarVechiGenerator.h"
#include "IniFile.h"
#include "MesajeInregistrate.h"
#include "SalvareDate.h"
#include "SecventaPornire.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::registry::MesajeInregistrate;

namespace {

// Each test gets its own isolated folder; mesaje records every message box shown, afisare records
// the status texts, and xdg is the per-user data folder where the archive type gets registered.
class PornireTest : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  MesajeInregistrate mesaje;
  zav::test::AfisareInregistrata afisare;
  fs::path xdg = env.dir() / "home/.local/share";

  // Builds the start parameters with a fixed program path, which the desktop entry's Exec line is
  // later checked against, and expects Ruleaza to return asteaptaReusita. The sequence is returned
  // so that tests can read its folders, status text and services afterwards.
  std::unique_ptr<SecventaPornire> porneste(std::vector<std::string> argumente = {},
                                            bool asteaptaReusita = true) {
    ParametriPornire p;
    p.argumente = std::move(argumente);
    p.program = "/opt/zav4/zav4";
    p.folderDateXdg = xdg;
    auto secventa = std::make_unique<SecventaPornire>(p, mesaje, afisare);
    EXPECT_EQ(secventa->Ruleaza(), asteaptaReusita);
    return secventa;
  }

  fs::path prog() const { return env.dir() / "prog"; }
  // Creates the config folder first so that writeIniString can store keys in GMT.dII before any
  // run has made it.
  fs::path gmt() const {
    fs::create_directories(env.dir() / "home/.config/zav4");
    return env.dir() / "home/.config/zav4/GMT.dII";
  }
  // Returns false at the first table of NumeTabele whose .dbf the connection does not find.
  bool areToateTabelele(const fs::path& folder) {
    zav::db::Connection c(folder);
    for (const auto& nume : NumeTabele()) {
      if (!c.tableExists(nume + ".dbf")) return false;
    }
    return true;
  }
  // The mime package file only appears when the archive type has been registered.
  bool asociat() const { return fs::exists(xdg / "mime/packages/zav4-archive.xml"); }
};

TEST_F(PornireTest, EmptyProgramFolderBecomesAWorkingInstallation) {
  auto s = porneste();
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_TRUE(s->RulareLocala());
  EXPECT_EQ(s->Foldere().DataDir, prog() / "Data");
  EXPECT_TRUE(areToateTabelele(prog() / "Data"));
  EXPECT_EQ(s->TextStare(), "Lucru local.");
  EXPECT_TRUE(afisare.stari.contains("Verific baza de date ..."));
  // CALE in section 107 of the per-user GMT.dII records the program folder, and VER records the
  // version, which is also written to the data folder's ZAV4.set.
  EXPECT_EQ(zav::os::readIniString(gmt(), "107", "CALE", ""), prog().string());
  EXPECT_EQ(zav::os::readIniString(gmt(), "107", "VER", ""), "1.0004");
  EXPECT_EQ(zav::os::readIniString(prog() / "Data/ZAV4.set", "107", "VER", ""), "1.0004");
  EXPECT_TRUE(fs::exists(prog() / "ico1.ico"));
  EXPECT_TRUE(fs::is_directory(prog() / "Temp"));
  // Masking with 0777 keeps only the permission bits, and 0600 means only the owner may read and
  // write; the check is repeated after a write so that rewriting the file cannot widen its
  // permissions.
  struct stat info{};
  ASSERT_EQ(::stat((prog() / "Local.set").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  s->Servicii().ScrieLocalSet("CONST", "EM", "cont");
  ASSERT_EQ(::stat((prog() / "Local.set").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "writing a value keeps it private";
  EXPECT_TRUE(asociat());
  EXPECT_NE(zav::test::citesteFisier(xdg / "applications/zav4.desktop").find("Exec=\"/opt/zav4/zav4\" %f"),
            std::string::npos);
  // LASTPACK holds the week number of the last pack. A value above 6000 fits the Saturday-based
  // count tested below: 6000 weeks are 42000 days, about 115 years after 30 December 1899.
  const long saptamana = std::stol(zav::os::readIniString(prog() / "Data/ZAV4.set", "CONST", "LASTPACK", "0"));
  EXPECT_GT(saptamana, 6000);
  // Curata is expected to remove the Temp folder that the run created.
  s->Curata();
  EXPECT_FALSE(fs::exists(prog() / "Temp"));
}

TEST_F(PornireTest, OldDataFolderIsUpgradedPackedAndItsCounterReseeded) {
  fs::path date = prog() / "Data";
  fs::create_directories(date);
  zav::registry::test::creeazaDosareVechi(date);
  zav::registry::test::creeazaActeVechi(date);
  zav::registry::test::adaugaDosar(date, 41, "Informare", "Cerere inregistrata");
  zav::registry::test::adaugaDosar(date, 42, "Informare", "Cerere inregistrata");
  zav::registry::test::executa(date, "DELETE FROM \"Dosare.dbf\" WHERE IDDOS = 42");
  // Week 12 is long past, so start-up has to pack the tables and store a new LASTPACK.
  zav::os::writeIniString(date / "ZAV4.set", "CONST", "LASTPACK", "12");
  const auto marimeInainte = fs::file_size(date / "Dosare.dbf");

  auto s = porneste();
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_EQ(zav::registry::test::citeste(date, "SELECT TERMEN FROM \"Dosare.dbf\"").size(), 1u);
  EXPECT_LT(fs::file_size(date / "Dosare.dbf"), marimeInainte + 200) << "the deleted row is packed away";
  EXPECT_NE(zav::os::readIniString(date / "ZAV4.set", "CONST", "LASTPACK", ""), "12");
  EXPECT_EQ(zav::os::readIniString(date / "ZAV4.set", "IDDOS", "INDEX", ""), "42");
  // The upgrade is expected to leave a copy whose file name contains ".inainte_actualizare_".
  bool copieInainte = false;
  for (const auto& f : fs::directory_iterator(date)) {
    copieInainte |= f.path().filename().string().find(".inainte_actualizare_") != std::string::npos;
  }
  EXPECT_TRUE(copieInainte);
}

TEST_F(PornireTest, ReachableServerFolderBecomesTheDataFolder) {
  // The copied folder already has all tables, so it passes as a server; SERVER in section 107 of
  // GMT.dII points the next run at it.
  porneste();  // a first run makes a complete data folder to serve
  fs::path server = env.dir() / "server";
  fs::copy(prog() / "Data", server);
  zav::os::writeIniString(gmt(), "107", "SERVER", server.string());

  auto s = porneste();
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_EQ(s->Foldere().DataDir, server);
  EXPECT_FALSE(s->RulareLocala());
  EXPECT_EQ(s->TextStare(), QString::fromStdString("Lucru in retea: " + server.string()));
}

TEST_F(PornireTest, UnusableServerFolderIsReportedAndTheRunGoesOnLocally) {
  struct Caz {
    const char* nume;
    std::function<fs::path(const fs::path&)> pregateste;
  };
  // Each case builds an unusable server folder under env.dir() and returns its path.
  const Caz cazuri[] = {
      {"missing", [](const fs::path& d) { return d / "nu-exista"; }},
      {"incomplete",
       [](const fs::path& d) {
         zav::test::scrieFisier(d / "incomplet/ZAV4.set", "[CONST]\n");
         return d / "incomplet";
       }},
      {"damaged table",
       [](const fs::path& d) {
         // Every table exists, but each file holds just "x".
         for (const auto& nume : NumeTabele()) zav::test::scrieFisier(d / "stricat" / (nume + ".dbf"), "x");
         return d / "stricat";
       }},
  };
  for (const Caz& caz : cazuri) {
    // The message record is cleared per case so that each case must show exactly one message of
    // its own.
    mesaje.apeluri.clear();
    fs::path server = caz.pregateste(env.dir().path());
    zav::os::writeIniString(gmt(), "107", "SERVER", server.string());
    auto s = porneste();
    ASSERT_EQ(mesaje.apeluri.size(), 1u) << caz.nume;
    EXPECT_EQ(mesaje.apeluri[0].titlu, "Conectare server") << caz.nume;
    EXPECT_TRUE(mesaje.apeluri[0].text.contains("NU este accesibila sau este incompleta!"));
    EXPECT_TRUE(s->RulareLocala()) << caz.nume;
    EXPECT_EQ(s->TextStare(), "Lucru local.");
    EXPECT_TRUE(areToateTabelele(prog() / "Data"));
  }
  // The incomplete server gets no missing table added to it.
  EXPECT_FALSE(fs::exists(env.dir() / "incomplet/Acte.dbf")) << "an incomplete server is not changed";
}

TEST_F(PornireTest, ArchiveOnTheCommandLineIsOpenedInAWorkFolder) {
  fs::path sursa = env.dir() / "sursa";
  zav::test::scrieFisier(sursa / "ZAV4.set", "[CONST]\nUNITATE=PRIMARIA DIN ARHIVA\n");
  fs::path arhiva = env.dir() / "Copie.Za4";
  ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);

  auto s = porneste({arhiva.string()});
  EXPECT_TRUE(mesaje.apeluri.empty());
  fs::path lucru = env.dir() / "home/.cache/zav4/TEMP/DIR1";
  // Both the program and data folders move into the work folder DIR1, while TempDir stays
  // prog()/Temp; the status text shows the archive name in upper case.
  EXPECT_EQ(s->Foldere().ProgDir, lucru);
  EXPECT_EQ(s->Foldere().DataDir, lucru / "Data");
  EXPECT_TRUE(s->RulareLocala());
  EXPECT_EQ(s->Foldere().BackupFile, arhiva);
  EXPECT_EQ(s->Servicii().CitesteSetare("CONST", "UNITATE", ""), "PRIMARIA DIN ARHIVA");
  EXPECT_TRUE(areToateTabelele(lucru / "Data"));
  EXPECT_EQ(s->TextStare(), "Lucru in salvarea: COPIE.ZA4.");
  EXPECT_FALSE(asociat()) << "a start with a file argument does not register the type";
  EXPECT_EQ(s->Foldere().TempDir, prog() / "Temp");
}

TEST_F(PornireTest, DamagedArchiveIsReportedAndNeverWorkedOn) {
  fs::path arhiva = env.dir() / "stricata.za4";
  // The file is 13 bytes: the 8 given bytes followed by the five of "a.dbf".
  zav::test::scrieFisier(arhiva, std::string("\x02\x00\x00\x00\x05\x00\x00\x00", 8) + "a.dbf");
  auto s = porneste({arhiva.string()}, false);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Deschidere Salvare");
  EXPECT_FALSE(fs::exists(env.dir() / "home/.cache/zav4/TEMP/DIR1"));
  // An unchanged size shows the damaged archive was not rewritten.
  EXPECT_EQ(fs::file_size(arhiva), 13u);
}

TEST_F(PornireTest, AnotherFileOnTheCommandLineIsIgnored) {
  zav::test::scrieFisier(env.dir() / "nota.txt", "text");
  auto s = porneste({(env.dir() / "nota.txt").string()});
  // A file that is not an archive leaves BackupFile empty and the run stays local, with no type
  // registration.
  EXPECT_TRUE(s->Foldere().BackupFile.empty());
  EXPECT_EQ(s->TextStare(), "Lucru local.");
  EXPECT_FALSE(asociat());
}

TEST(NumarSaptamana, NewWeekBeginsOnSaturday) {
  using zav::db::Date;
  // Week 0 runs from 30 December 1899 to 5 January 1900, and week 1 starts on Saturday 6 January;
  // the pairs below check that weeks change only on Saturdays.
  EXPECT_EQ(SecventaPornire::NumarSaptamana(Date{1899, 12, 30}), 0);
  EXPECT_EQ(SecventaPornire::NumarSaptamana(Date{1900, 1, 5}), 0);
  EXPECT_EQ(SecventaPornire::NumarSaptamana(Date{1900, 1, 6}), 1);
  // 13 March 2026 is a Friday, 14 March a Saturday.
  EXPECT_EQ(SecventaPornire::NumarSaptamana(Date{2026, 3, 14}),
            SecventaPornire::NumarSaptamana(Date{2026, 3, 13}) + 1);
  EXPECT_EQ(SecventaPornire::NumarSaptamana(Date{2026, 3, 20}),
            SecventaPornire::NumarSaptamana(Date{2026, 3, 14}));
}

}  // namespace
