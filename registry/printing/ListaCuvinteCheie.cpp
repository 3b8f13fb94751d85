/*
 * Keeps every line ever added in one vector, in order, and chains the live lines of each key
 * through `urmatoarea`, so that lookups go straight to a key's first live line. Removing a line
 * only marks it `stearsa` and moves the key's chain head, so line indices stay valid. Linii skips
 * the marked lines, and `ramase_` counts the live ones.
 */
#include "ListaCuvinteCheie.h"

namespace zav::registry {

void ListaCuvinteCheie::Goleste() {
  chei_.clear();
  linii_.clear();
  ramase_ = 0;
}

const std::string* ListaCuvinteCheie::Cauta(std::string_view cheie) const {
  auto it = chei_.find(cheie);
  // A key whose lines were all removed stays in the map, with no first line.
  if (it == chei_.end() || it->second.primul == kNiciuna) return nullptr;
  return &linii_[it->second.primul].valoare;
}

std::string ListaCuvinteCheie::Valoare(std::string_view cheie) const {
  const std::string* valoare = Cauta(cheie);
  return valoare == nullptr ? std::string() : *valoare;
}

void ListaCuvinteCheie::Adauga(std::string_view cheie, std::string valoare) {
  if (linii_.empty()) {
    linii_.reserve(512);  // an act's list has about four hundred lines
    chei_.reserve(512);
  }
  auto it = chei_.find(cheie);
  if (it == chei_.end()) it = chei_.emplace(std::string(cheie), Lant{}).first;
  const std::size_t linie = linii_.size();
  linii_.push_back({&it->first, std::move(valoare)});
  Lant& lant = it->second;
  if (lant.primul == kNiciuna) {
    lant.primul = linie;
  } else {
    linii_[lant.ultimul].urmatoarea = linie;
  }
  lant.ultimul = linie;
  ++ramase_;
}

void ListaCuvinteCheie::Seteaza(std::string_view cheie, std::string valoare) {
  auto it = chei_.find(cheie);
  const bool exista = it != chei_.end() && it->second.primul != kNiciuna;
  if (!exista) {
    if (!valoare.empty()) Adauga(cheie, std::move(valoare));
    return;
  }
  Lant& lant = it->second;
  LinieInterna& prima = linii_[lant.primul];
  if (!valoare.empty()) {
    prima.valoare = std::move(valoare);
    return;
  }
  prima.stearsa = true;
  // The key's next live line takes over: after A=1 and an appended A=3, clearing A makes
  // Valoare("A") return "3".
  lant.primul = prima.urmatoarea;
  if (lant.primul == kNiciuna) lant.ultimul = kNiciuna;
  --ramase_;
}

void ListaCuvinteCheie::SeteazaBifa(std::string_view cheie, bool bifat) {
  Seteaza(cheie, std::string(bifat ? kBifaPusa : kBifaGoala));
}

void ListaCuvinteCheie::SeteazaValoare(std::string_view cheie, std::string valoare) {
  if (!Contine(cheie)) Adauga(cheie, {});
  const bool gol = valoare.empty();
  Seteaza(cheie, std::move(valoare));
  // When a later line of the key took over, the key keeps that line's value instead of an empty
  // one.
  if (gol && !Contine(cheie)) Adauga(cheie, {});
}

std::vector<ListaCuvinteCheie::Linie> ListaCuvinteCheie::Linii() const {
  std::vector<Linie> linii;
  linii.reserve(ramase_);
  for (const LinieInterna& linie : linii_) {
    if (!linie.stearsa) linii.push_back({*linie.cheie, linie.valoare});
  }
  return linii;
}

}  // namespace zav::registry
