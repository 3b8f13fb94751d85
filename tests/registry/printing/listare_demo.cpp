// listare_demo FOLDER [--deschide]
// Makes a data folder FOLDER/Data with the registry's tables, a commune's settings and one
// dossier with a fully filled act of each printable code, then prints every act through the
// dossier list's entry point, as "Listeaza Act" does. The documents' paths are written out; with
// --deschide the desktop opens each document as well. A test program: it is not installed.

#include <iostream>

#include "ActeListareFixture.h"
#include "Launcher.h"
#include "ListareAct.h"
#include "ModeleListare.h"
#include "ReguliActe.h"
#include "RegimuriText.h"
#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;

class LauncherScris : public zav::os::ILauncher {
 public:
  explicit LauncherScris(bool deschide) : deschide_(deschide) {}
  void open(const QString& path, const QString& folder) override {
    std::cout << path.toStdString() << "\n";
    if (deschide_) zav::os::defaultLauncher().open(path, folder);
  }

 private:
  bool deschide_;
};

std::string tipDosarPentru(std::string_view cod) {
  for (const TipDosar& tip : TipuriDosar()) {
    if (std::find(tip.coduri.begin(), tip.coduri.end(), cod) != tip.coduri.end()) {
      return std::string(tip.nume);
    }
  }
  return "Construire";
}

int ruleaza(const fs::path& radacina, bool deschide) {
  FoldereRulare foldere;
  foldere.ProgDir = radacina / "prog";
  foldere.TempDir = foldere.ProgDir / "Temp";
  foldere.LocalDataDir = radacina / "Data";
  foldere.DataDir = foldere.LocalDataDir;
  foldere.WinDir = radacina / "config";
  foldere.TempSistem = radacina / "cache";
  foldere.LogUser = "demo - listare";
  foldere.creeaza();
  ServiciiProgram servicii(foldere);
  servicii.CreeazaTabele();
  for (const auto& [cheie, valoare] : test::autoritateComuna()) {
    servicii.ScrieSetare("CONST", cheie, valoare);
  }
  double id = test::citeste(foldere.DataDir, "SELECT MAX(IDACT) AS M FROM \"Acte.dbf\"")[0][0].asNumber();
  if (id == 0) {  // a new folder
    TDBFOperatie operatie(foldere.DataDir, true);
    ScrieRegim(operatie, test::kTextJuridic, 1);
  }
  LauncherScris launcher(deschide);
  for (std::string_view cod : CoduriListabile()) {
    ++id;
    test::scrieDosar(foldere.DataDir, id, tipDosarPentru(cod));
    test::scrieAct(foldere.DataDir, id, id, std::string(cod), test::actComplet(std::string(cod)));
    zav::db::Connection conexiune(foldere.DataDir);
    zav::db::Query act(conexiune);
    act.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    act.params().setFloat("ID", id);
    act.open();
    ListareActCurenta listare(servicii, foldere.DataDir, act, launcher);
    act.close();
    if (!listare.DocumentRedeschis()) listare.Listeaza();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::string_view(argv[2]) != "--deschide") || argc > 3) {
    std::cerr << "listare_demo FOLDER [--deschide]\n";
    return 2;
  }
  try {
    return ruleaza(argv[1], argc == 3);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
