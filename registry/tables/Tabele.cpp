// Creation of the tables (the start-up bootstrap) and the preparation of DosLink.dbf.

#include "Tabele.h"

#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "Query.h"
#include "SystemReason.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

/// CREATE TABLE with the full quoted path, when the table's file is missing.
void creeazaDacaLipseste(db::Connection& conexiune, std::string_view fisier,
                         const TabelRegistru& tabel) {
  // An existing file is left untouched; its columns are not compared with the catalog.
  if (conexiune.tableExists(fisier)) return;
  db::Query query(conexiune);
  query.setSql("CREATE TABLE \"" + (conexiune.folder() / fisier).string() + "\" (" +
               DefinitiiSql(tabel.coloane, ", ") + ")");
  query.execSql();
}

}  // namespace

void ServiciiProgram::CreeazaTabele() {
  db::Connection conexiune(foldere_.DataDir);
  // Each table is created only when its file is missing, and then the database is prepared.
  creeazaDacaLipseste(conexiune, "LOG.DBF", TabelLog());
  creeazaDacaLipseste(conexiune, "Dosare.DBF", TabelDosare());
  creeazaDacaLipseste(conexiune, "DosLink.dbf", TabelDosLink());
  PregatesteBazaDateCurenta();
}

void ServiciiProgram::PregatesteBazaDateCurenta() { PregatesteBazaDate(*this, foldere_.DataDir); }

void CreeazaActe(TDBFOperatie& operatie) {
  // Unlike creeazaDacaLipseste, this does not check first whether the file exists.
  operatie.Executa("CREATE TABLE \"Acte.dbf\" (" + DefinitiiSql(TabelActe().coloane, ",") + ")");
}

fs::path CopieInainteDeActualizare(const fs::path& tabel, const MomentLocal& moment) {
  fs::path copie = tabel;
  // E.g. "Acte.dbf" gets the copy "Acte.dbf.inainte_actualizare_<mark>.bak", named after the
  // moment's file mark.
  copie += ".inainte_actualizare_" + moment.marcaFisier() + ".bak";
  std::error_code ec;
  // copy_options::none refuses to overwrite an existing file.
  if (!fs::copy_file(tabel, copie, fs::copy_options::none, ec) || ec) {
    throw EroareRegistru(copie.string() + ": " + db::systemReason(ec));
  }
  return copie;
}

void PregatesteDosLink(const fs::path& dataDir) {
  TDBFOperatie operatie(dataDir, true);
  auto& conexiune = operatie.Database();
  if (!conexiune.tableExists("DosLink.dbf")) {
    operatie.Executa("CREATE TABLE \"DosLink.dbf\" (" + DefinitiiSql(TabelDosLink().coloane, ",") +
                     ")");
  }
  // A table without the IDLINK column gets it before any numbering.
  if (conexiune.readTable("DosLink.dbf")->fieldIndex("IDLINK") < 0) {
    operatie.Executa("ALTER TABLE \"DosLink.dbf\" ADD IDLINK DECIMAL(10,0)");
  }
  // The table lock comes after the schema changes and before the maximum is read.
  operatie.BlocheazaTabel("DosLink.dbf");
  double urmator = 0;
  {
    auto maxim = operatie.NouQuery("SELECT MAX(IDLINK) AS MAXID FROM \"DosLink.dbf\"");
    maxim->open();
    // Scoped so that this query is released before the live query opens.
    urmator = maxim->fieldByName("MAXID").asFloat() + 1;
  }
  auto legaturi = operatie.NouQuery("SELECT * FROM \"DosLink.dbf\"");
  legaturi->setRequestLive(true);
  legaturi->open();
  auto idLink = legaturi->fieldByName("IDLINK");
  try {
    operatie.InTranzactie([&] {
      for (; !legaturi->eof(); legaturi->next()) {
        // Only rows with a null or non-positive IDLINK get a number; e.g. with a maximum of 5, two
        // such rows get 6 and 7.
        if (!idLink.isNull() && idLink.asFloat() > 0) continue;
        legaturi->edit();
        idLink.setValue(urmator++);
        legaturi->post();
      }
    });
  } catch (...) {
    // A pending edit is cancelled before the error passes on.
    if (legaturi->state() == db::DatasetState::Edit) legaturi->cancel();
    throw;
  }
}

}  // namespace zav::registry
