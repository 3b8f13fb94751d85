// Saving the data folder and restoring it, with the failures that must leave the data as it was:
// damaged archives, archives with a damaged table of each kind, a file in the way; and a save with
// one torn table.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "ArhivaZa4.h"
#include "DateDeTest.h"
#include "EroareArhiva.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "SalvareDate.h"
#include "ShellTestSupport.h"
#include "TableCache.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::citesteFisier;
using zav::test::instantaneu;
using zav::test::scrieFisier;

namespace {

class SalvareTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  fs::path prog = dir / "prog";
  fs::path date = prog / "Data";
  fs::path temp = prog / "Temp";
  fs::path sursa = dir / "sursa";

  void SetUp() override {
    zav::test::creeazaTabel(date, "Dosare.dbf", 3, "dosar vechi");
    scrieFisier(date / "ZAV4.set", "[CONST]\nUNITATE=VECHE\n");
    zav::test::creeazaTabel(sursa, "Dosare.dbf", 4, "dosar nou");
    zav::test::creeazaTabel(sursa, "Acte.dbf", 2, "act nou");
  }

  fs::path arhivaNoua() {
    fs::path arhiva = dir / "noua.za4";
    ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
    return arhiva;
  }

  void asteaptaDateleVechi() {
    EXPECT_EQ(citesteFisier(date / "ZAV4.set"), "[CONST]\nUNITATE=VECHE\n");
    EXPECT_NE(citesteFisier(date / "Dosare.dbf").find("dosar vechi 3"), std::string::npos);
    EXPECT_FALSE(fs::exists(date / "Acte.dbf"));
    EXPECT_FALSE(fs::exists(date / kFolderRestaurare));
  }
};

TEST_F(SalvareTest, SavesTheDataFolderWithIndexFlagsCleared) {
  zav::test::creeazaTabel(date, "Acte.dbf", 1);
  std::string acte = citesteFisier(date / "Acte.dbf");
  acte[28] = 1;
  scrieFisier(date / "Acte.dbf", acte);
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

/// A table whose incomplete flag is set with no journal: the healthy tables are saved, the torn
/// one's bytes are kept under a marked name, and the warning names it without sending the clerk
/// to a save that could not be made. The archive is read by the independent reader, and restores.
TEST_F(SalvareTest, ASaveWithOneTornTableKeepsTheOthersAndNamesIt) {
  zav::test::creeazaTabel(date, "Acte.dbf", 5, "act");
  std::string acte = citesteFisier(date / "Acte.dbf");
  acte[14] = 1;  // the incomplete-transaction flag
  scrieFisier(date / "Acte.dbf", acte);
  zav::db::forgetCachedTables();

  const fs::path arhiva = dir / "salvare.za4";
  RezultatSalvare rezultat;
  ASSERT_NO_THROW(rezultat = SalveazaDate(date, temp, arhiva));
  EXPECT_EQ(rezultat.tabeleNefinalizate, std::vector<std::string>{"Acte.dbf"});
  const std::string avertisment = AvertismentSalvare(rezultat);
  EXPECT_NE(avertisment.find("\"Acte.dbf\""), std::string::npos) << avertisment;
  EXPECT_NE(avertisment.find("Acte.dbf.nefinalizat"), std::string::npos) << avertisment;
  EXPECT_EQ(avertisment.find("Refaceti datele dintr-o salvare"), std::string::npos) << avertisment;
  EXPECT_TRUE(AvertismentSalvare({}).empty());

  const auto citit = zav::test::ruleazaZa4Tool({"read", QString::fromStdString(arhiva.string())});
  ASSERT_EQ(citit.cod, 0) << citit.erori;
  const fs::path asteptat = dir / "asteptat";
  scrieFisier(asteptat / "Acte.dbf.nefinalizat", acte);
  fs::copy_file(date / "Dosare.dbf", asteptat / "Dosare.dbf");
  fs::copy_file(date / "ZAV4.set", asteptat / "ZAV4.set");
  std::string linii;
  for (const fs::path& fisier : ListaFisiere(asteptat)) {
    const auto sha = zav::test::ruleazaZa4Tool({"sha", QString::fromStdString(fisier.string())});
    std::string nume = fisier.filename().string(), hex;
    for (unsigned char c : nume) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    linii += hex + " " + std::to_string(fs::file_size(fisier)) + " " + sha.iesire;
  }
  EXPECT_EQ(citit.iesire, linii) << "the archive holds the healthy tables and the torn one's bytes as they are";

  const fs::path alta = dir / "alta";
  zav::test::creeazaTabel(alta / "Data", "Log.dbf", 1);
  RezultatRestaurare restaurat;
  ASSERT_NO_THROW(restaurat = RestaureazaDate(arhiva, alta / "Data", alta));
  ASSERT_EQ(restaurat.avertismente.size(), 1u);
  EXPECT_NE(restaurat.avertismente[0].find("\"Acte.dbf\""), std::string::npos) << restaurat.avertismente[0];
  EXPECT_EQ(citesteFisier(alta / "Data/Acte.dbf.nefinalizat"), acte);
}

TEST_F(SalvareTest, RestoreReplacesTheDataAndKeepsTheOldInDataBAK) {
  scrieFisier(FolderDataBAK(prog) / "dinainte.dbf", "restaurarea precedenta");
  const auto vechi = instantaneu(date);
  RestaureazaDate(arhivaNoua(), date, prog);
  EXPECT_EQ(zav::test::diferente(instantaneu(date), instantaneu(sursa)), "");
  EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), vechi), "") << "DataBAK is emptied first, then holds the old data";
}

TEST_F(SalvareTest, RestoreOfADamagedArchiveLeavesTheDataFolder) {
  struct Caz {
    const char* nume;
    std::string octeti;
  };
  std::string bun = citesteFisier(arhivaNoua());
  std::string numarMaiMare = bun;
  numarMaiMare[0] = static_cast<char>(numarMaiMare[0] + 1);  // one entry more than held
  const Caz cazuri[] = {{"more entries announced than held", numarMaiMare},
                        {"truncated", bun.substr(0, bun.size() - 5)},
                        {"not an archive", "PK\x03\x04 zip"}};
  const auto vechi = instantaneu(prog);
  for (const Caz& caz : cazuri) {
    scrieFisier(dir / "rau.za4", caz.octeti);
    EXPECT_THROW(RestaureazaDate(dir / "rau.za4", date, prog), EroareArhiva) << caz.nume;
    EXPECT_EQ(zav::test::diferente(instantaneu(prog), vechi), "") << caz.nume;
  }
}

/// Each way a table can be damaged, in an archive that is whole: the restore names the table and
/// leaves the program folder as it was, byte for byte.
TEST_F(SalvareTest, AnArchiveWithADamagedTableIsRefusedByNameAndTheDataStays) {
  const std::string bun = citesteFisier(sursa / "Acte.dbf");
  auto laOctet = [&](std::size_t unde, std::uint32_t valoare, int lungime) {
    std::string octeti = bun;
    for (int i = 0; i < lungime; ++i) octeti[unde + i] = static_cast<char>((valoare >> (8 * i)) & 0xFF);
    return octeti;
  };
  const std::uint32_t randuri = 2;
  struct Caz {
    const char* nume;
    std::string octeti;
  };
  const Caz cazuri[] = {
      {"truncated inside its rows", bun.substr(0, bun.size() - 100)},
      {"more rows counted than held", laOctet(4, randuri + 5, 4)},
      {"header longer than the file", laOctet(8, 60000, 2)},
      {"row length that does not match the fields", laOctet(10, 7, 2)},
      {"incomplete flag set with no journal", laOctet(14, 1, 1)},
      {"a field of length 0", laOctet(68 + 33, 0, 1)},  // the first field descriptor's length
      {"a version byte of no known level", laOctet(0, 0, 1)},
      {"not a table at all", "acte noi, dar nu un tabel"},
      {"cut inside its header", bun.substr(0, 40)},
  };
  const auto vechi = instantaneu(prog);
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    scrieFisier(sursa / "Acte.dbf", caz.octeti);
    try {
      RestaureazaDate(arhivaNoua(), date, prog);
      ADD_FAILURE() << "restored";
    } catch (const EroareArhiva& e) {
      EXPECT_NE(std::string(e.what()).find("Tabelul \"Acte.dbf\" din salvare nu poate fi deschis"), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(zav::test::diferente(instantaneu(prog), vechi), "");
  }
}

TEST_F(SalvareTest, RestoreWhoseMoveFailsPutsTheDataBack) {
  // A folder in the way of a restored file makes its move fail after the old files moved out.
  fs::create_directories(date / "Acte.dbf" / "blocat");
  const auto vechi = instantaneu(prog);
  try {
    RestaureazaDate(arhivaNoua(), date, prog);
    ADD_FAILURE() << "restored";
  } catch (const EroareArhiva& e) {
    EXPECT_NE(std::string(e.what()).find("Datele de dinainte au fost puse la loc."), std::string::npos) << e.what();
  }
  EXPECT_EQ(zav::test::diferente(instantaneu(prog), vechi), "");
}

}  // namespace
