// The change log services of ServiciiProgram: one Log.dbf row per change.

#include "CatalogColoane.h"
#include "Connection.h"
#include "EroareRegistru.h"
#include "FolderMoveMark.h"
#include "TextRegistru.h"
#include "Query.h"
#include "ServiciiProgram.h"

namespace zav::registry {

namespace {

// These match the ACTIUNE CHAR(120) and UTILIZATOR CHAR(16) columns of Log.dbf. kRanduriPastrate
// is compared with a double record count below.
constexpr std::size_t kLungimeActiune = 120;
constexpr std::size_t kLungimeUtilizator = 16;
constexpr double kRanduriPastrate = 1000;

/// The first `numar` characters of a UTF-8 text.
std::string primeleCaractere(std::string_view text, std::size_t numar) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Returns at the start byte of character numar+1, so the first numar characters are kept
    // whole; a shorter text is returned entire.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == numar) {
      return std::string(text.substr(0, i));
    }
  }
  return std::string(text);
}

std::string tabelLog(const std::filesystem::path& dataDir) {
  return "\"" + (dataDir / TabelLog().fisier).string() + "\"";
}

}  // namespace

void ServiciiProgram::Jurnal(std::string_view text) {
  // Counted in characters, not bytes, so 120 letters with diacritics still pass. A longer message
  // is refused, whereas the user name is cut at 663.
  if (Caractere(text) > kLungimeActiune) {
    throw EroareRegistru("Mesajul pentru jurnal depaseste limita de 120 caractere.");
  }
  // Refused before the counter moves: a restore cut short may have moved the settings file aside,
  // and advancing it would make a new one in its place.
  db::refuseWhileFilesMove(foldere_.DataDir);
  MomentLocal acum = Acum();
  double id = static_cast<double>(UrmatorulIDNum("IDLOG"));
  db::Connection conexiune(foldere_.DataDir);
  db::Query query(conexiune);
  query.setSqlLines({"INSERT INTO " + tabelLog(foldere_.DataDir),
                     "(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)",
                     "VALUES (:IDLOG, :DATAL, :ORA, :ACTIUNE, :UTILIZATOR)"});
  query.params().setFloat("IDLOG", id);
  query.params().setDate("DATAL", acum.data);
  query.params().setText("ORA", acum.oraText());
  query.params().setText("ACTIUNE", std::string(text));
  // The user name is cut to 16 characters to fit UTILIZATOR.
  query.params().setText("UTILIZATOR", primeleCaractere(foldere_.LogUser, kLungimeUtilizator));
  query.execSql();
}

std::string ServiciiProgram::JurnalDupaModificare(std::string_view text) noexcept {
  // Any failure becomes text, and an empty result means the row was written. The inner try keeps a
  // throw while building the message from escaping this noexcept function, falling back to the
  // fixed text at 679.
  try {
    Jurnal(text);
    return {};
  } catch (const std::exception& e) {
    try {
      return "Modificarea a fost salvata, dar nu a putut fi scrisa in jurnal: " +
             std::string(e.what());
    } catch (...) {
    }
  } catch (...) {
  }
  return "Modificarea a fost salvata, dar nu a putut fi scrisa in jurnal.";
}

void ServiciiProgram::CurataJurnal() {
  db::Connection conexiune(foldere_.DataDir);
  double ultimul = 0;
  {
    db::Query query(conexiune);
    query.setSql("SELECT IDLOG FROM " + tabelLog(foldere_.DataDir));
    query.open();
    // Below 1000 rows nothing is deleted.
    if (query.recordCount() < kRanduriPastrate) return;
    // Takes the IDLOG of the last row in the order the query returns them; the SELECT has no ORDER
    // BY.
    query.last();
    ultimul = query.fieldByName("IDLOG").asFloat();
  }
  db::Query sterge(conexiune);
  sterge.setSqlLines({"DELETE FROM " + tabelLog(foldere_.DataDir), "WHERE IDLOG<:LIMITA"});
  // With a last id of 5000, rows below 4000 go, and ids 4000..5000 remain.
  sterge.params().setFloat("LIMITA", ultimul - kRanduriPastrate);
  sterge.execSql();
}

void ServiciiProgram::ResetIDDOS() {
  db::Connection conexiune(foldere_.DataDir);
  db::Query query(conexiune);
  query.setSqlLines({"SELECT MAX(IDDOS) AS MAX1",
                     "FROM \"" + (foldere_.DataDir / TabelDosare().fisier).string() + "\""});
  query.open();
  // The counter is set to one past the highest dossier id: a maximum of 41 makes the next IDDOS
  // 42.
  SeteazaID("IDDOS", static_cast<std::int64_t>(query.fieldByName("MAX1").asFloat()) + 1);
}

}  // namespace zav::registry
