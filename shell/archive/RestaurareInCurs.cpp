#include "RestaurareInCurs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <set>
#include <system_error>
#include <utility>

#include "ArhivaZa4.h"
#include "DbError.h"
#include "EroareArhiva.h"
#include "FisierScrisAtomic.h"
#include "FisiereDate.h"
#include "IniFile.h"
#include "SystemReason.h"
#include "TDBFOperatie.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFisierPas = "stare";
constexpr const char* kFisierNumeNoi = "nume_noi";
constexpr const char* kFisierBlocare = db::kMoveHolderLock;
// What the name of a file kept aside says of it.
constexpr const char* kSufixAparut = "_aparut_dupa_intrerupere";
const std::string kFisierSetari = "ZAV4.set";

/// The words written in the step file.
constexpr std::array<std::pair<PasRestaurare, std::string_view>, 6> kNumePasi{{
    {PasRestaurare::MutareVechi, "mutare_vechi"},
    {PasRestaurare::AducereNoi, "aducere_noi"},
    {PasRestaurare::PastrareVechi, "pastrare_vechi"},
    {PasRestaurare::Curatare, "curatare"},
    {PasRestaurare::AnulareNoi, "anulare_noi"},
    {PasRestaurare::AnulareVechi, "anulare_vechi"},
}};

// A writer of the data folder holds its locks for one operation: a restore waits this long for
// it to end.
constexpr std::chrono::milliseconds kAsteptareaScriitorilor = std::chrono::seconds(10);
std::chrono::milliseconds asteptareaScriitorilor = kAsteptareaScriitorilor;

std::function<void(std::string_view)>& punctRestaurare() {
  static std::function<void(std::string_view)> punct;
  return punct;
}

/// True for the steps that move files in or out of the data folder.
bool mutaDate(PasRestaurare pas) {
  return pas == PasRestaurare::MutareVechi || pas == PasRestaurare::AducereNoi || pas == PasRestaurare::AnulareNoi ||
         pas == PasRestaurare::AnulareVechi;
}

/// The name under which a file that came in after the cut is kept: the `n`-th free one.
std::string numePastrat(const fs::path& fisier, int n) {
  std::string nume = fisier.stem().string() + kSufixAparut;
  if (n > 1) nume += "_" + std::to_string(n);
  return nume + fisier.extension().string();
}

/// True when `folder` holds anything, or cannot be looked into.
bool areContinut(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return ec != std::errc::no_such_file_or_directory;
  return it != fs::directory_iterator();
}

std::string_view numePas(PasRestaurare pas) {
  for (const auto& [p, nume] : kNumePasi) {
    if (p == pas) return nume;
  }
  return "despachetare";
}

/// Opens the lock file and takes it; false when another program holds it. A file system that
/// does not lock cannot keep two programs apart: they must not work there at the same time.
bool iaBlocarea(const fs::path& fisier, db::FileHandle& blocare) {
  try {
    blocare = db::FileHandle::open(fisier, O_RDWR | O_CREAT, "pentru blocare");
    return db::tryLock(blocare.get(), 0, 0, db::LockKind::Exclusive) != db::LockResult::Busy;
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
}

[[noreturn]] void nuPotMuta(const fs::path& fisier, const fs::path& in, const std::error_code& ec) {
  throw EroareArhiva("Nu pot muta " + fisier.filename().string() + " in " + in.string() + ": " +
                     db::systemReason(ec) + ".");
}

/// True when `a` and `b` are one file under two names: where renames cannot refuse to replace, a
/// file moves by a second name made and the first removed, and a move cut short between the two
/// leaves both.
bool acelasiFisier(const fs::path& a, const fs::path& b) {
  struct stat sa{}, sb{};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

/// True for a file that did not move to `tinta` only because an earlier move of it was cut short
/// there: that move is finished, its first name removed.
bool mutareTerminata(const fs::path& fisier, const fs::path& tinta, const std::error_code& ec) {
  if (ec != std::errc::file_exists || !acelasiFisier(fisier, tinta)) return false;
  if (::unlink(fisier.c_str()) != 0) {
    nuPotMuta(fisier, tinta.parent_path(), std::error_code(errno, std::generic_category()));
  }
  return true;
}

/// Copies a file and flushes the copy to disk.
void copiazaPeDisc(const fs::path& sursa, const fs::path& tinta) {
  std::error_code ec;
  fs::copy_file(sursa, tinta, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    throw EroareArhiva("Nu pot copia " + sursa.filename().string() + " in " + tinta.parent_path().string() +
                       ": " + db::systemReason(ec) + ".");
  }
  try {
    db::syncFile(db::FileHandle::open(tinta, O_RDONLY, "pentru scriere pe disc").get(), tinta.filename().string());
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
}

}  // namespace

void SeteazaPunctRestaurare(std::function<void(std::string_view)> punct) {
  punctRestaurare() = std::move(punct);
}

void PunctRestaurare(std::string_view punct) {
  if (punctRestaurare()) punctRestaurare()(punct);
}

void SeteazaAsteptareaScriitorilor(std::chrono::milliseconds asteptare) {
  asteptareaScriitorilor = asteptare.count() == 0 ? kAsteptareaScriitorilor : asteptare;
}

RestaurareInCurs::RestaurareInCurs(fs::path dataDir, db::FileHandle blocare)
    : dataDir_(std::move(dataDir)),
      folder_(dataDir_ / kFolderRestaurare),
      blocare_(std::move(blocare)) {}

std::unique_ptr<RestaurareInCurs> RestaurareInCurs::Incepe(const fs::path& dataDir) {
  const fs::path folder = dataDir / kFolderRestaurare;
  std::error_code ec;
  if (!fs::create_directory(folder, ec)) {
    throw EroareArhiva(ec ? "Nu pot crea " + folder.string() + ": " + db::systemReason(ec) + "."
                          : "In " + dataDir.string() + " a ramas o restaurare neterminata.");
  }
  db::FileHandle blocare;
  if (!iaBlocarea(folder / kFisierBlocare, blocare)) {
    throw EroareArhiva("Datele din " + dataDir.string() + " sunt restaurate chiar acum de alt program.");
  }
  std::unique_ptr<RestaurareInCurs> restaurare(new RestaurareInCurs(dataDir, std::move(blocare)));
  fs::create_directory(restaurare->FolderNou(), ec);
  if (ec) {
    restaurare->stergeFolderul();
    throw EroareArhiva("Nu pot crea " + restaurare->FolderNou().string() + ": " + db::systemReason(ec) + ".");
  }
  db::syncFolder(folder);
  db::syncFolder(dataDir);
  return restaurare;
}

std::unique_ptr<RestaurareInCurs> RestaurareInCurs::Gaseste(const fs::path& dataDir) {
  const fs::path folder = dataDir / kFolderRestaurare;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return nullptr;
  db::FileHandle blocare;
  if (!iaBlocarea(folder / kFisierBlocare, blocare)) {
    throw EroareArhiva("Datele din " + dataDir.string() +
                       " sunt restaurate chiar acum de alt program. Porniti programul din nou dupa "
                       "ce restaurarea se termina.");
  }
  std::unique_ptr<RestaurareInCurs> restaurare(new RestaurareInCurs(dataDir, std::move(blocare)));
  restaurare->citestePas();
  return restaurare;
}

bool RestaurareInCurs::Confirmata() const {
  return pas_ == PasRestaurare::MutareVechi || pas_ == PasRestaurare::AducereNoi ||
         pas_ == PasRestaurare::PastrareVechi || pas_ == PasRestaurare::Curatare;
}

bool RestaurareInCurs::PoateFiAnulata() const {
  return pas_ != PasRestaurare::PastrareVechi && pas_ != PasRestaurare::Curatare;
}

void RestaurareInCurs::citestePas() {
  const fs::path fisier = folder_ / kFisierPas;
  std::error_code ec;
  std::string text, cauza;
  if (!fs::exists(fisier, ec) && !ec) {
    // Only a restore that moved nothing yet has no step. Undone as one, a restore whose replaced
    // files lie aside (its step lost by hand) would delete them.
    if (!areContinut(FolderVechi())) {
      pas_ = PasRestaurare::Despachetare;
      return;
    }
    cauza = " Fisierul lipseste, dar datele de dinainte au fost deja mutate in " + FolderVechi().string() + ".";
  } else {
    try {
      text = db::readWholeFile(fisier);
    } catch (const db::DbError& e) {
      cauza = std::string(" ") + e.what();
    }
  }
  for (const auto& [pas, nume] : kNumePasi) {
    if (cauza.empty() && text == nume) {
      pas_ = pas;
      citesteNumeleNoi();
      return;
    }
  }
  // Neither finished nor undone: which files are the old data, only the step could tell.
  throw EroareArhiva("Pasul restaurarii din " + fisier.string() + " nu poate fi citit." + cauza +
                     " Fisierele restaurarii, datele de dinainte si cele din salvare, sunt in " + folder_.string() +
                     "; nu lucrati cu aceste date pana nu sunt refacute.");
}

void RestaurareInCurs::scrieNumeleNoi() {
  std::set<std::string> nume;
  std::string text;
  for (const fs::path& fisier : ListaFisiere(FolderNou())) {
    nume.insert(fisier.filename().string());
    text += fisier.filename().string();
    text.push_back('\0');  // no file name holds it
  }
  FisierScrisAtomic fisier(folder_ / kFisierNumeNoi);
  fisier.Scrie(text);
  fisier.Confirma();
  db::syncFolder(folder_);
  numeNoi_ = std::move(nume);
}

void RestaurareInCurs::citesteNumeleNoi() {
  const fs::path fisier = folder_ / kFisierNumeNoi;
  std::error_code ec;
  if (!fs::exists(fisier, ec) && !ec) return;  // a restore of an earlier version: not known
  std::string text;
  try {
    text = db::readWholeFile(fisier);
  } catch (const db::DbError& e) {
    throw EroareArhiva("Lista fisierelor din salvare, " + fisier.string() + ", nu poate fi citita. " + e.what() +
                       " Fisierele restaurarii, datele de dinainte si cele din salvare, sunt in " +
                       folder_.string() + "; nu lucrati cu aceste date pana nu sunt refacute.");
  }
  std::set<std::string> nume;
  for (std::size_t inceput = 0, sfarsit; (sfarsit = text.find('\0', inceput)) != std::string::npos;
       inceput = sfarsit + 1) {
    nume.insert(text.substr(inceput, sfarsit - inceput));
  }
  numeNoi_ = std::move(nume);
}

void RestaurareInCurs::marcheazaMutarea(bool mutare) {
  try {
    if (mutare) {
      db::setFilesMovingMark(dataDir_);
    } else {
      db::clearFilesMovingMark(dataDir_);
    }
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
}

void RestaurareInCurs::scriePas(PasRestaurare pas) {
  // The mark stands before a step that moves the data folder's files is written down, and goes
  // only once one that leaves them in place is.
  if (mutaDate(pas)) marcheazaMutarea(true);
  FisierScrisAtomic fisier(folder_ / kFisierPas);
  fisier.Scrie(numePas(pas));
  fisier.Confirma();
  db::syncFolder(folder_);
  pas_ = pas;
  if (!mutaDate(pas)) marcheazaMutarea(false);
  PunctRestaurare(numePas(pas));
}

void RestaurareInCurs::OpresteScriitorii() {
  if (scriitoriOpriti_) return;
  try {
    scriitoriOpriti_.emplace(dataDir_ / registry::TDBFOperatie::kFisierBlocare, asteptareaScriitorilor);
    setariOprite_.emplace(os::iniLockFile(dataDir_ / kFisierSetari), asteptareaScriitorilor,
                          "Fisierul de setari " + kFisierSetari + " este scris de alta operatie.");
    for (const fs::path& folder : {dataDir_, FolderNou(), FolderVechi()}) {
      for (const fs::path& fisier : ListaFisiere(folder)) {
        if (EsteTabel(fisier)) scriitoriOpriti_->holdTable(fisier);
      }
    }
  } catch (const std::exception& e) {
    setariOprite_.reset();
    scriitoriOpriti_.reset();
    throw EroareArhiva(e.what());
  }
}

void RestaurareInCurs::opresteScriitoriiTabelului(const fs::path& fisier) {
  OpresteScriitorii();
  // A table that came into the folder since: its writer, if any, is waited for too.
  try {
    scriitoriOpriti_->holdTable(fisier);
  } catch (const db::DbError& e) {
    throw EroareArhiva(e.what());
  }
}

void RestaurareInCurs::Confirma() {
  if (pas_ != PasRestaurare::Despachetare) return;
  db::syncFolder(FolderNou());
  scrieNumeleNoi();
  scriePas(PasRestaurare::MutareVechi);
}

void RestaurareInCurs::pastreazaAparut(const fs::path& fisier, const fs::path& pastrare) {
  if (EsteTabel(fisier)) opresteScriitoriiTabelului(fisier);
  std::error_code ec;
  for (int n = 1;; ++n) {
    const fs::path tinta = pastrare / numePastrat(fisier, n);
    if (db::renameNoReplace(fisier, tinta, ec) || mutareTerminata(fisier, tinta, ec)) {
      pastrate_.push_back(tinta);
      return;
    }
    if (ec != std::errc::file_exists) nuPotMuta(fisier, pastrare, ec);
  }
}

void RestaurareInCurs::mutaToate(const fs::path& din, const fs::path& in, const fs::path& pastrare,
                                 const std::set<std::string>* doar) {
  std::error_code ec;
  fs::create_directory(in, ec);
  if (ec) nuPotMuta(din, in, ec);
  OpresteScriitorii();
  for (const fs::path& fisier : ListaFisiere(din)) {
    if (EsteFisierDeBlocare(fisier)) continue;
    if (doar && !doar->count(fisier.filename().string())) continue;
    if (EsteTabel(fisier)) opresteScriitoriiTabelului(fisier);
    const fs::path tinta = in / fisier.filename();
    if (!db::renameNoReplace(fisier, tinta, ec) && !mutareTerminata(fisier, tinta, ec)) {
      // A file came into the data folder after the restore was cut short: of the two files of one
      // name, that is the data folder's, the one in the way when files move into it, the one
      // leaving when they move out. Anything else in the way (a folder) stops the step.
      const bool spreDate = din != dataDir_;
      std::error_code ecTip;
      const fs::file_status inCale = fs::symlink_status(tinta, ecTip);
      if (ec == std::errc::file_exists && fs::is_directory(inCale)) {
        ec = std::make_error_code(std::errc::is_a_directory);
      }
      if (ec != std::errc::file_exists || !fs::is_regular_file(inCale)) nuPotMuta(fisier, in, ec);
      pastreazaAparut(spreDate ? tinta : fisier, pastrare);
      if (spreDate && !db::renameNoReplace(fisier, tinta, ec)) nuPotMuta(fisier, in, ec);
    }
    // A file kept aside earlier travels on under its own name.
    for (fs::path& pastrat : pastrate_) {
      if (pastrat == fisier) pastrat = tinta;
    }
    PunctRestaurare(fisier.filename().string());
  }
  db::syncFolder(din);
  db::syncFolder(in);
  db::syncFolder(pastrare);
}

void RestaurareInCurs::pastreazaVechi(const fs::path& dataBak) {
  std::error_code ec;
  if (fs::exists(FolderVechi(), ec)) {
    fs::remove_all(dataBak, ec);
    if (ec) throw EroareArhiva("Nu pot goli " + dataBak.string() + ": " + db::systemReason(ec) + ".");
    fs::create_directories(dataBak.parent_path(), ec);
    fs::rename(FolderVechi(), dataBak, ec);
    if (ec) {
      // Another file system (a server's data folder): copied, and removed only once the step
      // after this one is written down.
      fs::create_directories(dataBak, ec);
      for (const fs::path& fisier : ListaFisiere(FolderVechi())) {
        copiazaPeDisc(fisier, dataBak / fisier.filename());
        PunctRestaurare(fisier.filename().string());
      }
    }
    db::syncFolder(dataBak);
    db::syncFolder(dataBak.parent_path());
    db::syncFolder(folder_);
    for (fs::path& pastrat : pastrate_) {
      if (pastrat.parent_path() == FolderVechi()) pastrat = dataBak / pastrat.filename();
    }
  }
  scriePas(PasRestaurare::Curatare);
}

void RestaurareInCurs::stergeFolderul() {
  // The step file goes after the files it speaks of, so a folder cut short here is found without
  // anything left to do.
  std::error_code ec;
  fs::remove_all(FolderVechi(), ec);
  // Replaced files left aside keep their step: without it they would pass for a restore that
  // moved nothing yet. The next start takes the step on again.
  if (areContinut(FolderVechi())) return;
  fs::remove_all(FolderNou(), ec);
  fs::remove(folder_ / kFisierPas, ec);
  db::syncFolder(folder_);
  fs::remove_all(folder_, ec);
  db::syncFolder(dataDir_);
  PunctRestaurare("sters");
}

void RestaurareInCurs::Termina(const fs::path& dataBak) {
  for (;;) {
    switch (pas_) {
      case PasRestaurare::Despachetare:
        throw EroareArhiva("Restaurarea nu a fost confirmata.");
      case PasRestaurare::MutareVechi:
        mutaToate(dataDir_, FolderVechi(), FolderVechi());
        scriePas(PasRestaurare::AducereNoi);
        break;
      case PasRestaurare::AducereNoi:
        mutaToate(FolderNou(), dataDir_, FolderVechi());
        scriePas(PasRestaurare::PastrareVechi);
        break;
      case PasRestaurare::PastrareVechi:
        marcheazaMutarea(false);  // cut short before it went
        pastreazaVechi(dataBak);
        break;
      case PasRestaurare::Curatare:
        stergeFolderul();
        return;
      case PasRestaurare::AnulareNoi:
      case PasRestaurare::AnulareVechi:
        throw EroareArhiva("Restaurarea era anulata si nu mai poate fi terminata.");
    }
  }
}

void RestaurareInCurs::Anuleaza() {
  for (;;) {
    switch (pas_) {
      case PasRestaurare::Despachetare:
        stergeFolderul();
        return;
      case PasRestaurare::MutareVechi:
        scriePas(PasRestaurare::AnulareVechi);
        break;
      case PasRestaurare::AducereNoi:
        scriePas(PasRestaurare::AnulareNoi);
        break;
      case PasRestaurare::AnulareNoi:
        // Only the archive's files go back out: one that came into the data folder after the cut
        // stays, or is kept aside with the old files, which come back next, when its name is the
        // archive's.
        mutaToate(dataDir_, FolderNou(), FolderVechi(), numeNoi_ ? &*numeNoi_ : nullptr);
        scriePas(PasRestaurare::AnulareVechi);
        break;
      case PasRestaurare::AnulareVechi:
        // Cut short from here on, this step is run again: it finds nothing left to move. A file
        // in the way stays in the data folder, as everything does once the restore is undone.
        mutaToate(FolderVechi(), dataDir_, dataDir_);
        stergeFolderul();
        return;
      case PasRestaurare::PastrareVechi:
      case PasRestaurare::Curatare:
        throw EroareArhiva("Datele din salvare sunt deja la locul lor; restaurarea nu mai poate fi anulata.");
    }
  }
}

}  // namespace zav::shell
