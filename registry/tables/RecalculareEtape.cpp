/*
 * Reads a dossier's acts from Acte.dbf, computes its stage and deadline with CalculeazaEtapaDosar,
 * and writes them to Dosare.dbf. Both reading functions share one column list and a reader that
 * binds the fields once per query and turns each current row into an ActDosar.
 * RecalculeazaEtapaDosar reads the dossier type and acts itself before writing, while
 * ActualizeazaEtapaDosar takes them from the caller and skips the write when nothing changed.
 * Every write goes through scrieEtapa, which throws unless exactly one row was updated.
 */
#include "RecalculareEtape.h"

#include "EroareRegistru.h"
#include "EtapaDosar.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

// Used by both readers, so every field CititorActe binds is present; IDDOS is bound separately
// where it is needed.
constexpr const char* kColoaneActe =
    "IDACT, IDDOS, TIPACT, DATAACT, DATATRANS, NOTRESP, NOTFAZA, NOTFINAL, NOTRECEP, CTRLSTAD, "
    "CTRLTERM";

/// Reads ActDosar values from the rows of a query over kColoaneActe.
class CititorActe {
 public:
  // Fields are looked up by name once; act() then reads whichever row the query stands on, so the
  // reader is built after open() and serves every row as next() advances.
  explicit CititorActe(const db::Query& q)
      : idAct_(q.fieldByName("IDACT")),
        tip_(q.fieldByName("TIPACT")),
        data_(q.fieldByName("DATAACT")),
        trans_(q.fieldByName("DATATRANS")),
        notResp_(q.fieldByName("NOTRESP")),
        notFaza_(q.fieldByName("NOTFAZA")),
        notFinal_(q.fieldByName("NOTFINAL")),
        notRecep_(q.fieldByName("NOTRECEP")),
        ctrlStad_(q.fieldByName("CTRLSTAD")),
        ctrlTerm_(q.fieldByName("CTRLTERM")) {}

  ActDosar act() const {
    ActDosar a;
    a.IDACT = idAct_.asFloat();
    // Passed through Taie, the same way the dossier type is read in tipulDosarului.
    a.TIPACT = std::string(Taie(tip_.asString()));
    a.DATAACT = data_.asDate();
    a.DATATRANS = trans_.asDate();
    a.NOTRESP = notResp_.asDate();
    a.NOTFAZA = notFaza_.asString();
    a.NOTFINAL = notFinal_.asDate();
    a.NOTRECEP = notRecep_.asDate();
    a.CTRLSTAD = ctrlStad_.asString();
    a.CTRLTERM = ctrlTerm_.asDate();
    return a;
  }

 private:
  db::QueryField idAct_, tip_, data_, trans_, notResp_, notFaza_, notFinal_, notRecep_, ctrlStad_,
      ctrlTerm_;
};

std::string tipulDosarului(TDBFOperatie& operatie, double idDos) {
  auto query = operatie.NouQuery("SELECT TIPDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  query->params().setFloat("IDDOS", idDos);
  query->open();
  // A missing dossier yields an empty type instead of an error; the later UPDATE then changes no
  // row and scrieEtapa throws.
  return query->isEmpty() ? std::string() : std::string(Taie(query->fieldByName("TIPDOS").asString()));
}

void scrieEtapa(TDBFOperatie& operatie, const EtapaSiTermen& etapa, double idDos) {
  auto query = operatie.NouQuery(
      "UPDATE \"Dosare.dbf\" SET ETAPA=:ETAPA, TERMEN=:TERMEN WHERE IDDOS=:IDDOS");
  query->params().setText("ETAPA", etapa.ETAPA);
  query->params().setDate("TERMEN", etapa.TERMEN);
  query->params().setFloat("IDDOS", idDos);
  query->execSql();
  // Zero rows means the dossier is gone, and more than one means IDDOS is repeated; either way the
  // throw lets an enclosing InTranzactie roll back.
  if (query->rowsAffected() != 1) {
    throw EroareRegistru("Dosarul nu mai exista sau nu are numar unic.");
  }
}

}  // namespace

ActeDosar CitesteActeDosar(TDBFOperatie& operatie, double idDos) {
  auto query = operatie.NouQuery(std::string("SELECT ") + kColoaneActe +
                                 " FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT");
  query->params().setFloat("IDDOS", idDos);
  query->open();
  CititorActe cititor(*query);
  ActeDosar acte;
  // ORDER BY IDACT gives the acts in increasing id.
  for (; !query->eof(); query->next()) acte.push_back(cititor.act());
  return acte;
}

std::map<double, ActeDosar> CitesteActeleDosarelor(TDBFOperatie& operatie) {
  auto query = operatie.NouQuery(std::string("SELECT ") + kColoaneActe +
                                 " FROM \"Acte.dbf\" ORDER BY IDDOS, IDACT");
  query->open();
  CititorActe cititor(*query);
  auto idDos = query->fieldByName("IDDOS");
  std::map<double, ActeDosar> dosare;
  // operator[] creates a dossier's vector on its first act; with rows sorted by IDDOS, IDACT each
  // vector is in increasing IDACT, and a dossier without acts has no entry.
  for (; !query->eof(); query->next()) dosare[idDos.asFloat()].push_back(cititor.act());
  return dosare;
}

void RecalculeazaEtapaDosar(TDBFOperatie& operatie, std::string_view etapaCurenta,
                            double idDos) {
  std::string tip = tipulDosarului(operatie, idDos);
  scrieEtapa(operatie, CalculeazaEtapaDosar(tip, etapaCurenta, CitesteActeDosar(operatie, idDos)),
             idDos);
}

bool ActualizeazaEtapaDosar(TDBFOperatie& operatie, std::string_view tipDos,
                            std::string_view etapaCurenta, db::Date termenCurent, double idDos,
                            const ActeDosar& acte) {
  // When the computed stage equals the trimmed current one and the deadline is unchanged, nothing
  // is written; e.g. a stored "X" with the same TERMEN returns false without touching the table.
  EtapaSiTermen etapa = CalculeazaEtapaDosar(tipDos, etapaCurenta, acte);
  // CHAR columns keep at most their width and no trailing blanks.
  if (etapa.ETAPA == Taie(etapaCurenta) && etapa.TERMEN == termenCurent) return false;
  scrieEtapa(operatie, etapa, idDos);
  return true;
}

}  // namespace zav::registry
