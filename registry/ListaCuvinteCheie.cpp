/*
 * Keeps key and value lines in insertion order, allowing duplicate keys. linii_ and sterse_ are
 * parallel: a deleted line is only flagged, so positions stored in index_ stay valid. index_ lists
 * each key's live positions in order, the first one being the key's value, and ramase_ counts the
 * live lines.
 */
#include "ListaCuvinteCheie.h"

namespace zav::registry {

void ListaCuvinteCheie::Goleste() {
  linii_.clear();
  sterse_.clear();
  index_.clear();
  ramase_ = 0;
}

const std::string* ListaCuvinteCheie::Cauta(std::string_view cheie) const {
  auto it = index_.find(cheie);
  // A key whose lines were all deleted stays in index_ with an empty list, and is treated as
  // absent.
  if (it == index_.end() || it->second.empty()) return nullptr;
  return &linii_[it->second.front()].valoare;
}

std::string ListaCuvinteCheie::Valoare(std::string_view cheie) const {
  const std::string* valoare = Cauta(cheie);
  return valoare == nullptr ? std::string() : *valoare;
}

void ListaCuvinteCheie::Adauga(std::string_view cheie, std::string valoare) {
  auto it = index_.find(cheie);
  if (it == index_.end()) it = index_.emplace(std::string(cheie), std::vector<std::size_t>{}).first;
  // The position is taken before push_back, so it equals the new line's index. Adding a key that
  // already exists adds a second line, and Cauta still returns the first.
  it->second.push_back(linii_.size());
  linii_.push_back({std::string(cheie), std::move(valoare)});
  sterse_.push_back(false);
  ++ramase_;
}

void ListaCuvinteCheie::Seteaza(std::string_view cheie, std::string valoare) {
  auto it = index_.find(cheie);
  const bool exista = it != index_.end() && !it->second.empty();
  if (valoare.empty()) {
    if (!exista) return;
    // Only the key's first live line is deleted, so a later line with the same key becomes its
    // value.
    sterse_[it->second.front()] = true;
    it->second.erase(it->second.begin());
    --ramase_;
  } else if (exista) {
    linii_[it->second.front()].valoare = std::move(valoare);
  } else {
    Adauga(cheie, std::move(valoare));
  }
}

void ListaCuvinteCheie::SeteazaBifa(std::string_view cheie, bool bifat) {
  Seteaza(cheie, std::string(bifat ? kBifaPusa : kBifaGoala));
}

void ListaCuvinteCheie::SeteazaValoare(std::string_view cheie, std::string valoare) {
  // Adding an empty line first means Seteaza below either overwrites it or deletes it.
  if (!Contine(cheie)) Adauga(cheie, {});
  const bool gol = valoare.empty();
  Seteaza(cheie, std::move(valoare));
  // When the empty value has removed the key's last line, an empty line is appended, so a key set
  // to an empty value keeps a line.
  if (gol && !Contine(cheie)) Adauga(cheie, {});
}

std::vector<ListaCuvinteCheie::Linie> ListaCuvinteCheie::Linii() const {
  std::vector<Linie> linii;
  // ramase_ equals the number of unflagged lines, so this reserves exactly the right size; the
  // copy keeps the original order.
  linii.reserve(ramase_);
  for (std::size_t i = 0; i < linii_.size(); ++i) {
    if (!sterse_[i]) linii.push_back(linii_[i]);
  }
  return linii;
}

}  // namespace zav::registry
