// Dropping the regime texts an act no longer uses, for its four ids at once: one pass over the
// acts finds which of them are still referred to, one pass over the texts deletes the others.
// Checking id by id would read both tables four times each, and the act table is the largest.

#include <algorithm>
#include <vector>

#include "CatalogColoane.h"
#include "DepozitActeIntern.h"
#include "RegimuriText.h"

namespace zav::registry::depozit {

namespace {

/// A run of consecutive ids [prim, ultim], every one of them in the set it was made from. The
/// ids one save writes are consecutive, so an act's ids usually make one run, and one range test
/// per column replaces four equality tests.
struct Interval {
  double prim;
  double ultim;
};

std::vector<Interval> intervale(const std::array<double, 4>& idRegimuri) {
  std::vector<double> ids;
  for (double id : idRegimuri) {
    if (id > 0) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  std::vector<Interval> rezultat;
  for (double id : ids) {
    if (!rezultat.empty() && id <= rezultat.back().ultim + 1) {
      rezultat.back().ultim = std::max(rezultat.back().ultim, id);
    } else {
      rezultat.push_back({id, id});
    }
  }
  return rezultat;
}

std::string numeParametru(int numar) {
  std::string nume = "P";
  nume += std::to_string(numar);
  return nume;
}

/// "(C>=:P0 AND C<=:P1) OR ..." for every column and interval, with its parameters set.
std::string conditieIntervale(db::Query& query, const std::vector<std::string>& coloane,
                              const std::vector<Interval>& intervale) {
  std::string conditie;
  int parametru = 0;
  for (const auto& coloana : coloane) {
    for (const auto& interval : intervale) {
      std::string prim = numeParametru(parametru++);
      std::string ultim = numeParametru(parametru++);
      conditie += std::string(conditie.empty() ? "(" : " OR (") + coloana + ">=:" + prim + " AND " +
                  coloana + "<=:" + ultim + ")";
      query.params().setFloat(prim, interval.prim);
      query.params().setFloat(ultim, interval.ultim);
    }
  }
  return conditie;
}

/// The ids of the list that no act refers to any more (0 where one still does).
std::array<double, 4> iduriNefolosite(TDBFOperatie& operatie,
                                      const std::array<double, 4>& idRegimuri) {
  std::vector<std::string> coloane;
  for (auto regim : NumeRegimuri()) coloane.push_back(CampIdRegim(regim));
  auto folosite = operatie.NouQuery();
  std::string conditie = conditieIntervale(*folosite, coloane, intervale(idRegimuri));
  folosite->setSql("SELECT " + coloane[0] + "," + coloane[1] + "," + coloane[2] + "," +
                   coloane[3] + " FROM \"Acte.dbf\" WHERE " + conditie);
  folosite->open();
  std::array<double, 4> nefolosite = idRegimuri;
  for (; !folosite->eof(); folosite->next()) {
    for (int i = 0; i < 4; ++i) {
      double id = folosite->field(i).asFloat();
      for (double& candidat : nefolosite) {
        if (candidat == id) candidat = 0;
      }
    }
  }
  return nefolosite;
}

}  // namespace

void StergeRegimuriNefolosite(TDBFOperatie& operatie, const std::array<double, 4>& idRegimuri) {
  if (intervale(idRegimuri).empty()) return;
  std::vector<Interval> deSters = intervale(iduriNefolosite(operatie, idRegimuri));
  if (deSters.empty()) return;
  auto sterge = operatie.NouQuery();
  std::string conditie = conditieIntervale(*sterge, {"IDREG"}, deSters);
  sterge->setSql("DELETE FROM \"Regimuri.dbf\" WHERE " + conditie);
  sterge->execSql();
}

}  // namespace zav::registry::depozit
