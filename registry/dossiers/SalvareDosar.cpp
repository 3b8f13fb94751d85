#include "SalvareDosar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "EroareRegistru.h"
#include "TDBFOperatie.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace fs = std::filesystem;

const char* const kTipDosarBlocat =
    "Tipul dosarului nu poate fi schimbat deoarece dosarul are deja acte.";

namespace {

constexpr const char* kNuExactUnDosar = "Operatia nu a modificat exact un dosar. Reincarcati lista.";
constexpr const char* kDosarDisparut = "Dosarul selectat nu mai exista.";

using Coloane = std::vector<std::pair<std::string, db::Value>>;

db::Value data(const db::Date& d) { return d.isValid() ? db::Value(d) : db::Value::null(); }
db::Value bifa(bool bifat) { return bifat ? db::Value(std::string("X")) : db::Value::null(); }

/// The columns the dialog writes, in the order of the row; the stage only when asked for.
Coloane coloaneDosar(const DateDosar& dosar, bool cuEtapa) {
  Coloane coloane{{"DATADOS", data(dosar.DATADOS)}, {"TIPDOS", dosar.TIPDOS}};
  if (cuEtapa) coloane.emplace_back("ETAPA", dosar.ETAPA);
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    coloane.emplace_back(std::string(camp.coloana), dosar.*camp.camp);
    if (camp.coloana == "CIPolSol") coloane.emplace_back("CIDataSol", data(dosar.CIDataSol));
  }
  // One representation at most, the owner first.
  coloane.emplace_back("TitRepSol", bifa(dosar.TitRepSol));
  coloane.emplace_back("ImpRepSol", bifa(dosar.ImpRepSol && !dosar.TitRepSol));
  return coloane;
}

/// The columns an edit writes: those whose entry the clerk changed since the dialog loaded the
/// dossier (both representation boxes when either changed); every column when nothing was loaded.
Coloane coloaneDeScris(const DateDosar& dosar, const DosarIncarcat& incarcat) {
  Coloane coloane = coloaneDosar(dosar, false);
  if (incarcat.rand.Gol()) return coloane;
  const Coloane afisate = coloaneDosar(incarcat.afisat, false);
  const bool reprezentare =
      dosar.TitRepSol != incarcat.afisat.TitRepSol || dosar.ImpRepSol != incarcat.afisat.ImpRepSol;
  Coloane schimbate;
  for (std::size_t i = 0; i < coloane.size(); ++i) {
    const bool deReprezentare = coloane[i].first == "TitRepSol" || coloane[i].first == "ImpRepSol";
    if (deReprezentare ? reprezentare : !(coloane[i].second == afisate[i].second)) {
      schimbate.push_back(std::move(coloane[i]));
    }
  }
  return schimbate;
}

/// Throws "Dosarul selectat nu mai exista." when the dossier is gone.
void verificaCaExista(const fs::path& dataDir, double idDos) {
  db::Connection conexiune(dataDir);
  db::Query dosar(conexiune);
  dosar.setSql("SELECT IDDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  dosar.params().setFloat("IDDOS", idDos);
  dosar.open();
  if (dosar.isEmpty()) throw EroareRegistru(kDosarDisparut);
}

void seteazaParametri(db::Query& query, const Coloane& coloane) {
  for (const auto& [coloana, valoare] : coloane) query.params().set(coloana, valoare);
}

std::string textId(double id) { return std::to_string(static_cast<long long>(id)); }

double maximIdDos(TDBFOperatie& operatie) {
  auto maxim = operatie.NouQuery("SELECT MAX(IDDOS) AS MAXID FROM \"Dosare.dbf\"");
  maxim->open();
  return maxim->fieldByName("MAXID").asFloat();
}

/// Runs the statement in a transaction of the operation; it must change exactly one dossier.
void scrieUnDosar(TDBFOperatie& operatie, db::Query& scriere) {
  operatie.InTranzactie([&] {
    scriere.execSql();
    if (scriere.rowsAffected() != 1) throw EroareRegistru(kNuExactUnDosar);
  });
}

/// The dossier counter moves past the committed id. The dossier is saved by then: a counter
/// that cannot be written is a warning (the next id still comes after the table's greatest).
void avanseazaContorul(ServiciiProgram& servicii, double id) {
  try {
    servicii.SeteazaID("IDDOS", static_cast<std::int64_t>(id) + 1);
  } catch (const std::exception& e) {
    servicii.Avertizeaza(std::string("Contorul dosarelor nu a putut fi actualizat: ") + e.what());
  }
}

void scrieJurnal(ServiciiProgram& servicii, const char* actiune, double id, const DateDosar& dosar) {
  servicii.Avertizeaza(servicii.JurnalDupaModificare(std::string(actiune) + " ID=" + textId(id) +
                                                     " tip=" + std::string(Taie(dosar.TIPDOS))));
}

}  // namespace

double AdaugaDosar(ServiciiProgram& servicii, const fs::path& dataDir, const DateDosar& dosar) {
  double id = 0;
  {
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("Dosare.dbf");
    // Every dossier id is given under the write lock: the counter is only read here and moves on
    // after the commit, so a save that fails leaves it where it was.
    id = std::max(static_cast<double>(servicii.IDCurentNum("IDDOS")), maximIdDos(operatie) + 1);

    const Coloane coloane = coloaneDosar(dosar, true);
    std::string nume = "IDDOS", parametri = ":IDDOS";
    for (const auto& [coloana, valoare] : coloane) {
      nume += ", " + coloana;
      parametri += ", :" + coloana;
    }
    auto insert = operatie.NouQuery("INSERT INTO \"Dosare.dbf\" (" + nume + ") VALUES (" +
                                    parametri + ")");
    insert->params().setFloat("IDDOS", id);
    seteazaParametri(*insert, coloane);
    scrieUnDosar(operatie, *insert);
    avanseazaContorul(servicii, id);
  }
  scrieJurnal(servicii, "Dosar adaugat", id, dosar);
  return id;
}

bool ModificaDosar(ServiciiProgram& servicii, const fs::path& dataDir, double idDos,
                   const DateDosar& dosar, const DosarIncarcat& incarcat) {
  // The stage is left out: the dialog only shows it, and the act store may have moved it on
  // since the dialog read it.
  const Coloane coloane = coloaneDeScris(dosar, incarcat);
  if (coloane.empty()) {
    verificaCaExista(dataDir, idDos);
    return false;
  }
  {
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("Dosare.dbf");
    auto stocat = operatie.NouQuery("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
    stocat->params().setFloat("IDDOS", idDos);
    stocat->open();
    if (stocat->isEmpty()) throw EroareRegistru(kDosarDisparut);
    // What the update writes must still be what the dialog loaded.
    if (!incarcat.rand.Gol()) {
      std::vector<std::string> scrise;
      for (const auto& coloana : coloane) scrise.push_back(coloana.first);
      auto modificari = incarcat.rand.Modificari(*stocat, scrise);
      if (!modificari.empty()) throw EroareRandModificat("dosarul", std::move(modificari));
    }
    // Checked again under the lock: another computer may have added an act since the dialog
    // opened.
    const bool tipScris = std::any_of(coloane.begin(), coloane.end(), [](const auto& coloana) {
      return coloana.first == "TIPDOS";
    });
    if (tipScris && !EgalFaraCaz(stocat->fieldByName("TIPDOS").asString(), dosar.TIPDOS) &&
        DosarulAreActe(dataDir, idDos)) {
      throw EroareRegistru(kTipDosarBlocat);
    }
    std::string atribuiri;
    for (const auto& [coloana, valoare] : coloane) {
      atribuiri += (atribuiri.empty() ? "" : ", ") + coloana + " = :" + coloana;
    }
    auto update = operatie.NouQuery("UPDATE \"Dosare.dbf\" SET " + atribuiri +
                                    " WHERE IDDOS = :IDDOS");
    update->params().setFloat("IDDOS", idDos);
    seteazaParametri(*update, coloane);
    scrieUnDosar(operatie, *update);
  }
  scrieJurnal(servicii, "Dosar modificat", idDos, dosar);
  return true;
}

bool DosarulAreActe(const fs::path& dataDir, double idDos) {
  db::Connection conexiune(dataDir);
  if (!conexiune.tableExists("Acte.dbf")) return false;
  db::Query acte(conexiune);
  acte.setSql("SELECT IDACT FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS");
  acte.params().setFloat("IDDOS", idDos);
  acte.open();
  return !acte.isEmpty();
}

}  // namespace zav::registry
