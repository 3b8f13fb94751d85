// Saving the data folder and restoring it, with the failures that must leave the data as it was.
#include <gtest/gtest.h>

#include "ArhivaZa4.h"
#include "EroareArhiva.h"
#include "SalvareDate.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::scrieFisier;

namespace {

class SalvareTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  fs::path prog = dir / "prog";
  fs::path date = prog / "Data";
  fs::path temp = prog / "Temp";

  void SetUp() override {
    std::string antet(32, '\x04');
    antet[14] = '\0';  // no transaction left incomplete
    scrieFisier(date / "Dosare.dbf", antet + "vechi dosare");
    scrieFisier(date / "ZAV4.set", "[CONST]\nUNITATE=VECHE\n");
  }

  fs::path arhivaNoua() {
    fs::path sursa = dir / "sursa";
    scrieFisier(sursa / "Dosare.dbf", std::string(32, '\x04') + "noi dosare");
    scrieFisier(sursa / "Acte.dbf", "acte noi");
    fs::path arhiva = dir / "noua.za4";
    ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
    return arhiva;
  }

  void asteaptaDateleVechi() {
    EXPECT_EQ(citesteFisier(date / "ZAV4.set"), "[CONST]\nUNITATE=VECHE\n");
    EXPECT_EQ(citesteFisier(date / "Dosare.dbf").substr(32), "vechi dosare");
    EXPECT_FALSE(fs::exists(date / "Acte.dbf"));
  }
};

TEST_F(SalvareTest, SavesTheDataFolderWithIndexFlagsCleared) {
  std::string tabel(32, '\0');
  tabel[28] = 1;
  scrieFisier(date / "Acte.dbf", tabel);
  scrieFisier(date / "Acte.mdx", "index");
  fs::path arhiva = dir / "salvare.za4";
  SalveazaDate(date, temp, arhiva);

  fs::path iesire = dir / "iesire";
  fs::create_directories(iesire);
  DespacheteazaArhiva(arhiva, iesire);
  EXPECT_EQ(citesteFisier(iesire / "Acte.dbf")[28], '\0');
  EXPECT_FALSE(fs::exists(iesire / "Acte.mdx"));
  EXPECT_EQ(citesteFisier(date / "Acte.dbf")[28], '\1') << "the data folder itself is not changed";
  EXPECT_TRUE(fs::exists(iesire / "ZAV4.set"));
}

TEST_F(SalvareTest, AnEmptyDataFolderCannotBeSaved) {
  fs::path gol = dir / "gol";
  fs::create_directories(gol);
  scrieFisier(gol / "zero.dbf", "");
  try {
    SalveazaDate(gol, temp, dir / "x.za4");
    FAIL();
  } catch (const EroareArhiva& e) {
    EXPECT_STREQ(e.what(), "Nu pot scrie pe harddisk!!");
  }
  EXPECT_FALSE(fs::exists(dir / "x.za4"));
}

TEST_F(SalvareTest, AutomaticBackupNamesCountUpWithinADay) {
  fs::path folder = dir / "salvari";
  fs::create_directories(folder);
  EXPECT_EQ(TintaSalvareAutomata(folder, "20260315"), folder / "20260315_0.za4");
  SalveazaDate(date, temp, TintaSalvareAutomata(folder, "20260315"));
  EXPECT_EQ(TintaSalvareAutomata(folder, "20260315"), folder / "20260315_1.za4");
}

TEST_F(SalvareTest, RestoreReplacesTheDataAndKeepsTheOldInDataBAK) {
  scrieFisier(FolderDataBAK(prog) / "dinainte.dbf", "restaurarea precedenta");
  RestaureazaDate(arhivaNoua(), date, prog, temp);
  EXPECT_EQ(citesteFisier(date / "Dosare.dbf").substr(32), "noi dosare");
  EXPECT_EQ(citesteFisier(date / "Acte.dbf"), "acte noi");
  EXPECT_FALSE(fs::exists(date / "ZAV4.set")) << "the old files moved out";
  EXPECT_EQ(citesteFisier(FolderDataBAK(prog) / "ZAV4.set"), "[CONST]\nUNITATE=VECHE\n");
  EXPECT_FALSE(fs::exists(FolderDataBAK(prog) / "dinainte.dbf")) << "DataBAK is emptied first";
  EXPECT_TRUE(ListaFisiere(temp / "GMT0").empty()) << "the work folder is removed";
}

TEST_F(SalvareTest, RestoreOfADamagedArchiveLeavesTheDataFolder) {
  struct Caz {
    const char* nume;
    std::string octeti;
  };
  std::string bun = citesteFisier(arhivaNoua());
  std::string numarMaiMare = bun;
  numarMaiMare[0] = 3;  // says three entries, holds two
  const Caz cazuri[] = {{"more entries announced than held", numarMaiMare},
                        {"truncated", bun.substr(0, bun.size() - 5)},
                        {"not an archive", "PK\x03\x04 zip"}};
  for (const Caz& caz : cazuri) {
    scrieFisier(dir / "rau.za4", caz.octeti);
    EXPECT_THROW(RestaureazaDate(dir / "rau.za4", date, prog, temp), EroareArhiva) << caz.nume;
    asteaptaDateleVechi();
  }
}

TEST_F(SalvareTest, RestoreWhoseCopyFailsPutsTheDataBack) {
  // A folder in the way of a restored file makes its copy fail after the old files moved out.
  fs::create_directories(date / "Acte.dbf" / "blocat");
  EXPECT_THROW(RestaureazaDate(arhivaNoua(), date, prog, temp), EroareArhiva);
  EXPECT_EQ(citesteFisier(date / "ZAV4.set"), "[CONST]\nUNITATE=VECHE\n");
  EXPECT_EQ(citesteFisier(date / "Dosare.dbf").substr(32), "vechi dosare");
  EXPECT_TRUE(ListaFisiere(FolderDataBAK(prog)).empty());
}

}  // namespace
