#pragma once
// A few acts of a report's query, by their rows in its result, made into report rows one column
// at a time. The values of a column lie together in the table's memory: one column read down
// many acts costs a fraction of every field of each act read in turn.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Query.h"
#include "RaportActe.h"

namespace zav::shell {

class LotActe {
 public:
  /// The columns a report reads; its query names them in this order.
  enum Coloana : int {
    IDDOS, NRACT, DATAACT, NUMESOL, STRSOL, NRSOL, SCSOL, ETSOL, APSOL, LOCSOL, JUDSOL,
    STRIMOB, NRIMOB, SCIMOB, ETIMOB, APIMOB, SATIMOB, LOCIMOB, JUDIMOB,
    SCOPINV, OPERATIUNE, DENACT, VALOAREINV, PROIECTANT, kColoane
  };
  static constexpr std::array<std::string_view, kColoane> kNumeColoane = {
      "IDDOS", "NRACT", "DATAACT", "NUMESOL", "STRSOL", "NRSOL", "SCSOL", "ETSOL", "APSOL", "LOCSOL", "JUDSOL",
      "STRIMOB", "NRIMOB", "SCIMOB", "ETIMOB", "APIMOB", "SATIMOB", "LOCIMOB", "JUDIMOB",
      "SCOPINV", "OPERATIUNE", "DENACT", "VALOAREINV", "PROIECTANT"};

  explicit LotActe(const db::Query& acte);

  /// A column of a row of the query's result.
  db::Value Valoare(int rand, Coloana coloana) const;
  /// The same as trimmed text.
  std::string Text(int rand, Coloana coloana) const;

  void Adauga(int rand) { randuri_.push_back(rand); }
  size_t Marime() const { return randuri_.size(); }
  void Goleste() { randuri_.clear(); }

  /// Fills the first Marime() rows of `randuri` (which has room for them) with the acts' report
  /// rows, numbered from `primulNumar`, in place of what they held.
  void Completeaza(const DefinitieRaport& raport, int primulNumar, const std::u16string& unitate,
                   std::vector<RandRaport>& randuri);

 private:
  struct Parte {
    Coloana coloana;
    std::string_view inainte;
  };

  /// Reads the stored text of a column for the acts `trebuie` asks for (all of them without it).
  void Citeste(Coloana coloana, const std::function<bool(size_t)>& trebuie);
  void Citeste(Coloana coloana);
  /// Appends the text of the column read last, wide.
  void AdaugaCitit(Coloana coloana, size_t act, std::u16string& tinta) const;
  /// Column `coloana` of every act into column `tinta` of its row.
  void Lat(Coloana coloana, std::vector<RandRaport>& randuri, size_t tinta);
  void NumarSiData(std::vector<RandRaport>& randuri, size_t tinta);
  void Scop(std::vector<RandRaport>& randuri, size_t tinta);
  template <size_t N>
  void Adresa(Coloana strada, const std::array<Parte, N>& parti, std::vector<RandRaport>& randuri, size_t tinta);

  const db::Query& acte_;
  std::array<int, kColoane> indici_{};
  std::vector<int> randuri_;
  std::vector<std::optional<std::string_view>> citite_;  // the column read last, trimmed, by act
  // What Citeste asks the query for, kept from one column to the next.
  std::vector<int> cerute_;
  std::vector<size_t> acteCerute_;
  std::vector<std::optional<std::string_view>> stocate_;
};

}  // namespace zav::shell
