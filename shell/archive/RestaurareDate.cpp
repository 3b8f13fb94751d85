/*
 * Restores a data folder from an archive through RestaurareInCurs. The archive is unpacked with
 * each file synced and then checked; other writers are kept out, the restore is confirmed, and
 * Termina moves the files into place, with the replaced ones going to DataBAK. Before confirmation
 * any failure undoes the restore; afterwards, a failed Termina is undone when PoateFiAnulata
 * allows it, and is otherwise reported as done. TerminaRestaurareIntrerupta, which each restore
 * also runs first, makes the same choices for a restore found cut short, after deleting the
 * partial copies that older restores left behind.
 */
#include "RestaurareDate.h"

#include <set>
#include <string_view>
#include <system_error>

#include "EroareArhiva.h"
#include "FisiereDate.h"
#include "RestaurareInCurs.h"
#include "SalvareDate.h"
#include "VerificareTabele.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

/// The torn tables whose bytes alone the archive holds (see RezultatSalvare): the start will make
/// them again, empty.
std::vector<std::string> tabeleLipsa(const fs::path& despachetat, const fs::path& dataDir) {
  // For an entry named as a table plus the suffix, with no entry of the table's own name (case
  // ignored), the warning keeps the table name as it was stored.
  const std::set<std::string> nume = NumeInMajuscule(despachetat);
  std::vector<std::string> avertismente;
  const std::string sufix = Majuscule(kSufixTabelNefinalizat);
  for (const fs::path& fisier : ListaFisiere(despachetat)) {
    const std::string octeti = fisier.filename().string();
    if (!Majuscule(octeti).ends_with(sufix)) continue;
    const std::string tabel = octeti.substr(0, octeti.size() - sufix.size());
    if (nume.count(Majuscule(tabel))) continue;
    avertismente.push_back("Salvarea nu contine tabelul \"" + tabel +
                           "\": la salvare era nefinalizat dupa o scriere intrerupta. Octetii lui sunt "
                           "pastrati in " + (dataDir / octeti).string() +
                           ", iar programul va crea la pornire tabelul din nou, gol.");
  }
  return avertismente;
}

/// True for the name of a partial copy that restores of earlier versions left hidden in the data
/// folder when cut short: ".<name>.restaurare", nothing but an unfinished copy of a restored file.
bool esteCopiePartialaVeche(const std::string& nume) {
  // The length check requires at least one byte between the two ends: "..restaurare" (12 bytes) is
  // refused and ".a.restaurare" (13 bytes) is accepted.
  constexpr std::string_view inceput = ".", sfarsit = ".restaurare";
  return nume.size() > inceput.size() + sfarsit.size() && nume.starts_with(inceput) && nume.ends_with(sfarsit);
}

void stergeCopiiPartialeVechi(const fs::path& dataDir) {
  std::error_code ec;
  // Errors are ignored: a failed listing or step ends the loop, and only regular files are
  // removed.
  for (fs::directory_iterator it(dataDir, ec), sfarsit; !ec && it != sfarsit; it.increment(ec)) {
    std::error_code ecFisier;
    if (esteCopiePartialaVeche(it->path().filename().string()) && it->is_regular_file(ecFisier)) {
      fs::remove(it->path(), ecFisier);
    }
  }
}

/// True when `dataDir` is the program's own data folder, whose start makes the tables it lacks.
bool folderulProgramului(const fs::path& dataDir, const fs::path& progDir) {
  std::error_code ec;
  // equivalent compares the folders themselves, so two spellings of one folder match; an error,
  // such as a missing Data folder, gives false.
  return fs::equivalent(dataDir, progDir / "Data", ec);
}

/// Names where the files that came into the data folder after the cut were kept; empty when none.
std::string textPastrate(const RestaurareInCurs& restaurare) {
  if (restaurare.Pastrate().empty()) return {};
  std::string text =
      "\rFisierele aparute in date dupa intreruperea restaurarii, in locul unor fisiere cu acelasi nume, au "
      "fost pastrate ca:";
  // Each line begins with \r, which the caller strips when the text stands alone as a warning.
  for (const fs::path& fisier : restaurare.Pastrate()) text += "\r" + fisier.string();
  return text;
}

std::string textNepusLaLoc(const RestaurareInCurs& restaurare, const std::string& cauza) {
  return "Datele din salvare sunt la locul lor, dar cele inlocuite au ramas in " +
         restaurare.FolderVechi().string() + ": " + cauza;
}

}  // namespace

fs::path FolderDataBAK(const fs::path& progDir) { return progDir / "DataBAK"; }

RezultatRestaurare RestaureazaDate(const fs::path& arhiva, const fs::path& dataDir, const fs::path& progDir,
                                   const ProgresArhiva& progres) {
  // A restore found cut short is finished or undone first; even then this restore is refused, so
  // the user sees that outcome before retrying.
  if (auto mesaj = TerminaRestaurareIntrerupta(dataDir, progDir)) {
    throw EroareArhiva(*mesaj + "\rIncercati din nou restaurarea.");
  }
  auto restaurare = RestaurareInCurs::Incepe(dataDir);
  RezultatRestaurare rezultat;
  try {
    DespacheteazaArhiva(
        arhiva, restaurare->FolderNou(),
        [&](int pozitie, int maxim) {
          PunctRestaurare("despachetare");
          if (progres) progres(pozitie, maxim);
        },
        true);
    // ListaFisiere skips empty files, so an archive holding only empty files is refused as well.
    if (ListaFisiere(restaurare->FolderNou()).empty()) throw EroareArhiva("Arhiva nu contine nici un fisier.");
    VerificaTabeleIndispensabile(restaurare->FolderNou(), folderulProgramului(dataDir, progDir));
    VerificaTabele(restaurare->FolderNou());
    rezultat.avertismente = tabeleLipsa(restaurare->FolderNou(), dataDir);
    try {
      restaurare->OpresteScriitorii();
    } catch (const EroareArhiva& e) {
      throw EroareArhiva("Salvarea nu a fost restaurata, pentru ca alta operatie (de pe acest calculator sau de "
                         "pe altul) scrie in date: " + std::string(e.what()) +
                         " Datele au ramas neschimbate. Reincercati dupa ce acea operatie se termina.");
    }
    restaurare->Confirma();
  } catch (...) {
    // Until Confirma, the new files sit only in the restore's folder, so undoing leaves the data
    // as it was.
    if (!restaurare->Confirmata()) restaurare->Anuleaza();
    throw;
  }
  try {
    restaurare->Termina(FolderDataBAK(progDir));
  } catch (const EroareArhiva& e) {
    // When the move can no longer be undone, the restore counts as done, and a warning says where
    // the replaced files are.
    if (!restaurare->PoateFiAnulata()) {
      rezultat.avertismente.push_back(textNepusLaLoc(*restaurare, e.what()) + textPastrate(*restaurare));
      return rezultat;
    }
    try {
      restaurare->Anuleaza();
    } catch (const EroareArhiva& anulare) {
      throw EroareArhiva(std::string(e.what()) + "\rNici datele de dinainte nu au putut fi puse la loc: " +
                         anulare.what() + "\rLa urmatoarea pornire programul va termina restaurarea." +
                         textPastrate(*restaurare));
    }
    throw EroareArhiva(std::string(e.what()) + "\rDatele de dinainte au fost puse la loc." +
                       textPastrate(*restaurare));
  }
  if (const std::string pastrate = textPastrate(*restaurare); !pastrate.empty()) {
    // substr(1) drops the leading \r.
    rezultat.avertismente.push_back(pastrate.substr(1));
  }
  return rezultat;
}

std::optional<std::string> TerminaRestaurareIntrerupta(const fs::path& dataDir, const fs::path& progDir) {
  // Runs whether or not a cut restore is found.
  stergeCopiiPartialeVechi(dataDir);
  auto restaurare = RestaurareInCurs::Gaseste(dataDir);
  if (!restaurare) return std::nullopt;
  const std::string inceput = "Restaurarea datelor din " + dataDir.string() + " a fost intrerupta";
  const std::string anulata = "; a fost anulata: datele sunt cele de dinainte de restaurare.";
  // A restore cut during unpacking is always undone; when its new folder did not yet exist,
  // nothing had been unpacked and no message is given.
  if (restaurare->Pas() == PasRestaurare::Despachetare) {
    std::error_code ec;
    const bool incepuse = fs::exists(restaurare->FolderNou(), ec);
    restaurare->Anuleaza();
    if (!incepuse) return std::nullopt;
    return inceput + " inainte sa inlocuiasca datele" + anulata;
  }
  // Finishing and undoing both run only with the other writers stopped; when they cannot be
  // stopped, nothing moves.
  try {
    restaurare->OpresteScriitorii();
  } catch (const EroareArhiva& e) {
    throw EroareArhiva(inceput + " si nu poate fi terminata acum, pentru ca alta operatie scrie in date: " +
                       e.what() + " Porniti programul din nou dupa ce acea operatie se termina.");
  }
  std::string cauza;
  // Only a confirmed restore is finished; an unconfirmed one falls through to the undo with an
  // empty cause.
  if (restaurare->Confirmata()) {
    try {
      restaurare->Termina(FolderDataBAK(progDir));
      return inceput + " si a fost terminata acum: datele sunt cele din salvare, iar cele inlocuite sunt in " +
             FolderDataBAK(progDir).string() + "." + textPastrate(*restaurare);
    } catch (const EroareArhiva& e) {
      if (!restaurare->PoateFiAnulata()) {
        return inceput + ". " + textNepusLaLoc(*restaurare, e.what()) + textPastrate(*restaurare);
      }
      // Kept so it can be added to the undo's message.
      cauza = e.what();
    }
  }
  try {
    restaurare->Anuleaza();
  } catch (const EroareArhiva& e) {
    throw EroareArhiva(inceput + " si nu a putut fi nici terminata, nici anulata: " + e.what() +
                       (cauza.empty() ? "" : "\r" + cauza) + "\rFisierele ei sunt in " +
                       restaurare->Folder().string() + ". Nu lucrati cu aceste date pana nu sunt refacute." +
                       textPastrate(*restaurare));
  }
  // For example, a confirmed restore whose Termina failed but which was then undone says it could
  // not be finished, gives the cause, and then says it was undone.
  return inceput + (cauza.empty() ? "" : " si nu a putut fi terminata (" + cauza + ")") + anulata +
         textPastrate(*restaurare);
}

}  // namespace zav::shell
