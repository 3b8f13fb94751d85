#pragma once
// A data folder with dossiers and acts written straight into the tables, the authority's
// settings, and the keywords of an act as printing builds them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ActeListareFixture.h"
#include "CuvinteCheieAct.h"
#include "DateAutoritate.h"
#include "ListaCuvinteCheie.h"
#include "RegistruTestSupport.h"
#include "TDBFOperatie.h"

namespace zav::registry::test {

class ListareTest : public ::testing::Test {
 protected:
  void SetUp() override { s.servicii.CreeazaTabele(); }

  const std::filesystem::path& date() const { return s.date(); }

  double dosar(const std::string& tip) {
    double id = ++ultimulDosar_;
    scrieDosar(date(), id, tip);
    return id;
  }

  /// Writes an act row: its id, dossier, code, number (its id) and date 04.03.2025 unless
  /// `coloane` says otherwise. Returns the act's id.
  double act(double idDos, const std::string& cod, Coloane coloane = {}) {
    double id = ++ultimulAct_;
    scrieAct(date(), id, idDos, cod, std::move(coloane));
    return id;
  }

  void autoritate(const std::map<std::string, std::string>& setari) {
    for (const auto& [cheie, valoare] : setari) s.servicii.ScrieSetare("CONST", cheie, valoare);
  }

  /// The keywords printing fills the act's model with.
  ListaCuvinteCheie cuvinte(double idAct) {
    db::Connection conexiune(date());
    db::Query query(conexiune);
    query.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    query.params().setFloat("ID", idAct);
    query.open();
    ListaCuvinteCheie valori;
    CuvinteCheieListare(date(), query, DateAutoritate::Citeste(s.servicii), valori);
    return valori;
  }

  ServiciiDeTest s;

 private:
  double ultimulDosar_ = 0;
  double ultimulAct_ = 0;
};

/// The value of the key, or "(lipseste)" when the list has no line for it.
inline std::string valoare(const ListaCuvinteCheie& lista, const std::string& cheie) {
  const std::string* v = lista.Cauta(cheie);
  return v == nullptr ? "(lipseste)" : *v;
}

}  // namespace zav::registry::test
