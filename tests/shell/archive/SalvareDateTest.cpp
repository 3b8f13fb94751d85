// Saving the data folder and restoring it, with the failures that must leave the data as it was:
// damaged archives, archives with a damaged table of each kind, archives without the registry's
// tables, a file in the way; and a save with one torn table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <functional>

#include "ArhivaZa4.h"
#include "DateDeTest.h"
#include "EroareArhiva.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "SalvareDate.h"
#include "ShellTestSupport.h"
#include "TDBFOperatie.h"
#include "TableCache.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::registry::TDBFOperatie;
using zav::test::citesteFisier;
using zav::test::Instantaneu;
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
    zav::test::scrieFisiereleDeBlocare(date);  // as in every folder the program wrote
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
/// to a save that could not be made. The archive is read by the independent reader; it holds no
/// acts a restore could use, so its restore is refused, naming the table and its bytes.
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
  const auto inainte = instantaneu(alta);
  try {
    RestaureazaDate(arhiva, alta / "Data", alta);
    ADD_FAILURE() << "restored without its acts";
  } catch (const EroareArhiva& e) {
    EXPECT_NE(std::string(e.what()).find("nu contine tabelul \"Acte.dbf\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"Acte.dbf.nefinalizat\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(zav::test::diferente(instantaneu(alta), inainte), "");
}

TEST_F(SalvareTest, RestoreReplacesTheDataAndKeepsTheOldInDataBAK) {
  scrieFisier(FolderDataBAK(prog) / "dinainte.dbf", "restaurarea precedenta");
  auto vechi = instantaneu(date);
  RestaureazaDate(arhivaNoua(), date, prog);
  const auto restaurate = zav::test::cuBlocari(instantaneu(sursa));  // the lock files stay where they are
  vechi = zav::test::cuBlocari(vechi, false);
  EXPECT_EQ(zav::test::diferente(instantaneu(date), restaurate), "");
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

/// Archives without a table the registry cannot work without, restored into the program's own
/// data folder and into a server folder (also one named "Data" like the program's own): refused by
/// name, every folder left as it was byte for byte; with the tables the folder needs (in any
/// letter case), restored.
TEST(RestaurareTabele, AnArchiveWithoutTheRegistrysTablesIsRefusedByNameBeforeAnythingIsTouched) {
  struct Caz {
    const char* nume;
    std::vector<std::string> tabele;  // the archive's tables; it holds a settings file besides
    bool server;                      // restored into a server folder, not the program's own
    std::string refuz;                // empty: restored
    std::string folderServer = "server";  // the server folder, in the test's folder
  };
  const std::string dosare = "\"Dosare.dbf\"", acte = "\"Acte.dbf\"";
  const Caz cazuri[] = {
      {"no table at all", {}, false, "nu contine nici un tabel"},
      {"no table at all, on a server", {}, true, "nu contine nici un tabel"},
      {"without the dossiers", {"Acte.dbf", "Log.dbf"}, false, "nu contine tabelul " + dosare},
      {"without the acts", {"Dosare.dbf", "Log.dbf", "DosLink.dbf"}, false, "nu contine tabelul " + acte},
      {"without either", {"Log.dbf", "NrActe.dbf"}, false, "nu contine tabelele " + dosare + ", " + acte},
      {"the acts only as the bytes of a torn table", {"Dosare.dbf", "Acte.dbf.nefinalizat"}, false,
       "nu contine tabelul " + acte},
      {"a server folder without the change log", {"Dosare.dbf", "Acte.dbf", "DosLink.dbf"}, true,
       "nu contine tabelul \"Log.dbf\""},
      {"a server folder without the links", {"Dosare.dbf", "Acte.dbf", "Log.dbf"}, true,
       "nu contine tabelul \"DosLink.dbf\""},
      {"a server folder named Data as the program's own, without the change log",
       {"Dosare.dbf", "Acte.dbf", "DosLink.dbf"}, true, "nu contine tabelul \"Log.dbf\"", "server/Data"},
      {"the program's folder, the rest made by its start", {"Dosare.dbf", "Acte.dbf"}, false, ""},
      {"names in another letter case", {"DOSARE.DBF", "acte.dbf"}, false, ""},
      {"a server folder with all it needs", {"Dosare.dbf", "Acte.dbf", "Log.dbf", "DosLink.dbf"}, true, ""},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    zav::test::TempDir dir;
    const fs::path prog = dir / "prog", server = dir / caz.folderServer, sursa = dir / "sursa";
    const fs::path date = caz.server ? server : prog / "Data";
    zav::test::creeazaTabel(date, "Dosare.dbf", 3, "dosar vechi");
    zav::test::creeazaTabel(date, "Acte.dbf", 3, "act vechi");
    zav::test::scrieFisiereleDeBlocare(date);
    scrieFisier(FolderDataBAK(prog) / "dinainte.txt", "restaurarea de dinainte");
    scrieFisier(sursa / "ZAV4.set", "[CONST]\nUNITATE=NOUA\n");
    for (const std::string& tabel : caz.tabele) {
      if (tabel.ends_with(kSufixTabelNefinalizat)) {
        scrieFisier(sursa / tabel, "octetii unui tabel nefinalizat");
      } else {
        zav::test::creeazaTabel(sursa, tabel, 2, "nou");
      }
    }
    const fs::path arhiva = dir / "salvare.za4";
    ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
    // The program folder (its data folder and DataBAK) and the server folder.
    auto stare = [&] {
      Instantaneu toate = instantaneu(prog);
      if (caz.server) {
        for (const auto& [cale, continut] : instantaneu(server)) toate["server/" + cale] = continut;
      }
      return toate;
    };
    const Instantaneu inainte = stare();
    try {
      RestaureazaDate(arhiva, date, prog);
      EXPECT_EQ(caz.refuz, "") << "restored";
      EXPECT_EQ(citesteFisier(date / "ZAV4.set"), "[CONST]\nUNITATE=NOUA\n");
    } catch (const EroareArhiva& e) {
      ASSERT_NE(caz.refuz, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(caz.refuz), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("datele au ramas neschimbate"), std::string::npos) << e.what();
      EXPECT_EQ(zav::test::diferente(stare(), inainte), "");
    }
  }
}

/// The locks taken on a lock file belong to the file at its name: a restore moves none, not even
/// one an archive brings with content, so the data folder's write lock stays the same file.
TEST_F(SalvareTest, RestoreLeavesTheLockFilesWhereTheyAre) {
  scrieFisier(sursa / TDBFOperatie::kFisierBlocare, "o blocare din alta parte");
  scrieFisier(sursa / "ZAV4.set.lock", "o blocare din alta parte");
  const fs::path blocare = date / TDBFOperatie::kFisierBlocare;
  struct stat stareInainte {};
  ASSERT_EQ(::stat(blocare.c_str(), &stareInainte), 0);
  RestaureazaDate(arhivaNoua(), date, prog);
  struct stat stareDupa {};
  ASSERT_EQ(::stat(blocare.c_str(), &stareDupa), 0);
  EXPECT_EQ(stareDupa.st_ino, stareInainte.st_ino) << "the data folder's write lock file was replaced";
  EXPECT_EQ(citesteFisier(blocare), "");
  EXPECT_EQ(citesteFisier(date / "ZAV4.set.lock"), "");
  EXPECT_FALSE(fs::exists(FolderDataBAK(prog) / TDBFOperatie::kFisierBlocare));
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
