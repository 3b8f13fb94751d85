#pragma once
// The program-wide services that every window and routine of the registry calls: the folders of
// the run, the settings files, the id counters, the change log and the table bootstrap. The
// start-up form holds one of these and forwards to it under the same names; registry code that
// has no form reaches it through ServiciiProgram::curent().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Ceas.h"
#include "FoldereRulare.h"

namespace zav::os {
class IniDocument;
}

namespace zav::registry {

/// A number with four decimals, held in ten-thousandths (2.5 is 25000).
using NumarFix4 = std::int64_t;

/// One value of ServiciiProgram::ScrieSetari: ZAV4.set of the data folder (`locala` false) or of
/// the local data folder (`locala` true).
struct SetareNoua {
  bool locala = false;
  std::string sectiune;
  std::string cheie;
  std::string valoare;
};

class ServiciiProgram {
 public:
  explicit ServiciiProgram(FoldereRulare foldere, Ceas ceas = momentulCurent);

  /// The instance of the run; throws when start-up has not set one.
  static ServiciiProgram& curent();
  /// Sets (or with nullptr clears) the instance of the run.
  static void seteazaCurent(ServiciiProgram* servicii);

  FoldereRulare& Foldere() { return foldere_; }
  const FoldereRulare& Foldere() const { return foldere_; }
  MomentLocal Acum() const { return ceas_(); }

  // Settings files. Every call opens the file, reads or writes one value and closes it. ZAV4.set
  // of a data folder whose files a restore moves, or left half moved, is not written: the write
  // is refused with the restore's message.
  /// Local.set in the program folder.
  std::string CitesteLocalSet(std::string_view sectiune, std::string_view cheie,
                              std::string_view implicit) const;
  void ScrieLocalSet(std::string_view sectiune, std::string_view cheie, std::string_view valoare);
  /// ZAV4.set in the local data folder.
  std::string CitesteSetareLocala(std::string_view sectiune, std::string_view cheie,
                                  std::string_view implicit) const;
  void ScrieSetareLocala(std::string_view sectiune, std::string_view cheie,
                         std::string_view valoare);
  /// ZAV4.set in the current data folder.
  std::string CitesteSetare(std::string_view sectiune, std::string_view cheie,
                            std::string_view implicit) const;
  void ScrieSetare(std::string_view sectiune, std::string_view cheie, std::string_view valoare);
  /// Writes several values of the two ZAV4.set files together: all of them, or, when one cannot
  /// be written (a text the file cannot hold, a file that cannot be written), none.
  void ScrieSetari(const std::vector<SetareNoua>& setari);
  /// A number of ZAV4.set in the current data folder; missing or unreadable reads as 0.
  NumarFix4 CitesteSetareNum(std::string_view sectiune, std::string_view cheie) const;
  void ScrieSetareNum(std::string_view sectiune, std::string_view cheie, NumarFix4 valoare);
  /// GMT.dII in the computer's settings folder, section "107".
  std::string CitesteSetareMasina(std::string_view cheie, std::string_view implicit) const;
  void ScrieSetareMasina(std::string_view cheie, std::string_view valoare);
  /// Writes several keys of GMT.dII, section "107", together: all of them or none.
  void ScrieSetariMasina(const std::vector<std::pair<std::string, std::string>>& cheiSiValori);

  // Id counters: key INDEX of a section of ZAV4.set in the current data folder.
  /// The id to use now; advances the counter. Callers on several computers get distinct ids.
  std::int64_t UrmatorulIDNum(std::string_view sectiune);
  std::string UrmatorulID(std::string_view sectiune);
  /// The id the next UrmatorulIDNum would return, without advancing.
  std::int64_t IDCurentNum(std::string_view sectiune) const;
  std::string IDCurent(std::string_view sectiune) const;
  void SeteazaID(std::string_view sectiune, std::int64_t valoare);

  std::filesystem::path FisierSetariDate() const { return foldere_.DataDir / "ZAV4.set"; }

  /// Reseeds the dossier counter from Dosare.dbf of the data folder: MAX(IDDOS) + 1. Defined
  /// with the tables (registry/tables/Jurnal.cpp).
  void ResetIDDOS();

  // Change log: Log.dbf of the current data folder. Defined with the tables, which the services
  // do not use (registry/tables/Jurnal.cpp).
  /// Writes one log line. Throws for a text longer than 120 characters and on engine errors.
  void Jurnal(std::string_view text);
  /// Writes the log line of a change that is already committed: a failure does not undo or
  /// fail the change, so it comes back as a warning text (empty when the line was written).
  std::string JurnalDupaModificare(std::string_view text) noexcept;
  /// Keeps the newest entries: with 1000 rows or more, deletes those whose IDLOG is below the
  /// last row's IDLOG - 1000.
  void CurataJurnal();

  // Tables. Defined with the tables (registry/tables/Tabele.cpp).
  /// Creates Log.dbf, Dosare.dbf and DosLink.dbf of the data folder when missing, then prepares
  /// and upgrades the data folder (PregatesteBazaDateCurenta).
  void CreeazaTabele();
  void PregatesteBazaDateCurenta();

  /// Receives the warnings of work that went through (a log line that could not be written);
  /// the shell shows them; by default they go to stderr.
  using Avertizor = std::function<void(const std::string&)>;
  void SeteazaAvertizor(Avertizor avertizor) { avertizor_ = std::move(avertizor); }
  void Avertizeaza(const std::string& text) const;

 private:
  /// Changes ZAV4.set of a data folder under the file's lock, which a restore holds while it
  /// moves the folder's files; refused when a restore of that folder was cut short.
  void ModificaSetariDate(const std::filesystem::path& fisier,
                          const std::function<void(os::IniDocument&)>& schimbare);

  FoldereRulare foldere_;
  Ceas ceas_;
  Avertizor avertizor_;
};

/// "15", "2.5", "-0.0004": the plain decimal text of a four-decimal number.
std::string TextNumarFix4(NumarFix4 valoare);
/// The four-decimal number of a text; an empty or unreadable text gives 0.
NumarFix4 CitesteNumarFix4(std::string_view text);

}  // namespace zav::registry
