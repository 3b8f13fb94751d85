/*
 * Adds and removes the file paths linked to a dossier in DosLink.dbf. A path to add is normalized
 * and checked before any table is opened, then inserted under locks on DosLink.dbf and Dosare.dbf.
 * Paths are compared by a case-folded key, both to refuse a duplicate and to choose rows to
 * delete. Each change that writes is logged through ServiciiProgram after the table operation's
 * scope has ended.
 */
#include "LegaturiDosar.h"

#include <QString>
#include <vector>

#include "CaleStocabila.h"
#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "TextRegistru.h"
#include "TDBFOperatie.h"
#include "Tabele.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

std::string textId(double id) {
  return std::to_string(static_cast<long long>(id));
}

/// The path as it will be stored, after the checks that must pass before anything is written.
std::string caleDeAtasat(const std::string& data) {
  // A relative path is resolved against the process's current directory and cleared of "." and
  // ".." parts. An empty path stays empty and is then refused as a missing file.
  std::string cale = data.empty() ? data : fs::absolute(fs::path(data)).lexically_normal().string();
  if (Caractere(cale) > kLungimeMaximaCaleLink) {
    throw EroareRegistru("Calea depaseste 508 caractere. Linkul nu a fost salvat.");
  }
  VerificaCaleStocabila(cale, "Linkul nu a fost salvat");
  std::error_code ec;
  // With an error code, this check does not throw. A path that cannot be examined, a directory and
  // a missing file all end in "Fisierul nu exista".
  if (cale.empty() || !fs::is_regular_file(cale, ec)) {
    throw EroareRegistru("Fisierul nu exista: " + cale);
  }
  return cale;
}

bool dosarulExista(TDBFOperatie& operatie, double idDosar) {
  auto dosar = operatie.NouQuery("SELECT IDDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  dosar->params().setFloat("IDDOS", idDosar);
  dosar->open();
  return !dosar->isEmpty();
}

bool dosarulLeaga(TDBFOperatie& operatie, double idDosar, const std::string& cheie) {
  auto legaturi = operatie.NouQuery("SELECT * FROM \"DosLink.dbf\" WHERE IDDOS=:IDDOS");
  legaturi->params().setFloat("IDDOS", idDosar);
  for (legaturi->open(); !legaturi->eof(); legaturi->next()) {
    if (CheieCaleLink(CaleLink(*legaturi)) == cheie) return true;
  }
  return false;
}

}  // namespace

std::string CaleLink(const db::Query& link) {
  return UnesteTextLung(link.fieldByName("CALE").asString(), link.fieldByName("CALE2").asString());
}

std::string CheieCaleLink(std::string_view cale) {
  // Qt's case folding covers Unicode letters, so "C:\Scan.PDF" and "c:\scan.pdf" give the same
  // key.
  return QString::fromUtf8(cale.data(), static_cast<qsizetype>(cale.size()))
      .toCaseFolded()
      .toStdString();
}

bool AdaugaLink(ServiciiProgram& servicii, const fs::path& dataDir, const std::string& data,
                double idDosar) {
  std::string cale = caleDeAtasat(data);
  PregatesteDosLink(dataDir);
  {
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("DosLink.dbf");
    operatie.BlocheazaTabel("Dosare.dbf");
    if (!dosarulExista(operatie, idDosar)) throw EroareRegistru("Dosarul nu mai exista.");
    // Returning here leaves the scope before the insert and skips the log, so a duplicate writes
    // nothing.
    if (dosarulLeaga(operatie, idDosar, CheieCaleLink(cale))) return false;
    double idLink = 0;
    {
      auto maxim = operatie.NouQuery("SELECT MAX(IDLINK) AS MAXID FROM \"DosLink.dbf\"");
      maxim->open();
      // The new id is one past the table's greatest: with links 1, 2 and 7 stored, the next one is
      // 8.
      idLink = maxim->fieldByName("MAXID").asFloat() + 1;
    }
    // ImparteTextLung gives the two parts that CaleLink later joins back from CALE and CALE2.
    auto [prima, aDoua] = ImparteTextLung(cale);
    auto insert = operatie.NouQuery(
        "INSERT INTO \"DosLink.dbf\" (IDLINK,IDDOS,CALE,CALE2) VALUES "
        "(:IDLINK,:IDDOS,:CALE,:CALE2)");
    insert->params().setFloat("IDLINK", idLink);
    insert->params().setFloat("IDDOS", idDosar);
    insert->params().setText("CALE", prima);
    insert->params().setText("CALE2", aDoua);
    insert->execSql();
  }
  servicii.Avertizeaza(servicii.JurnalDupaModificare("Fisier atasat dosar=" + textId(idDosar)));
  return true;
}

void StergeLink(ServiciiProgram& servicii, const fs::path& dataDir, const std::string& cale,
                double idDosar) {
  PregatesteDosLink(dataDir);
  std::vector<double> deSters;
  {
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("DosLink.dbf");
    // The given path is neither made absolute nor normalized, so it matches only stored links with
    // the same text, letter case aside.
    const std::string cheie = CheieCaleLink(cale);
    {
      auto legaturi = operatie.NouQuery("SELECT * FROM \"DosLink.dbf\" WHERE IDDOS=:IDDOS");
      legaturi->params().setFloat("IDDOS", idDosar);
      for (legaturi->open(); !legaturi->eof(); legaturi->next()) {
        if (CheieCaleLink(CaleLink(*legaturi)) == cheie) {
          deSters.push_back(legaturi->fieldByName("IDLINK").asFloat());
        }
      }
    }
    // When nothing matched, no transaction is opened and nothing is logged.
    if (deSters.empty()) return;
    // The ids are gathered first and deleted after the scanning query's scope ends. Each delete
    // also names IDDOS, so it touches only this dossier's rows.
    operatie.InTranzactie([&] {
      auto sterge =
          operatie.NouQuery("DELETE FROM \"DosLink.dbf\" WHERE IDLINK=:IDLINK AND IDDOS=:IDDOS");
      sterge->params().setFloat("IDDOS", idDosar);
      for (double idLink : deSters) {
        sterge->params().setFloat("IDLINK", idLink);
        sterge->execSql();
      }
    });
  }
  servicii.Avertizeaza(servicii.JurnalDupaModificare("Link sters dosar=" + textId(idDosar)));
}

}  // namespace zav::registry
