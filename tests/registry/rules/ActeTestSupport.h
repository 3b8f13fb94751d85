#pragma once
// Short ways to write a dossier's acts in tables of test cases.

#include <initializer_list>

#include "ActDosar.h"
#include "DataTestSupport.h"

namespace zav::registry::test {

/// One act of a case: its code and the columns the rules read.
struct A {
  const char* cod;
  db::Date data{};
  db::Date trans{};
  db::Date notResp{};
  const char* faza = "";
  db::Date notFinal{};
  db::Date notRecep{};
  const char* ctrlStad = "";
  db::Date ctrlTerm{};
};

/// The acts with IDACT 1, 2, 3, ...
inline ActeDosar acte(std::initializer_list<A> lista) {
  ActeDosar rezultat;
  double id = 0;
  for (const auto& a : lista) {
    ActDosar act;
    act.IDACT = ++id;
    act.TIPACT = a.cod;
    act.DATAACT = a.data;
    act.DATATRANS = a.trans;
    act.NOTRESP = a.notResp;
    act.NOTFAZA = a.faza;
    act.NOTFINAL = a.notFinal;
    act.NOTRECEP = a.notRecep;
    act.CTRLSTAD = a.ctrlStad;
    act.CTRLTERM = a.ctrlTerm;
    rezultat.push_back(act);
  }
  return rezultat;
}

}  // namespace zav::registry::test
