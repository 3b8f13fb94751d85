// The rules that tie an act's columns, checked on the row an edit stores: each column the edit
// writes with the edit's value, every other one as it is stored now, another computer's change
// made since the act was loaded included.

#include <set>

#include "DepozitActeIntern.h"
#include "EroareRegistru.h"
#include "ReguliColoaneAct.h"

namespace zav::registry::depozit {

namespace {

class RandImbinat : public ValoriAct {
 public:
  RandImbinat(const ListaCampuriAct& campuri, const ScriereModificare& scriere,
              const db::Query& stocat)
      : campuri_(campuri), stocat_(stocat) {
    for (const auto& atribuire : scriere.atribuiri) scrise_.insert(atribuire.first);
  }

  std::string Text(std::string_view coloana) const override {
    if (scrise_.contains(coloana)) return campuri_.Valoare(coloana);
    const int index = stocat_.fieldIndex(coloana);
    return index < 0 ? std::string() : stocat_.field(index).value().asText();
  }

 private:
  const ListaCampuriAct& campuri_;
  const db::Query& stocat_;
  std::set<std::string, std::less<>> scrise_;
};

}  // namespace

void VerificaReguliRandImbinat(std::string_view tipAct, std::string_view tipDos,
                               const ListaCampuriAct& campuri, const ScriereModificare& scriere,
                               const db::Query& stocat) {
  const ValoriLista proprii(campuri);
  const RandImbinat imbinat(campuri, scriere, stocat);
  for (const RegulaColoaneAct& regula : ReguliColoaneAct()) {
    if (regula.IncalcataDe(tipAct, tipDos, imbinat) && !regula.IncalcataDe(tipAct, tipDos, proprii)) {
      throw EroareRegistru(std::string(regula.mesaj));
    }
  }
}

}  // namespace zav::registry::depozit
