/*
 * Runs the program's start-up in a fixed order. It lays out the data and temporary folders,
 * finishes any interrupted restore and records the installation in the settings. It then reads the
 * command line to choose between opening an archive named there and using a configured server
 * folder, and finally prepares the data when it is local. The folder layout lives in the
 * ServiciiProgram object the sequence owns, and each step rewrites its paths, so later steps see
 * the choices made by earlier ones. Messages go through IMesaje, and progress and long work
 * through IAfisarePornire; Curata removes the temporary folder at the end.
 */
#include "SecventaPornire.h"

#include <QDir>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "ArhivaZa4.h"
#include "AsociereExtensie.h"
#include "Connection.h"
#include "EroareArhiva.h"
#include "LucruPastrat.h"
#include "RestaurareDate.h"
#include "ResurseProgram.h"
#include "RunFolders.h"
#include "StergereFisiere.h"
#include "Tabele.h"

namespace zav::shell {

namespace fs = std::filesystem;
using registry::ButonOK;
using registry::TipEroare;
using registry::TipInformatie;

namespace {

QString q(const fs::path& cale) { return QString::fromStdString(cale.string()); }

std::string majuscule(std::string text) {
  // Casts through unsigned char, because std::toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

/// Creates an empty file readable by its owner only, unless it exists.
void creeazaPrivat(const fs::path& fisier) {
  // O_EXCL makes creation fail when the file exists, so an existing file and its permissions stay
  // as they are. Mode 0600, further narrowed by the umask, gives only the owner access.
  int descriptor = ::open(fisier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor >= 0) ::close(descriptor);
}

}  // namespace

// These are the tables the weekly pack compacts and that a server folder must hold before it is
// used.
const std::vector<std::string>& NumeTabele() {
  static const std::vector<std::string> nume = {"Dosare", "DosLink", "Acte", "NrActe", "Regimuri", "Log"};
  return nume;
}

SecventaPornire::SecventaPornire(ParametriPornire parametri, registry::IMesaje& mesaje,
                                 IAfisarePornire& afisare)
    : parametri_(std::move(parametri)),
      mesaje_(mesaje),
      afisare_(afisare),
      servicii_(std::make_unique<registry::ServiciiProgram>(parametri_.foldere)) {}

bool SecventaPornire::RulareLocala() const {
  // Only alegeServerul points DataDir away from LocalDataDir. An opened archive sets both to the
  // same path, so an archive run also counts as local.
  return Foldere().DataDir == Foldere().LocalDataDir;
}

long SecventaPornire::NumarSaptamana(const db::Date& data) {
  // Weeks are counted from 30 December 1899; e.g. days 0 to 6 after it give week 0, and day 7
  // gives week 1.
  static const long ziuaZero = db::Date{1899, 12, 30}.toDayNumber();
  return (data.toDayNumber() - ziuaZero) / 7;
}

void SecventaPornire::mesajEroare(const QString& titlu, const QString& text) {
  mesaje_.Mesaj(titlu, text, ButonOK, TipEroare);
}

bool SecventaPornire::Ruleaza(const std::function<void()>& dupaAlegereaDatelor) {
  auto& foldere = servicii_->Foldere();
  // Each run starts outside administrator mode.
  foldere.AdminMode = false;
  afisare_.Progres(0, 100);
  pregatesteFoldere();
  try {
    // This runs before anything reads the data folder, so a half-finished restore is never opened;
    // an archive error stops the start.
    terminaRestaurarea(foldere.LocalDataDir);
  } catch (const EroareArhiva& e) {
    mesajEroare("Restaurare date", QString::fromStdString(e.what()));
    return false;
  }
  afisare_.Proceseaza();
  inregistreazaInstalarea();
  afisare_.Proceseaza();
  citesteLiniaDeComanda();
  // An archive named on the command line replaces the local or server data for this run.
  if (!foldere.BackupFile.empty()) {
    if (!deschideArhiva()) return false;
  } else {
    alegeServerul();
  }
  afisare_.Proceseaza();
  // The callback runs once the data folder is settled, but before the local tables are created or
  // packed.
  if (dupaAlegereaDatelor) dupaAlegereaDatelor();
  if (RulareLocala()) {
    pregatesteDateleLocale();
  } else {
    textStare_ = "Lucru in retea: " + q(foldere.DataDir);
  }
  return true;
}

void SecventaPornire::pregatesteFoldere() {
  auto& foldere = servicii_->Foldere();
  // Both data folders start at ProgDir/Data; only a reachable server or an opened archive changes
  // them later.
  foldere.DataDir = foldere.LocalDataDir = foldere.ProgDir / "Data";
  foldere.TempDir = foldere.ProgDir / "Temp";
  os::ensureFolder(foldere.DataDir);
  os::ensureFolder(foldere.TempDir);
  os::ensureFolder(foldere.WinDir);
  os::ensureFolder(foldere.TempSistem, true);
}

void SecventaPornire::terminaRestaurarea(const fs::path& dataDir) {
  if (auto mesaj = TerminaRestaurareIntrerupta(dataDir, Foldere().ProgDir)) {
    mesaje_.Mesaj("Restaurare date", QString::fromStdString(*mesaj), ButonOK, TipInformatie);
  }
}

void SecventaPornire::inregistreazaInstalarea() {
  auto& foldere = servicii_->Foldere();
  // Records the install location and the version on every start.
  servicii_->ScrieSetareMasina("CALE", foldere.ProgDir.string());
  servicii_->ScrieSetareMasina("VER", kVersiune);
  servicii_->ScrieSetareLocala("107", "VER", kVersiune);
  // The online account's credentials are kept here; nobody else may read them.
  creeazaPrivat(foldere.ProgDir / "Local.set");
}

void SecventaPornire::citesteLiniaDeComanda() {
  auto& foldere = servicii_->Foldere();
  foldere.BackupFile.clear();
  std::error_code ec;
  // Only the first argument counts, and only when it names an existing regular file; otherwise the
  // archive type is registered with the desktop instead.
  if (!parametri_.argumente.empty() && fs::is_regular_file(parametri_.argumente.front(), ec)) {
    foldere.BackupFile = fs::absolute(parametri_.argumente.front(), ec);
  } else {
    try {
      AsociereExtensie(parametri_.folderDateXdg, kExtensieArhiva, parametri_.program,
                       foldere.ProgDir / "ico1.ico");
    } catch (const std::exception&) {
      // Registering the file type is a convenience; the run goes on without it.
    }
  }
  // The extension must match the archive's, ignoring case; e.g. were it za4, "x.ZA4" would be kept
  // and "x.zip" cleared. An empty path also fails this test and simply stays empty.
  if (majuscule(foldere.BackupFile.extension().string()) != "." + majuscule(kExtensieArhiva)) {
    foldere.BackupFile.clear();
  }
}

bool SecventaPornire::deschideArhiva() {
  auto& foldere = servicii_->Foldere();
  fs::path folderArhiva;
  // Takes the first of DIR1 .. DIR99 under the system temporary folder that is free or can be
  // emptied.
  for (int n = 1; n <= 99 && folderArhiva.empty(); ++n) {
    fs::path candidat = foldere.TempSistem / ("DIR" + std::to_string(n));
    std::error_code ec;
    // A folder whose save failed holds the user's work: it is never taken.
    if (!fs::exists(candidat, ec) || (!EsteLucruPastrat(candidat) && StergeFolder(candidat))) {
      folderArhiva = candidat;
    }
  }
  if (folderArhiva.empty()) {
    mesajEroare("Deschidere Salvare", "\rNu pot scrie in " + q(foldere.TempSistem) + " !");
    return false;
  }
  // ProgDir and both data folders now point into the working folder, while TempDir still points at
  // the installation's Temp folder.
  foldere.ProgDir = folderArhiva;
  foldere.DataDir = foldere.LocalDataDir = folderArhiva / "Data";
  afisare_.Stare("Deschid baza de date...");
  try {
    os::ensureFolder(foldere.DataDir);
    // The unpacking runs through Lucreaza, which supplies the progress callback.
    afisare_.Lucreaza([&](const ProgresArhiva& progres) {
      DespacheteazaArhiva(foldere.BackupFile, foldere.DataDir, progres);
    });
  } catch (const std::exception& e) {
    // A damaged archive is never worked on: saving on exit would write the damaged copy back.
    StergeFolder(folderArhiva);
    mesajEroare("Deschidere Salvare", "Salvarea " + q(foldere.BackupFile) +
                                          " nu poate fi deschisa.\r" + QString::fromStdString(e.what()));
    return false;
  }
  // The current directory moves into the working folder, so relative paths resolve there.
  QDir::setCurrent(q(foldere.ProgDir));
  textStare_ = "Salvare: " + q(foldere.BackupFile);
  return true;
}

void SecventaPornire::alegeServerul() {
  std::string server = servicii_->CitesteSetareMasina("SERVER", "");
  // Without a server setting the data stays in the local folder.
  if (server.empty()) return;
  std::string cauza;
  // An unreachable server leaves DataDir local, so after the message the run continues on the
  // local data.
  if (verificaServerul(server, cauza)) {
    servicii_->Foldere().DataDir = server;
    return;
  }
  QString text = "Baza de date " + QString::fromStdString(server) + "\r" +
                 "NU este accesibila sau este incompleta!" + "\r" +
                 "Verificati conexiunea si baza si reporniti programul!";
  if (!cauza.empty()) text += "\r" + QString::fromStdString(cauza);
  mesajEroare("Conectare server", text);
}

bool SecventaPornire::verificaServerul(const fs::path& server, std::string& cauza) {
  std::error_code ec;
  // A missing folder sets no cause, so the message shows only the general text.
  if (!fs::is_directory(server, ec)) return false;
  try {
    // A restore of the server folder cut short is finished or undone before the folder is used.
    terminaRestaurarea(server);
    db::Connection conexiune(server);
    // The tables that preparing a folder cannot create must be there before it is prepared.
    if (!conexiune.tableExists("Dosare.dbf") || !conexiune.tableExists("Log.dbf")) return false;
    // Preparation runs only after Dosare and Log are confirmed; afterwards every table in
    // NumeTabele must exist.
    registry::PregatesteBazaDate(*servicii_, server);
    return std::all_of(NumeTabele().begin(), NumeTabele().end(), [&](const std::string& nume) {
      return conexiune.tableExists(nume + ".dbf");
    });
  } catch (const std::exception& e) {
    cauza = e.what();
    return false;
  }
}

void SecventaPornire::pregatesteDateleLocale() {
  auto& foldere = servicii_->Foldere();
  afisare_.Stare("Verific baza de date ...");
  afisare_.Progres(0, 100);
  // Tables are created first, so the log cleanup and the weekly pack find every table.
  servicii_->CreeazaTabele();
  servicii_->CurataJurnal();
  extrageResurseStart();
  afisare_.Proceseaza();
  impacheteazaSaptamanal();
  textStare_ = foldere.BackupFile.empty()
                   ? QStringLiteral("Lucru local.")
                   : "Lucru in salvarea: " + q(foldere.BackupFile.filename()).toUpper() + ".";
  servicii_->ResetIDDOS();
}

void SecventaPornire::extrageResurseStart() {
  fs::path icon = servicii_->Foldere().ProgDir / "ico1.ico";
  std::error_code ec;
  // The icon is extracted only when missing, so an icon file already in place is kept.
  if (!fs::exists(icon, ec)) registry::ResursaInFisier("ICO", "POZA", icon);
}

void SecventaPornire::impacheteazaSaptamanal() {
  const long saptamana = NumarSaptamana(servicii_->Acum().data);
  // LASTPACK holds the week number times 10000, and dividing recovers it; e.g. 65000000 gives week
  // 6500.
  const long ultima = static_cast<long>(servicii_->CitesteSetareNum("CONST", "LASTPACK") / 10000);
  if (ultima == saptamana) return;
  // The week is recorded before packing, so the pack runs again only once the week number changes.
  servicii_->ScrieSetareNum("CONST", "LASTPACK", static_cast<registry::NumarFix4>(saptamana) * 10000);
  const fs::path dataDir = servicii_->Foldere().DataDir;
  afisare_.Lucreaza([&dataDir](const ProgresArhiva& progres) {
    db::Connection conexiune(dataDir);
    const int total = static_cast<int>(NumeTabele().size());
    for (int i = 0; i < total; ++i) {
      conexiune.pack(NumeTabele()[i] + ".dbf");
      // Reports i + 1 of total after each table, so progress reaches total after the last one.
      progres(i + 1, total);
    }
  });
}

void SecventaPornire::Curata() {
  // Only the installation's Temp folder is removed; an archive's working folder under the system
  // temporary folder stays.
  StergeFolder(servicii_->Foldere().TempDir);
}

}  // namespace zav::shell
