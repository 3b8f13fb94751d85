#pragma once
// The act store: the only code that inserts, updates and deletes rows of Acte.dbf. A save checks
// the act against its dossier and the succession rules, numbers it within its year, writes its
// row and regime texts and recomputes the dossier's stage and deadline in one transaction under
// the data folder's write lock, then writes the change log. The store also answers the act
// editor's lookups over earlier acts.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ListaCampuriAct.h"
#include "Query.h"
#include "RandIncarcat.h"
#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace zav::registry {

// --- Act numbers ---

/// True when the trimmed number is an optional "+" or "-" followed by at least one digit, all
/// digits, and its value fits a signed 64-bit integer; the value goes to `valoare` when given.
bool NumarNumeric(std::string_view numar, std::int64_t* valoare = nullptr);

/// The number key NRKEY: the canonical integer text of a numeric number ("007" and "+7" give
/// "7"), else the trimmed number in upper case.
std::string CheieNumar(std::string_view numar);

/// The land surface as typed: "." and "," both mark decimals; a text that is no number reads
/// as 0.
double SuprafataTeren(std::string_view text);

// --- Save and delete ---

/// An act as the editor loaded it for editing: its row, and the regime texts of the ids the row
/// names (by id).
struct ActIncarcat {
  RandIncarcat rand;
  std::map<double, std::string> texteRegim;
};

/// A save of an act, as the act store takes it: the act, and for an edit the act as it was loaded.
struct CerereSalvareAct {
  std::string tipAct{};  // the act code (TIPACT)
  std::string numar{};   // the act number as typed
  double idDos = 0;
  db::Date dataAct{};
  ListaCampuriAct campuri{};
  double idAct = 0;         // 0 for a new act, else the dossier's act to edit (its code stays)
  bool StergeDocx = false;  // an edit also drops the act's document, deleted once committed
  std::optional<ActIncarcat> incarcat{};  // an edit: the act as the editor loaded it
};

/// Saves an act and returns its id. An edit writes only what differs from the act as it was
/// loaded (`incarcat`; without it, as it is stored): a column whose value the save leaves as it
/// was keeps its stored bytes, and so does a column the save derives while what it derives from
/// is unchanged: the number (NRACT, trimmed only when it changed, and NRKEY), the year (ANACT,
/// with the date), the title (DENACT) and a regime id while its text is the same. A column the
/// edit writes that another computer changed since the act was loaded refuses the save
/// (EroareRandModificat); one it does not write keeps that change, unless it holds one choice
/// with a column the edit writes (ColoaneUneiAlegeri), which refuses the save the same way. An
/// edit whose row, so merged, would break a rule that ties the act's columns (ReguliColoaneAct)
/// that its own values keep is refused with the rule's message. An edit that changes nothing
/// writes nothing: no row, no regime text, no stage, no change-log line. Warnings of work that
/// went through (temporary files left behind, a change-log line not written) go to
/// `avertismente` when given, else to the services' warning receiver; whether the save wrote
/// anything goes to `scris` when given. Throws EroareRegistru with the rule's message on any
/// refusal; nothing is written then.
double SalveazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   const CerereSalvareAct& cerere, std::vector<std::string>* avertismente = nullptr,
                   bool* scris = nullptr);

/// Deletes the dossier's last act, its regime texts that no other act uses and its document, and
/// puts the dossier back to the stage it had before the act. Returns a warning (empty when none).
std::string StergeAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                      double idAct, double idDos);

// --- Lookups ---

/// The number proposed for a new act of the date's year: the year's next number, or "1".
std::string UrmatorulNumarAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                              db::Date data);

/// The greatest IDACT of the dossier; 0 when it has no acts.
double UltimulIdActDosar(const std::filesystem::path& dataDir, double idDos);
double UltimulIdActDosarOp(TDBFOperatie& operatie, double idDos);

/// The document path stored with the act row, as stored: empty when the row has no DOCX1
/// column; DOCX1, or DOCX1 padded to 254 characters followed by DOCX2.
std::string CaleDocxAct(const db::Query& act);

/// The act's document in the current data folder: the file name of the stored path, taken
/// inside `dataDir`, so an archive opened elsewhere or a moved folder still finds it and nothing
/// outside the data folder is ever touched. Empty when no usable name is stored, or when the
/// name is not a .docx document (a damaged value must never name a table).
std::filesystem::path CaleDocumentAct(const std::filesystem::path& dataDir,
                                      std::string_view caleStocata);

/// True for a file name the act store gives act documents: Act_<IDACT>_<TIPACT>.docx.
bool EsteNumeDocumentAct(std::string_view nume);

/// The act's document that deleting or re-printing the act may delete: CaleDocumentAct, and only
/// when its name is one the act store gives act documents. A damaged value naming a document
/// model (Model<code>.docx) or any other file gives an empty path, so it is never deleted.
std::filesystem::path DocumentActDeSters(const std::filesystem::path& dataDir,
                                         std::string_view caleStocata);

/// The trimmed fee of the newest act of the code that has one; empty when none has.
std::string UltimaTaxa(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                       std::string_view tipAct);

/// The act editor's suggestions, from the newest act to the oldest; values trimmed, empty ones
/// skipped, repeated ones (ignoring letter case) kept in their newest form.
struct ListeIstoric {
  std::vector<std::string> documentatii;         // distinct DOCURB
  std::vector<std::string> hotarariDocumentatii; // parallel: newest HOTARARE seen with each
  std::vector<std::string> hotarari;             // distinct HOTARARE
  std::vector<std::string> arhitectiSefi;        // distinct ARHSEF
};
void IncarcaListeIstoric(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                         ListeIstoric& liste);

}  // namespace zav::registry
