/*
 * Holds an act's form fields as name and string-value pairs in a vector, kept in insertion order.
 * Setting an empty value removes the field, so a missing field and an empty one read the same. The
 * typed setters encode dates, check marks, indexes and multiple choices as strings; a choice list
 * is stored as "|a|c|", and Alegeri splits it back. Regime texts are stored under keys made by
 * CheieRegim.
 */
#include "ListaCampuriAct.h"

#include <algorithm>

#include "RegimuriText.h"

namespace zav::registry {

namespace {

const std::string kGol;

// For bifate {true,false,true} with letters, the result is "|a|c|". With nothing checked it is
// "|", which is not empty, so the field stays while Alegeri returns no elements.
std::string alegeri(const std::vector<bool>& bifate, auto elementul) {
  std::string valoare = "|";
  for (std::size_t i = 0; i < bifate.size(); ++i) {
    if (bifate[i]) valoare += elementul(i) + "|";
  }
  return valoare;
}

}  // namespace

// This is a linear search that returns the first field with that name, or null.
const ListaCampuriAct::Camp* ListaCampuriAct::cauta(std::string_view nume) const {
  auto it = std::find_if(campuri_.begin(), campuri_.end(),
                         [nume](const Camp& camp) { return camp.nume == nume; });
  return it == campuri_.end() ? nullptr : &*it;
}

// The reference points to the stored value or to the shared empty string, and stays valid only
// until the list changes.
const std::string& ListaCampuriAct::Valoare(std::string_view nume) const {
  const Camp* camp = cauta(nume);
  return camp ? camp->valoare : kGol;
}

void ListaCampuriAct::Seteaza(std::string_view nume, std::string valoare) {
  auto it = std::find_if(campuri_.begin(), campuri_.end(),
                         [nume](const Camp& camp) { return camp.nume == nume; });
  if (valoare.empty()) {
    if (it != campuri_.end()) campuri_.erase(it);
  } else if (it != campuri_.end()) {
    it->valoare = std::move(valoare);
  } else {
    campuri_.push_back({std::string(nume), std::move(valoare)});
  }
}

void ListaCampuriAct::SeteazaData(std::string_view nume, db::Date data) {
  Seteaza(nume, data.isValid() ? data.toString() : std::string());
}

void ListaCampuriAct::SeteazaBifa(std::string_view nume, bool bifat) {
  // A cleared check removes the field, because the empty value erases it.
  Seteaza(nume, bifat ? "X" : "");
}

void ListaCampuriAct::SeteazaIndex(std::string_view nume, int index) {
  // An index of 0 is stored as "0", so unlike a cleared check it keeps the field.
  Seteaza(nume, std::to_string(index));
}

void ListaCampuriAct::SeteazaAlegeriLitere(std::string_view nume,
                                           const std::vector<bool>& bifate) {
  Seteaza(nume, alegeri(bifate, [](std::size_t i) { return std::string(1, char('a' + i)); }));
}

void ListaCampuriAct::SeteazaAlegeriIndexuri(std::string_view nume,
                                             const std::vector<bool>& bifate) {
  Seteaza(nume, alegeri(bifate, [](std::size_t i) { return std::to_string(i); }));
}

void ListaCampuriAct::SeteazaAlegeriCoduri(std::string_view nume,
                                           const std::vector<std::string>& elemente,
                                           const std::vector<bool>& bifate) {
  Seteaza(nume, alegeri(bifate, [&elemente](std::size_t i) {
            // An element's code is its text up to the first blank, so "A1 Teren" gives "A1". An
            // index beyond elements gives an empty code, making a "||" piece that Alegeri skips.
            const std::string& text = i < elemente.size() ? elemente[i] : kGol;
            return text.substr(0, text.find(' '));
          }));
}

std::vector<std::string> ListaCampuriAct::Alegeri(std::string_view nume) const {
  std::vector<std::string> elemente;
  std::string_view valoare = Valoare(nume);
  for (std::size_t inceput = 0; inceput < valoare.size();) {
    // A missing bar yields npos, which is clamped to the end; empty pieces between bars are
    // skipped.
    std::size_t bara = std::min(valoare.find('|', inceput), valoare.size());
    if (bara > inceput) elemente.emplace_back(valoare.substr(inceput, bara - inceput));
    inceput = bara + 1;
  }
  return elemente;
}

std::string CheieRegim(std::string_view regim) {
  // CampIdRegim gives "ID" + the canonical name, or refuses an unknown regime.
  return "REG_" + CampIdRegim(regim).substr(2);
}

void SeteazaValoareRegim(ListaCampuriAct& lista, std::string_view regim, std::string text) {
  // An empty text removes the regime's key, as it does for any other field.
  lista.Seteaza(CheieRegim(regim), std::move(text));
}

}  // namespace zav::registry
