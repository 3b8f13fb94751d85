#pragma once
// A data folder with the authority's settings, dossiers with an applicant, and an act editor
// prepared on their rows the way the dossier list prepares it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "DepozitActeTestSupport.h"
#include "EditorAct.h"
#include "Query.h"

namespace zav::registry::test {

/// The authority of the tests: county CLUJ (index 12), locality DEJ.
inline constexpr const char* kUnitate = "PRIMARIA MUNICIPIULUI DEJ";

class EditorActTest : public DepozitActeTest {
 protected:
  void SetUp() override {
    DepozitActeTest::SetUp();
    s.servicii.ScrieSetare("CONST", "UNITATE", kUnitate);
    s.servicii.ScrieSetare("CONST", "LOCALIT", "DEJ");
    s.servicii.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
  }

  StareEditorAct& st() { return editor.Stare(); }
  ValoareControl& c(std::string_view nume) { return editor.Stare()[nume]; }

  /// A dossier with a whole applicant.
  double dosarCuSolicitant(const std::string& tip, const std::string& judet = "BIHOR") {
    double id = ++ultimulDosar;
    executa(date(),
            "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA, NUMESOL, CNPSOL, "
            "CISeriaSol, CINrSol, CIPolSol, CIDataSol, JudSol, LocSol, SatSol, StrSol, NrSol, "
            "ScSol, EtSol, ApSol, CodSol, TaraSol, TelSol, EmailSol, ReprezSol, CUISol, "
            "TitRepSol, ImpRepSol) VALUES (:ID, :D, :T, 'Dosar nou', 'Ionescu Maria', "
            "'2850315125434', 'CJ', '123456', 'SPCLEP Dej', :CI, :J, 'Dej', 'Ocna', "
            "'Principala', '12', 'B', '2', '7', '405200', 'ROMANIA', '0744123456', "
            "'maria@exemplu.ro', 'SC Casa SRL', '18547290', 'x', 'X')",
            {{"ID", id}, {"D", db::Date{2024, 1, 10}}, {"T", tip}, {"CI", db::Date{2019, 6, 1}},
             {"J", judet}});
    return id;
  }

  /// The dossier's row, as the dossier list's query stands on it.
  const db::Query& randDosar(double idDos) {
    return rand("SELECT * FROM \"" + date().string() + "/Dosare.dbf\" WHERE IDDOS=:ID", idDos);
  }
  const db::Query& randAct(double idAct) {
    return rand("SELECT * FROM \"" + date().string() + "/Acte.dbf\" WHERE IDACT=:ID", idAct);
  }

  void pregatesteNou(double idDos) { editor.PregatesteActNou(randDosar(idDos)); }
  void pregatesteModificare(double idAct) { editor.PregatesteModificare(randAct(idAct)); }

  /// Saves the acts in order, each with the ordinary field list; the last id.
  double lant(double idDos, std::initializer_list<const char*> coduri,
              const ListaCampuriAct& campuri = campuriAct({{"DATATRANS", "20.03.2024"}})) {
    double id = 0;
    for (const char* cod : coduri) id = salveaza(cod, std::to_string(++numar), idDos, campuri);
    return id;
  }

  EditorAct editor{s.servicii};
  int numar = 100;

 private:
  const db::Query& rand(const std::string& sql, double id) {
    query_.reset();
    conexiune_ = std::make_unique<db::Connection>(date());
    query_ = std::make_unique<db::Query>(*conexiune_);
    query_->setSql(sql);
    query_->params().setFloat("ID", id);
    query_->open();
    EXPECT_FALSE(query_->isEmpty()) << sql;
    return *query_;
  }

  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> query_;
};

/// An act code in a dossier type it belongs to.
struct CodInDosar {
  const char* cod;
  const char* tip;
};

inline const std::vector<CodInDosar>& toateCodurile() {
  static const std::vector<CodInDosar> coduri{
      {"F_CU_01", "Informare"},         {"F_CU_05", "Informare"},
      {"F_CU_02", "Operatiuni cadastrale"}, {"F_CU_06", "Operatiuni cadastrale"},
      {"F_CU_04", "Construire"},        {"F_CU_07_0", "Construire"},
      {"F_A_01", "Desfiintare"},        {"F_A_04", "Construire si desfiintare"},
      {"F_AR_01", "Regularizare"},      {"F_AR_02", "Regularizare"},
      {"F_NOT_01", "Lucrari prin notificare"}, {"F_NOT_02", "Lucrari prin notificare"},
      {"F_NOT_03", "Lucrari prin notificare"}, {"F_NOT_04", "Lucrari prin notificare"},
      {"F_NOT_05", "Lucrari prin notificare"}, {"F_NOT_06", "Lucrari prin notificare"},
      {"F_NOT_07", "Lucrari prin notificare"}, {"F_05", "Aviz de amplasare"},
      {"F_06", "Aviz de amplasare"},    {"F_A_05", "Avizul primarului"},
      {"F_A_06", "Avizul primarului"},  {"F_03", "Control si contraventii"},
  };
  return coduri;
}

/// The key lines of a field list, "NAME=VALUE", in order.
inline std::vector<std::string> linii(const ListaCampuriAct& lista) {
  std::vector<std::string> rezultat;
  for (const auto& camp : lista.Campuri()) rezultat.push_back(camp.nume + "=" + camp.valoare);
  return rezultat;
}

}  // namespace zav::registry::test
