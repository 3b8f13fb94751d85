// Storing a generated document with its act: the file is moved into place and its path written
// to the act row in one change under the write lock, the previous document kept aside until then.

#include <cerrno>
#include <system_error>

#include "CaleStocabila.h"
#include "CatalogColoane.h"
#include "DepozitActeIntern.h"
#include "EroareRegistru.h"
#include "FileOps.h"
#include "ListareAct.h"
#include "OsError.h"
#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

// The path is split over DOCX1 and DOCX2, so it may be at most twice one column's width.
constexpr std::size_t kLungimeCale = 2 * kLatimeTextLung;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). For example, "aș" is three
// bytes and counts as 2.
std::size_t caractere(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The act must still be in the dossier with the same code, or the document is not stored.
void verificaActul(TDBFOperatie& operatie, std::string_view tipAct, double idAct, double idDos) {
  auto query = operatie.NouQuery(
      "SELECT IDACT FROM \"Acte.dbf\" WHERE IDDOS=:DOS AND IDACT=:ACT AND TIPACT=:TIP");
  query->params().setFloat("DOS", idDos);
  query->params().setFloat("ACT", idAct);
  query->params().setText("TIP", std::string(tipAct));
  query->open();
  if (query->isEmpty()) throw EroareRegistru("Actul nu mai exista in dosarul selectat.");
}

void scrieCalea(TDBFOperatie& operatie, const fs::path& cale, double idAct, double idDos) {
  const auto parti = ImparteTextLung(cale.string());
  operatie.InTranzactie([&] {
    const auto& [prima, aDoua] = parti;
    auto query = operatie.NouQuery(
        "UPDATE \"Acte.dbf\" SET DOCX1=:D1,DOCX2=:D2 WHERE IDDOS=:DOS AND IDACT=:ACT");
    query->params().setText("D1", prima);
    query->params().setText("D2", aDoua);
    query->params().setFloat("DOS", idDos);
    query->params().setFloat("ACT", idAct);
    query->execSql();
    // Exactly one row must change. The throw leaves the transaction, and AsociazaDocx then undoes
    // the move.
    if (query->rowsAffected() != 1) {
      throw EroareRegistru("Documentul nu a putut fi asociat unui act unic.");
    }
  });
}

/// Moves the file, never over an existing one; throws OsError naming the target.
void muta(const fs::path& din, const fs::path& in) {
  if (!os::moveNoReplace(din, in)) {
    throw os::OsError("Documentul nu poate fi mutat in " + in.string() + ": " +
                      os::systemErrorText(errno));
  }
}

}  // namespace

void AsociazaDocx(ServiciiProgram& servicii, const fs::path& dataDir, const fs::path& temporar,
                  const fs::path& cale, std::string_view tipAct, double idAct, double idDos) {
  if (caractere(cale.string()) > kLungimeCale) {
    throw EroareRegistru("Calea documentului depaseste 508 caractere.");
  }
  VerificaCaleStocabila(cale.string(), "Documentul nu a fost salvat");
  fs::path copie;
  {
    // The operation and its lock on Acte.dbf last until the closing brace, which comes before the
    // journal is written.
    TDBFOperatie operatie(dataDir, true);
    operatie.BlocheazaTabel("Acte.dbf");
    verificaActul(operatie, tipAct, idAct, idDos);
    std::error_code eroare;
    // symlink_status also sees a broken link at the target, and the error_code keeps the check
    // from throwing.
    if (fs::exists(fs::symlink_status(cale, eroare))) {
      copie = cale.string() + ".anterior";
      // A copy left by an earlier failure is never overwritten.
      if (!os::moveNoReplace(cale, copie)) {
        throw EroareRegistru("Documentul nu poate fi refacut. Inchideti-l in Word si "
                             "reincercati:\r\n" + cale.string());
      }
    }
    // Set only after the move, so the cleanup removes the target only when it holds the new
    // document.
    bool mutat = false;
    try {
      muta(temporar, cale);
      mutat = true;
      scrieCalea(operatie, cale, idAct, idDos);
    } catch (...) {
      if (mutat) fs::remove(cale, eroare);
      // The earlier document is moved back. If that fails, the error names the copy that still
      // holds it.
      if (!copie.empty() && !os::moveNoReplace(copie, cale)) {
        throw EroareRegistru("Documentul anterior a ramas in copia de siguranta:\r\n" +
                             copie.string());
      }
      throw;
    }
  }
  // The document is stored: what follows can only be reported.
  std::string avertisment = servicii.JurnalDupaModificare(
      "DOCX asociat actului=" + depozit::TextId(idAct) + " dosar=" + depozit::TextId(idDos));
  if (!avertisment.empty()) servicii.Avertizeaza(avertisment);
  std::error_code eroare;
  // The copy is removed only now that the new document and its path are stored.
  if (!copie.empty() && !fs::remove(copie, eroare)) {
    servicii.Avertizeaza("Actul a fost listat. Copia anterioara nu a putut fi eliminata:\r\n" +
                         copie.string());
  }
}

}  // namespace zav::registry
