// PregatesteBazaDate: creating the missing tables of a data folder and upgrading tables written
// by earlier versions (new columns, legacy regime texts, the stage before each act, stages and
// deadlines of the dossier types that gained them).

#include <optional>
#include <set>

#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "RecalculareEtape.h"
#include "RegimuriText.h"
#include "ReguliActe.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

/// The folder prepared last in this run.
std::optional<fs::path> bazaPregatita;
/// The tables copied to a ".bak" file in this run: each is copied before its first change only.
std::set<fs::path> tabeleCopiate;

fs::path normalizeaza(const fs::path& folder) {
  fs::path cale = fs::absolute(folder).lexically_normal();
  if (!cale.has_filename() && cale.has_parent_path() && cale != cale.root_path()) {
    cale = cale.parent_path();
  }
  return cale;
}

bool tabeleleExista(const fs::path& folder) {
  db::Connection conexiune(folder);
  for (auto fisier : {"Acte.dbf", "NrActe.dbf", "Regimuri.dbf", "Dosare.dbf"}) {
    if (!conexiune.tableExists(fisier)) return false;
  }
  return true;
}

/// Makes the ".bak" copy of a table before its first change in this run.
void copiazaOData(TDBFOperatie& operatie, std::string_view fisier, const MomentLocal& moment) {
  fs::path tabel = operatie.Database().resolveTable(fisier);
  if (tabeleCopiate.count(tabel)) return;
  CopieInainteDeActualizare(tabel, moment);
  tabeleCopiate.insert(tabel);
}

bool areColoana(TDBFOperatie& operatie, std::string_view fisier, std::string_view coloana) {
  return operatie.Database().readTable(fisier)->fieldIndex(coloana) >= 0;
}

/// Adds to Acte.dbf the columns that earlier versions lacked, in their fixed order.
void adaugaColoaneActe(ServiciiProgram& servicii, TDBFOperatie& operatie) {
  auto tabel = operatie.Database().readTable("Acte.dbf");
  for (auto nume : ColoaneActeDeAdaugat()) {
    if (tabel->fieldIndex(nume) >= 0) continue;
    const Coloana& coloana = *CautaColoana(TabelActe(), nume);
    copiazaOData(operatie, "Acte.dbf", servicii.Acum());
    operatie.Executa("ALTER TABLE \"Acte.dbf\" ADD " + std::string(nume) + " " + TipSql(coloana));
    if (nume == "OBSERVATII") {
      servicii.Avertizeaza(servicii.JurnalDupaModificare(
          "Structura Acte.dbf: adaugat campul OBSERVATII CHAR(160)"));
    }
  }
}

/// Adds TERMEN to an older Dosare.dbf; returns whether it did.
bool adaugaTermenDosare(ServiciiProgram& servicii, TDBFOperatie& operatie) {
  if (!operatie.Database().tableExists("Dosare.dbf")) return false;
  if (areColoana(operatie, "Dosare.dbf", "TERMEN")) return false;
  copiazaOData(operatie, "Dosare.dbf", servicii.Acum());
  operatie.Executa("ALTER TABLE \"Dosare.dbf\" ADD TERMEN DATE");
  return true;
}

/// The columns the migration reads: identity, stage before the act, the regime ids and any
/// legacy regime text columns the table still has.
std::string coloaneMigrare(TDBFOperatie& operatie, bool areRegimuriVechi) {
  std::string coloane = "IDACT, IDDOS, TIPACT, ETAPAANT";
  for (auto regim : NumeRegimuri()) coloane += ", " + CampIdRegim(regim);
  if (!areRegimuriVechi) return coloane;
  auto tabel = operatie.Database().readTable("Acte.dbf");
  for (auto regim : NumeRegimuri()) {
    for (int numar = 1; numar <= kColoaneVechiPeRegim; ++numar) {
      std::string nume = ColoanaVecheRegim(regim, numar);
      if (tabel->fieldIndex(nume) >= 0) coloane += ", " + nume;
    }
  }
  return coloane;
}

/// Moves the legacy text of each regime of the current act row into Regimuri.dbf.
void migreazaRegimuriVechi(TDBFOperatie& operatie, db::Query& acte, double& urmatorulId) {
  for (auto regim : NumeRegimuri()) {
    auto idRegim = acte.fieldByName(CampIdRegim(regim));
    if (idRegim.asFloat() > 0) continue;
    std::string text = TextRegimVechi(acte, regim);
    if (text.empty()) continue;
    ScrieRegim(operatie, text, urmatorulId);
    if (CitesteRegim(operatie, urmatorulId) != text) {
      throw EroareRegistru("Verificarea conversiei regimului a esuat.");
    }
    acte.edit();
    idRegim.setValue(urmatorulId);
    for (int numar = 1; numar <= kColoaneVechiPeRegim; ++numar) {
      int index = acte.fieldIndex(ColoanaVecheRegim(regim, numar));
      if (index >= 0) acte.field(index).setValue(db::Value::null());
    }
    acte.post();
    urmatorulId += 1;
  }
}

/// Fills the stage before each act where it is empty and migrates legacy regime texts.
void MigreazaActe(TDBFOperatie& operatie) {
  bool areRegimuriVechi = areColoana(operatie, "Acte.dbf", "JURIDIC1");
  auto acte = operatie.NouQuery("SELECT " + coloaneMigrare(operatie, areRegimuriVechi) +
                                " FROM \"Acte.dbf\" ORDER BY IDDOS,IDACT");
  acte->setRequestLive(true);
  acte->open();
  double urmatorulId = UrmatorulIdRegim(operatie);
  auto idDos = acte->fieldByName("IDDOS");
  auto tipAct = acte->fieldByName("TIPACT");
  auto etapaAnt = acte->fieldByName("ETAPAANT");
  std::optional<double> dosarCurent;
  std::string etapa;
  for (; !acte->eof(); acte->next()) {
    if (!dosarCurent || *dosarCurent != idDos.asFloat()) {
      dosarCurent = idDos.asFloat();
      etapa = "Dosar nou";
    }
    if (Taie(etapaAnt.asString()).empty()) {
      acte->edit();
      etapaAnt.setValue(etapa);
      acte->post();
    }
    etapa = EtapaDupaAct(Taie(tipAct.asString()), etapa);
    if (areRegimuriVechi) migreazaRegimuriVechi(operatie, *acte, urmatorulId);
  }
}

/// Recomputes the stage and deadline of every dossier of the types.
void reimprospateazaEtape(TDBFOperatie& operatie, std::initializer_list<std::string_view> tipuri) {
  std::optional<std::map<double, ActeDosar>> acte;
  static const ActeDosar faraActe;
  for (auto tip : tipuri) {
    auto dosare =
        operatie.NouQuery("SELECT IDDOS, ETAPA, TERMEN FROM \"Dosare.dbf\" WHERE TIPDOS=:TIP");
    dosare->params().setText("TIP", std::string(tip));
    dosare->open();
    if (dosare->isEmpty()) continue;
    if (!acte) acte = CitesteActeleDosarelor(operatie);
    auto idDos = dosare->fieldByName("IDDOS");
    auto etapa = dosare->fieldByName("ETAPA");
    auto termen = dosare->fieldByName("TERMEN");
    for (; !dosare->eof(); dosare->next()) {
      auto gasit = acte->find(idDos.asFloat());
      ActualizeazaEtapaDosar(operatie, tip, etapa.asString(), termen.asDate(), idDos.asFloat(),
                             gasit == acte->end() ? faraActe : gasit->second);
    }
  }
}

}  // namespace

void UitaBazaPregatita() { bazaPregatita.reset(); }

void PregatesteBazaDate(ServiciiProgram& servicii, const fs::path& dataDir) {
  fs::path folder = normalizeaza(dataDir);
  if (bazaPregatita == folder && tabeleleExista(folder)) return;
  bazaPregatita.reset();

  TDBFOperatie operatie(folder, true);
  CreeazaRegimuri(folder);
  if (!operatie.Database().tableExists("Acte.dbf")) CreeazaActe(operatie);
  if (!operatie.Database().tableExists("NrActe.dbf")) {
    operatie.Executa("CREATE TABLE \"NrActe.dbf\" (" + DefinitiiSql(TabelNrActe().coloane, ", ") +
                     ")");
  }
  adaugaColoaneActe(servicii, operatie);
  bool termenAdaugat = adaugaTermenDosare(servicii, operatie);

  operatie.BlocheazaTabel("Acte.dbf");
  operatie.BlocheazaTabel("Regimuri.dbf");
  operatie.BlocheazaTabel("Dosare.dbf");
  operatie.InTranzactie([&] {
    MigreazaActe(operatie);
    if (termenAdaugat) reimprospateazaEtape(operatie, {"Informare", "Operatiuni cadastrale"});
    reimprospateazaEtape(operatie, {"Aviz de amplasare", "Avizul primarului",
                                    "Control si contraventii", "Lucrari prin notificare"});
  });
  bazaPregatita = folder;
}

}  // namespace zav::registry
