#pragma once
// What the act editor keeps between openings, so that opening it again costs what changed, not a
// pass over years of acts: the suggestion lists drawn from every earlier act, and the regime texts
// it has read. Each holds while its table stands as it was read (the engine moves a table's commit
// counter with every commit); the lists also follow the editor's own saves, whose values it knows.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "DepozitActe.h"
#include "ListaCampuriAct.h"
#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace zav::db {
class DbfFile;
}

namespace zav::registry {

/// A committed state of a table, as a reader got it.
struct VersiuneTabel {
  std::weak_ptr<const db::DbfFile> stare;
  std::uint64_t contor = 0;

  /// The state of the folder's table now (reading only its header when it is unchanged).
  static VersiuneTabel Curenta(db::Connection& conexiune, std::string_view tabel);
  /// The same committed state.
  bool Aceeasi(const VersiuneTabel& alta) const;
};

/// A hash of texts that finds a key by a string_view, without making a string of it.
struct HashText {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <typename T>
using DupaText = std::unordered_map<std::string, T, HashText, std::equal_to<>>;

/// The distinct texts of one column of the acts, as the table stores them (code page 1250): each
/// trimmed text once (a form), and the forms equal ignoring the letter case of A-Z under one key.
class TexteColoana {
 public:
  /// The form of a row's stored bytes (without trailing blanks); -1 for an empty text. A new text
  /// is decoded once.
  int Forma(std::string_view octeti);
  int Cheie(int forma) const { return cheiaFormei_[static_cast<std::size_t>(forma)]; }
  /// The form's text, decoded.
  const std::string& Text(int forma) const { return forme_[static_cast<std::size_t>(forma)]; }
  int NumarChei() const { return static_cast<int>(chei_.size()); }
  /// Room for as many texts, so that reading a table does not rehash.
  void Rezerva(std::size_t texte);

 private:
  std::vector<std::string> forme_;
  std::vector<int> cheiaFormei_;
  DupaText<int> dupaOcteti_;
  DupaText<int> chei_;
  std::string cheie_;  // reused for every lookup
};

class MemorieEditorAct {
 public:
  /// The suggestion lists of the folder's acts, as IncarcaListeIstoric gives them.
  const ListeIstoric& Istoric(ServiciiProgram& servicii, const std::filesystem::path& dataDir);

  /// The regime texts of the act `idAct` by their ids (all above 0; `iduri` gives each regime's
  /// id), through the operation; the texts not kept are read in one pass. Throws as TextDinLinii
  /// for an id whose lines are missing.
  std::map<double, std::string> TexteRegim(TDBFOperatie& operatie, double idAct,
                                           const std::map<std::string, double>& iduri);

  /// The editor's save wrote the act `idAct` with `lista` (a save that wrote nothing needs no
  /// call). When Acte.dbf moved by that one commit, the lists take the act's new values, and when
  /// Regimuri.dbf did, the act's regime texts are those of the list; otherwise both are read
  /// again at the next opening. Never fails: the act is saved by then.
  void DupaSalvare(const std::filesystem::path& dataDir, double idAct, const ListaCampuriAct& lista);

 private:
  struct ValoriAct {
    int documentatie = -1;
    int hotarare = -1;
    int arhitect = -1;
    bool operator==(const ValoriAct&) const = default;
  };
  struct RandAct {
    double id;
    ValoriAct valori;
  };

  void citesteActele(const std::filesystem::path& dataDir);
  void refaListele();
  void actualizeazaListele(db::Connection& conexiune, double idAct, const ListaCampuriAct& lista);
  void tineTexteleSalvate(db::Connection& conexiune, double idAct, const ListaCampuriAct& lista);

  // The lists: the acts' values, newest first, and the lists made of them.
  std::filesystem::path folderIstoric_;
  VersiuneTabel acte_;
  std::vector<RandAct> acteDupaId_;  // newest first
  TexteColoana documentatii_, hotarari_, arhitecti_;
  ListeIstoric liste_;
  bool listeFacute_ = false;

  // The regime texts, by id; those of the act the editor saved last, by regime name, until the
  // act is opened again and its new ids are known; the ids read at the last opening (saving the
  // act drops them, and a later save may give their numbers to other texts).
  std::filesystem::path folderRegimuri_;
  VersiuneTabel regimuri_;
  std::map<double, std::string> texte_;
  double idActSalvat_ = 0;
  std::map<std::string, std::string> texteSalvate_;
  std::set<double> iduriCitite_;
};

}  // namespace zav::registry
