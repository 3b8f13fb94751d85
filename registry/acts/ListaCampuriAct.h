#pragma once
// An act as the act editor hands it to the act store: an ordered list of NAME=VALUE texts keyed
// by the columns of Acte.dbf (upper case, compared exactly). An empty value and a missing key
// mean the same thing: the column is stored as null, so setting a key to "" removes its line.

#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace zav::registry {

class ListaCampuriAct {
 public:
  struct Camp {
    std::string nume;
    std::string valoare;
  };

  /// The key's value; empty when the key is missing.
  const std::string& Valoare(std::string_view nume) const;
  bool Contine(std::string_view nume) const { return cauta(nume) != nullptr; }

  /// Sets the key's value in place, or appends a new line; the empty text removes the line.
  void Seteaza(std::string_view nume, std::string valoare);
  void Sterge(std::string_view nume) { Seteaza(nume, {}); }
  void Goleste() { campuri_.clear(); }

  /// The lines in their order.
  const std::vector<Camp>& Campuri() const { return campuri_; }
  std::size_t Numar() const { return campuri_.size(); }

  // The encodings of the kinds of value.
  /// "dd.MM.yyyy"; a date that is not set removes the key.
  void SeteazaData(std::string_view nume, db::Date data);
  /// "X" when set, else no line.
  void SeteazaBifa(std::string_view nume, bool bifat);
  /// A single choice: the decimal index of the chosen item, from 0.
  void SeteazaIndex(std::string_view nume, int index);
  /// A multiple choice by letters: "|" and, for each ticked item, its letter ("a" for the first)
  /// and "|"; nothing ticked gives "|".
  void SeteazaAlegeriLitere(std::string_view nume, const std::vector<bool>& bifate);
  /// A multiple choice by indexes: "|" and, for each ticked item, its index from 0 and "|".
  void SeteazaAlegeriIndexuri(std::string_view nume, const std::vector<bool>& bifate);
  /// A multiple choice by codes: "|" and, for each ticked item, its text up to the first blank
  /// and "|".
  void SeteazaAlegeriCoduri(std::string_view nume, const std::vector<std::string>& elemente,
                            const std::vector<bool>& bifate);

  /// True when the key holds "X".
  bool Bifa(std::string_view nume) const { return Valoare(nume) == "X"; }
  /// The items of a multiple-choice value ("|a|c|" gives "a", "c").
  std::vector<std::string> Alegeri(std::string_view nume) const;

 private:
  const Camp* cauta(std::string_view nume) const;
  std::vector<Camp> campuri_;
};

/// The key of a regime text in the list: "REG_" and the regime's upper-case name.
std::string CheieRegim(std::string_view regim);

/// Puts a regime text under its key ("REG_JURIDIC" ...); an empty text removes the key. Throws
/// EroareRegistru "Regim necunoscut: " + name for a name other than the four (ignoring case).
void SeteazaValoareRegim(ListaCampuriAct& lista, std::string_view regim, std::string text);

}  // namespace zav::registry
