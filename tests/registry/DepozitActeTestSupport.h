#pragma once
// A prepared data folder with dossiers, and short ways to save acts into it and read them back.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DepozitActe.h"
#include "EroareRegistru.h"
#include "ListaCampuriAct.h"
#include "RandIncarcat.h"
#include "RegistruTestSupport.h"

namespace zav::registry::test {

/// The field list of an ordinary act: a plot of 100 square metres and an applicant.
inline ListaCampuriAct campuriAct(std::initializer_list<std::pair<const char*, std::string>> extra = {}) {
  ListaCampuriAct lista;
  lista.Seteaza("NUMESOL", "Popescu Ion");
  lista.Seteaza("SUPIMOB", "100");
  for (const auto& [cheie, valoare] : extra) lista.Seteaza(cheie, valoare);
  return lista;
}

inline std::string continutFisier(const std::filesystem::path& cale) {
  std::ifstream in(cale, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DepozitActeTest : public ::testing::Test {
 protected:
  void SetUp() override { s.servicii.CreeazaTabele(); }

  const std::filesystem::path& date() const { return s.date(); }

  /// Adds a dossier row and returns its id.
  double dosar(const std::string& tip, const std::string& etapa = "Dosar nou") {
    double id = ++ultimulDosar;
    executa(date(),
            "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA) VALUES (:ID, :D, :T, :E)",
            {{"ID", id}, {"D", db::Date{2024, 1, 10}}, {"T", tip}, {"E", etapa}});
    return id;
  }

  double salveaza(const std::string& tip, const std::string& numar, double idDos,
                  const ListaCampuriAct& campuri = campuriAct(), db::Date data = {2024, 3, 4},
                  double idAct = 0, bool stergeDocx = false) {
    return SalveazaAct(s.servicii, date(),
                       {.tipAct = tip,
                        .numar = numar,
                        .idDos = idDos,
                        .dataAct = data,
                        .campuri = campuri,
                        .idAct = idAct,
                        .StergeDocx = stergeDocx},
                       &avertismente);
  }

  /// The message a save throws; "" when it goes through.
  std::string mesajSalvare(const std::string& tip, const std::string& numar, double idDos,
                           const ListaCampuriAct& campuri = campuriAct(),
                           db::Date data = {2024, 3, 4}, double idAct = 0) {
    try {
      salveaza(tip, numar, idDos, campuri, data, idAct);
      return {};
    } catch (const EroareRegistru& e) {
      return e.what();
    }
  }

  /// One column of an act, as text ("" for null).
  std::string coloanaAct(double idAct, const std::string& coloana) {
    auto randuri = citeste(date(), "SELECT " + coloana + " FROM \"Acte.dbf\" WHERE IDACT=:ID",
                           {{"ID", idAct}});
    if (randuri.size() != 1) return "(fara act)";
    return randuri[0][0].asText();
  }

  /// The act as an editor loads it for editing: its stored row and the regime texts given.
  ActIncarcat incarcaAct(double idAct, std::map<double, std::string> texteRegim = {}) {
    db::Connection conexiune(date());
    db::Query rand(conexiune);
    rand.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    rand.params().setFloat("ID", idAct);
    rand.open();
    return {RandIncarcat(rand), std::move(texteRegim)};
  }

  std::string coloanaDosar(double idDos, const std::string& coloana) {
    auto randuri = citeste(date(), "SELECT " + coloana + " FROM \"Dosare.dbf\" WHERE IDDOS=:ID",
                           {{"ID", idDos}});
    return randuri.size() == 1 ? randuri[0][0].asText() : "(fara dosar)";
  }

  std::size_t randuri(const std::string& tabel) {
    return citeste(date(), "SELECT * FROM \"" + tabel + "\"").size();
  }

  /// The bytes of every table, to show that a refused save wrote nothing.
  std::map<std::string, std::string> instantaneu() {
    std::map<std::string, std::string> fisiere;
    for (const char* tabel :
         {"Acte.dbf", "NrActe.dbf", "Regimuri.dbf", "Dosare.DBF", "LOG.DBF"}) {
      fisiere[tabel] = continutFisier(date() / tabel);
    }
    return fisiere;
  }

  std::vector<std::string> jurnal() {
    std::vector<std::string> linii;
    for (const auto& rand : citeste(date(), "SELECT ACTIUNE FROM \"Log.dbf\"")) {
      linii.push_back(rand[0].asText());
    }
    return linii;
  }

  ServiciiDeTest s;
  std::vector<std::string> avertismente;
  double ultimulDosar = 0;
};

}  // namespace zav::registry::test
