// Deleting an act: only the dossier's last one, with its regime texts and its document; the
// dossier goes back to the stage it had before the act.

#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "EroareRegistru.h"
#include "RecalculareEtape.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

constexpr const char* kCrLf = "\r\n";

void adaugaNota(std::string& avertisment, const std::string& nota) {
  if (nota.empty()) return;
  if (!avertisment.empty()) avertisment += kCrLf;
  avertisment += nota;
}

/// The act to delete, read under the write lock: it must still be in the dossier and be its last.
struct ActDeSters {
  std::unique_ptr<db::Query> rand;
  std::string etapaAnterioara;  // the dossier's stage before the act
  std::array<double, 4> idRegimuri{};
};

ActDeSters citesteUltimulAct(TDBFOperatie& operatie, double idAct, double idDos) {
  ActDeSters act;
  act.rand = operatie.NouQuery("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:IDACT AND IDDOS=:IDDOS");
  act.rand->params().setFloat("IDACT", idAct);
  act.rand->params().setFloat("IDDOS", idDos);
  act.rand->open();
  if (act.rand->isEmpty()) throw EroareRegistru("Actul nu mai exista in acest dosar.");
  if (UltimulIdActDosarOp(operatie, idDos) != idAct) {
    throw EroareRegistru("Se poate sterge numai ultimul act al dosarului.");
  }
  act.etapaAnterioara = Taie(act.rand->fieldByName("ETAPAANT").asString());
  if (act.etapaAnterioara.empty()) act.etapaAnterioara = "Dosar nou";
  act.idRegimuri = depozit::IdRegimuri(*act.rand);
  return act;
}

/// Everything the delete writes, inside the caller's transaction.
void stergeActul(TDBFOperatie& operatie, const ActDeSters& act, double idAct, double idDos) {
  auto sterge = operatie.NouQuery("DELETE FROM \"Acte.dbf\" WHERE IDACT=:IDACT AND IDDOS=:IDDOS");
  sterge->params().setFloat("IDACT", idAct);
  sterge->params().setFloat("IDDOS", idDos);
  sterge->execSql();
  if (sterge->rowsAffected() != 1) throw EroareRegistru("Actul nu a putut fi sters.");
  depozit::StergeRegimuriNefolosite(operatie, act.idRegimuri);
  RecalculeazaEtapaDosar(operatie, act.etapaAnterioara, idDos);
}

}  // namespace

std::string StergeAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                      double idAct, double idDos) {
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, true);
  for (const char* tabel : {"Acte.dbf", "Dosare.dbf", "Regimuri.dbf"}) {
    operatie.BlocheazaTabel(tabel);
  }
  ActDeSters act = citesteUltimulAct(operatie, idAct, idDos);

  TStareStergereFisiere documentDeSters(
      [&servicii](const std::string& mesaj) { servicii.Avertizeaza(mesaj); });
  try {
    depozit::PregatesteStergereDocument(documentDeSters, dataDir, *act.rand);
    operatie.InTranzactie([&] { stergeActul(operatie, act, idAct, idDos); });
  } catch (...) {
    documentDeSters.Restaureaza();  // a file it cannot put back replaces the error
    throw;
  }

  std::string avertisment = documentDeSters.Confirma();
  adaugaNota(avertisment, servicii.JurnalDupaModificare("Act sters ID=" + depozit::TextId(idAct) +
                                                        " dosar=" + depozit::TextId(idDos)));
  return avertisment;
}

}  // namespace zav::registry
