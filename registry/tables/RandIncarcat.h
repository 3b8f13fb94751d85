#pragma once
// A table row as a window loaded it for editing, and the refusal to save over a row that another
// computer, or another program working on the tables in place, changed since. The save compares,
// under the data folder's write lock, the stored values of the columns it writes with those the
// window loaded (not with what the operator typed), so a change made meanwhile is never silently
// put back. The windows name what changed by the labels they show.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EroareRegistru.h"
#include "Query.h"

namespace zav::registry {

/// A column whose stored value is no longer the one the window loaded.
struct ModificareColoana {
  std::string coloana;  // as the caller named it
  db::Value incarcat;   // when the window loaded the row
  db::Value acum;       // as the save found it
};

class RandIncarcat {
 public:
  /// No row loaded: nothing to compare.
  RandIncarcat() = default;
  /// Every column of the query's current row.
  explicit RandIncarcat(const db::Query& rand);

  bool Gol() const { return valori_.empty(); }

  /// The columns among `coloane` (names compared without regard to case) whose value in the
  /// current row of `acum` differs from the loaded one, in the order of `coloane`. A column that
  /// one of the two rows lacks counts there as empty.
  std::vector<ModificareColoana> Modificari(const db::Query& acum,
                                            const std::vector<std::string>& coloane) const;

 private:
  db::Value valoare(std::string_view coloana) const;

  std::vector<std::pair<std::string, db::Value>> valori_;
};

/// A save refused because the row changed since it was loaded. what() names the columns; a window
/// that knows the fields' labels says it again with MesajRandModificat.
class EroareRandModificat : public EroareRegistru {
 public:
  /// `subiect`: "actul", "dosarul".
  EroareRandModificat(std::string_view subiect, std::vector<ModificareColoana> modificari);
  const std::vector<ModificareColoana>& Modificari() const { return modificari_; }

 private:
  std::vector<ModificareColoana> modificari_;
};

/// One changed field as a window shows it: its label and the two values.
struct CampModificat {
  std::string eticheta;
  std::string acum;
  std::string incarcat;
};

/// "Intre timp <subiect> a fost modificat pe alt calculator sau de alt program ...", a line per
/// field (the first ten, then how many more) and what the operator can do.
std::string MesajRandModificat(std::string_view subiect, const std::vector<CampModificat>& campuri);

/// A stored value as the message shows it: a text in quotes (cut after 60 characters), a date
/// "dd.MM.yyyy", a whole number, "(gol)" for an empty value.
std::string TextValoareModificata(const db::Value& valoare);

/// The changes named by their columns, for a caller without labels.
std::vector<CampModificat> CampuriDupaColoane(const std::vector<ModificareColoana>& modificari);

}  // namespace zav::registry
