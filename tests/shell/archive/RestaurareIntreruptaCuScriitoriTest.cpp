// A restore killed at each point where the data folder's files are on the move (the step file
// written, each file moved aside, the new files about to come, each one come in, all of them in
// place), then another computer's save through the program's own routines (an act saved, a
// dossier added, a dossier edited, a change-log line, the authority's data and the administrator's
// password in the settings, a copy of the data folder), then the start that finishes the restore.
// While the files are on the move every save is refused, saying that the restore was cut short;
// once they are all in place, saves go into the restored data. Afterwards a save that was made is
// in the data folder, the data folder is the archive's besides it, and the replaced data are whole
// in DataBAK, byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnotherProcess.h"
#include "ArhivaZa4.h"
#include "DateDeTest.h"
#include "DepozitActe.h"
#include "EroareArhiva.h"
#include "IniFile.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "RestaurareUcisa.h"
#include "SalvareDate.h"
#include "SalvareDosar.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "Tabele.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::registry::ServiciiProgram;
using zav::test::Instantaneu;
using zav::test::instantaneu;

namespace {

/// The services of a computer whose program works in `date`, its own folders under `radacina`.
zav::registry::FoldereRulare foldere(const fs::path& radacina, const fs::path& date) {
  zav::registry::FoldereRulare f;
  f.ProgDir = radacina;
  f.TempDir = radacina / "Temp";
  f.LocalDataDir = radacina / "Data";
  f.DataDir = date;
  f.WinDir = radacina / "config";
  f.TempSistem = radacina / "temp-sistem";
  f.LogUser = "PC2 - maria";
  for (const fs::path& folder : {f.ProgDir, f.TempDir, f.LocalDataDir, f.DataDir, f.WinDir}) {
    fs::create_directories(folder);
  }
  return f;
}

zav::registry::DateDosar dosarul(const std::string& nume) {
  zav::registry::DateDosar d;
  d.DATADOS = {2024, 2, 1};
  d.TIPDOS = "Informare";
  d.NUMESOL = nume;
  return d;
}

zav::registry::ListaCampuriAct campuriAct() {
  zav::registry::ListaCampuriAct l;
  l.Seteaza("NUMESOL", "POPESCU ION");
  l.Seteaza("SUPIMOB", "100");
  return l;
}

/// A data folder made and filled by the program: dossier 1 without acts, dossier 2 with one.
void dateDeProgram(const fs::path& radacina, const std::string& fel) {
  ServiciiProgram servicii(foldere(radacina, radacina / "Data"));
  servicii.SeteazaAvertizor([](const std::string&) {});
  servicii.CreeazaTabele();
  const fs::path date = radacina / "Data";
  zav::registry::AdaugaDosar(servicii, date, dosarul("SOLICITANT " + fel));
  const double doi = zav::registry::AdaugaDosar(servicii, date, dosarul("AL DOILEA " + fel));
  zav::registry::SalveazaAct(servicii, date,
                             {.tipAct = "F_CU_01", .numar = "1", .idDos = doi, .dataAct = {2024, 3, 4},
                              .campuri = campuriAct()});
  zav::registry::UitaBazaPregatita();
}

/// How many times a COUNT(*) AS N query finds a save in `folder` (read with the engine alone); 0
/// when the table is not there.
long numarate(const fs::path& folder, const std::string& cautare) {
  try {
    zav::db::Connection conexiune(folder);
    zav::db::Query q(conexiune);
    q.setSql(cautare);
    q.open();
    return static_cast<long>(q.fieldByName("N").asFloat());
  } catch (const zav::db::DbError&) {
    return 0;
  }
}

/// 1 when ZAV4.set of `folder` holds the value, read with the settings reader alone.
long inSetari(const fs::path& folder, const char* sectiune, const char* cheie, const std::string& valoare) {
  return zav::os::readIniString(folder / "ZAV4.set", sectiune, cheie, "") == valoare ? 1 : 0;
}

/// Where another computer keeps its copy of the data folder `date` (a save made by hand).
fs::path copiaAltuiCalculator(const fs::path& date) { return date.parent_path().parent_path() / "copie.za4"; }

/// What another computer saves, and how its save is found in a folder afterwards.
struct Salvare {
  const char* nume;
  std::function<void(ServiciiProgram&, const fs::path& date)> salveaza;
  std::function<long(const fs::path& folder)> gasita;  // 1 where the save is
};

std::vector<Salvare> salvari() {
  return {
      {"an act saved",
       [](ServiciiProgram& s, const fs::path& date) {
         zav::registry::SalveazaAct(s, date,
                                    {.tipAct = "F_CU_01", .numar = "777", .idDos = 1, .dataAct = {2024, 5, 6},
                                     .campuri = campuriAct()});
       },
       [](const fs::path& f) { return numarate(f, "SELECT COUNT(*) AS N FROM \"Acte.dbf\" WHERE NRACT='777'"); }},
      {"a dossier added",
       [](ServiciiProgram& s, const fs::path& date) {
         zav::registry::AdaugaDosar(s, date, dosarul("DE PE ALT CALCULATOR"));
       },
       [](const fs::path& f) {
         return numarate(f, "SELECT COUNT(*) AS N FROM \"Dosare.dbf\" WHERE NUMESOL='DE PE ALT CALCULATOR'");
       }},
      {"a dossier edited",
       [](ServiciiProgram& s, const fs::path& date) {
         zav::registry::DateDosar d = dosarul("SOLICITANT MODIFICAT");
         zav::registry::ModificaDosar(s, date, 1, d, {});
       },
       [](const fs::path& f) {
         return numarate(f, "SELECT COUNT(*) AS N FROM \"Dosare.dbf\" WHERE NUMESOL='SOLICITANT MODIFICAT'");
       }},
      {"a change-log line", [](ServiciiProgram& s, const fs::path&) { s.Jurnal("Linie de pe alt calculator"); },
       [](const fs::path& f) {
         return numarate(f, "SELECT COUNT(*) AS N FROM \"Log.dbf\" WHERE ACTIUNE='Linie de pe alt calculator'");
       }},
      {"the authority's data",
       [](ServiciiProgram& s, const fs::path&) {
         s.ScrieSetari({{false, "CONST", "UNITATE", "PRIMARIA DE PE ALT CALCULATOR"},
                        {false, "CONST", "LOCALIT", "MORENI"}});
       },
       [](const fs::path& f) { return inSetari(f, "CONST", "UNITATE", "PRIMARIA DE PE ALT CALCULATOR"); }},
      {"a new administrator password",
       [](ServiciiProgram& s, const fs::path&) { s.ScrieSetare("INIT", "WIN", "PAROLA NOUA"); },
       [](const fs::path& f) { return inSetari(f, "INIT", "WIN", "PAROLA NOUA"); }},
      {"a copy of the data folder, which holds no whole data while the files are on the move",
       [](ServiciiProgram& s, const fs::path& date) {
         fs::remove(copiaAltuiCalculator(date));
         SalveazaDate(date, s.Foldere().TempDir, copiaAltuiCalculator(date));
       },
       [](const fs::path& f) { return fs::exists(copiaAltuiCalculator(f)) ? 1L : 0L; }},
  };
}

/// The snapshot without lock files, which stay in the data folder whatever happens.
Instantaneu faraBlocari(Instantaneu instantaneu) {
  std::erase_if(instantaneu, [](const auto& intrare) { return intrare.first.ends_with(".lock"); });
  return instantaneu;
}

class RestaurareIntreruptaCuScriitori : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  fs::path prog = dir / "prog";
  fs::path date = prog / "Data";
  fs::path original = dir / "original";
  fs::path arhiva = dir / "salvare.za4";
  Instantaneu vechi, nou;

  void SetUp() override {
    dateDeProgram(original, "VECHI");
    vechi = faraBlocari(instantaneu(original / "Data"));
    dateDeProgram(dir / "sursa", "NOU");
    SalveazaDate(dir / "sursa" / "Data", dir / "Temp", arhiva);
    const fs::path asteptat = dir / "asteptat";
    fs::create_directories(asteptat);
    DespacheteazaArhiva(arhiva, asteptat);
    nou = faraBlocari(instantaneu(asteptat));
  }

  void TearDown() override { SeteazaPunctRestaurare({}); }

  void puneDateleVechi() {
    fs::remove_all(prog);
    fs::create_directories(prog);
    fs::copy(original / "Data", date, fs::copy_options::recursive);
  }

  /// The points of a whole restore, in order.
  std::vector<std::string> punctele() {
    puneDateleVechi();
    std::vector<std::string> puncte;
    SeteazaPunctRestaurare([&](std::string_view punct) { puncte.emplace_back(punct); });
    RestaureazaDate(arhiva, date, prog);
    SeteazaPunctRestaurare({});
    return puncte;
  }

  /// Another computer's program saves in a process of its own; the refusal's message, or nothing
  /// when it saved.
  std::optional<std::string> salveazaPeAltCalculator(const Salvare& salvare) {
    return zav::test::failureInAnotherProcess([&] {
      zav::registry::UitaBazaPregatita();  // a program of its own
      ServiciiProgram servicii(foldere(dir / "alt-calculator", date));
      servicii.SeteazaAvertizor([](const std::string&) {});
      salvare.salveaza(servicii, date);
    });
  }
};

TEST_F(RestaurareIntreruptaCuScriitori, ASaveWhileARestoreLiesCutShortIsRefusedOrInTheDataAfterTheStart) {
  const std::vector<std::string> puncte = punctele();
  auto pozitia = [&](std::string_view nume) {
    for (std::size_t i = 0; i < puncte.size(); ++i) {
      if (puncte[i] == nume) return i + 1;
    }
    ADD_FAILURE() << "no point " << nume;
    return std::size_t{0};
  };
  const std::size_t primul = pozitia("mutare_vechi"), laLoc = pozitia("pastrare_vechi");
  ASSERT_GT(laLoc - primul, 12u) << "each table moves out and in";
  for (std::size_t k = primul; k <= laLoc; ++k) {
    for (const Salvare& salvare : salvari()) {
      SCOPED_TRACE("killed at point " + std::to_string(k) + " (" + puncte[k - 1] + "), then " + salvare.nume);
      puneDateleVechi();
      ASSERT_TRUE(zav::test::restaurareUcisaLa(static_cast<int>(k), arhiva, date, prog));
      const std::optional<std::string> refuz = salveazaPeAltCalculator(salvare);
      const bool peDrum = k < laLoc;  // the files are on the move
      EXPECT_EQ(refuz.has_value(), peDrum) << refuz.value_or("saved");
      if (refuz) {
        EXPECT_NE(refuz->find("a fost intrerupta"), std::string::npos) << *refuz;
        EXPECT_NE(refuz->find("Porniti programul din nou"), std::string::npos) << *refuz;
      }

      std::optional<std::string> mesaj;
      ASSERT_NO_THROW(mesaj = TerminaRestaurareIntrerupta(date, prog));
      ASSERT_TRUE(mesaj);
      EXPECT_NE(mesaj->find("a fost terminata acum"), std::string::npos) << *mesaj;
      EXPECT_EQ(zav::test::diferente(instantaneu(FolderDataBAK(prog)), vechi), "")
          << "the replaced data are whole in DataBAK";
      EXPECT_EQ(salvare.gasita(date), refuz ? 0 : 1) << "a save made is in the data folder";
      if (refuz) {
        EXPECT_EQ(zav::test::diferente(faraBlocari(instantaneu(date)), nou), "");
      }
    }
  }
}

}  // namespace
