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

void ModificaDosar(ServiciiProgram& servicii, const fs::path& dataDir, double idDos,
                   const DateDosar& dosar, const RandIncarcat& incarcat) {
  {
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("Dosare.dbf");
    auto stocat = operatie.NouQuery("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
    stocat->params().setFloat("IDDOS", idDos);
    stocat->open();
    if (stocat->isEmpty()) throw EroareRegistru(kDosarDisparut);
    // The stage is left out: the dialog only shows it, and the act store may have moved it on
    // since the dialog read it. What the update writes must still be what the dialog loaded.
    const Coloane coloane = coloaneDosar(dosar, false);
    std::vector<std::string> scrise;
    for (const auto& coloana : coloane) scrise.push_back(coloana.first);
    if (!incarcat.Gol()) {
      auto modificari = incarcat.Modificari(*stocat, scrise);
      if (!modificari.empty()) throw EroareRandModificat("dosarul", std::move(modificari));
    }
    // Checked again under the lock: another computer may have added an act since the dialog
    // opened.
    if (!EgalFaraCaz(stocat->fieldByName("TIPDOS").asString(), dosar.TIPDOS) &&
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
