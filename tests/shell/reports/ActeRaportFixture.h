#pragma once
// A data folder with dossiers and their acts saved through the act store, as the act editor saves
// them: certificates and permits of every kind the reports list, with Romanian names and
// addresses, dated from a given day backwards.

#include <string>
#include <vector>

#include "DepozitActe.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "TDBFOperatie.h"

namespace zav::test {

struct ActRaport {
  std::string tipDosar;
  std::vector<std::string> coduri;  // the dossier's chain, request first
  std::string solicitant;
  std::string adresa;   // STRSOL
  std::string localitate;
  std::string scop;     // SCOPINV of construction acts, OPERATIUNE of cadastral ones
  std::string valoare;  // VALOAREINV of permits
};

inline const std::vector<ActRaport>& ActeRaport() {
  static const std::vector<ActRaport> acte = {
      {"Informare", {"F_CU_01", "F_CU_05"}, "Popescu Ion", "Str. Mihai Viteazu", "Brașov", "", ""},
      {"Operatiuni cadastrale", {"F_CU_02", "F_CU_06"}, "Ștefănescu Ana", "Str. Lungă", "Săcele", "Dezmembrare teren", ""},
      {"Construire", {"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"}, "Țânțăreanu Mircea", "Bd. Eroilor", "Brașov",
       "Locuință P+1E", "450000"},
      {"Regularizare", {"F_AR_01", "F_AR_02"}, "SC Construct SRL", "Str. Fabricii", "Codlea", "Hală depozitare",
       "1.250.000"},
      {"Desfiintare", {"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"}, "Albu Ioana", "Str. Morii", "Ghimbav",
       "Desființare anexă", "12000,50"},
      {"Informare", {"F_CU_01", "F_CU_05"}, "popescu ion", "Str. Mihai Viteazu", "Brașov", "", ""},
  };
  return acte;
}

/// Creates the tables when missing and saves the dossiers of ActeRaport() with their acts; the
/// acts of dossier i are dated `ultimaZi` minus i days minus their place in the chain, so that
/// the last 30 days hold them all. Returns the number of acts saved.
inline int ScrieActeRaport(registry::ServiciiProgram& servicii, db::Date ultimaZi) {
  servicii.CreeazaTabele();
  const std::filesystem::path& date = servicii.Foldere().DataDir;
  int salvate = 0;
  double idDosar = 0;
  {
    registry::TDBFOperatie operatie(date, false);
    auto maxim = operatie.NouQuery("SELECT MAX(IDDOS) AS M FROM \"Dosare.dbf\"");
    maxim->open();
    if (!maxim->fieldByName("M").isNull()) idDosar = maxim->fieldByName("M").asFloat();
  }
  const std::vector<ActRaport>& acte = ActeRaport();
  for (size_t i = 0; i < acte.size(); ++i) {
    const ActRaport& a = acte[i];
    {
      registry::TDBFOperatie operatie(date, true);
      auto dosar = operatie.NouQuery(
          "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA, NUMESOL) VALUES (:ID, :D, :T, :E, :N)");
      dosar->params().setFloat("ID", ++idDosar);
      dosar->params().setDate("D", db::Date::fromDayNumber(ultimaZi.toDayNumber() - 10 - static_cast<long>(i)));
      dosar->params().setText("T", a.tipDosar);
      dosar->params().setText("E", "Dosar nou");
      dosar->params().setText("N", a.solicitant);
      dosar->execSql();
    }
    for (size_t k = 0; k < a.coduri.size(); ++k) {
      const db::Date zi = db::Date::fromDayNumber(ultimaZi.toDayNumber() - static_cast<long>(i) -
                                                  static_cast<long>(a.coduri.size() - 1 - k));
      registry::ListaCampuriAct campuri;
      campuri.Seteaza("NUMESOL", a.solicitant);
      campuri.Seteaza("STRSOL", a.adresa);
      campuri.Seteaza("NRSOL", std::to_string(3 + i));
      campuri.Seteaza("LOCSOL", a.localitate);
      campuri.Seteaza("JUDSOL", "Brașov");
      campuri.Seteaza("STRIMOB", "Str. Câmpului");
      campuri.Seteaza("NRIMOB", std::to_string(10 + i));
      campuri.Seteaza("LOCIMOB", a.localitate);
      campuri.Seteaza("SUPIMOB", "500");
      if (!a.scop.empty()) campuri.Seteaza(a.tipDosar == "Operatiuni cadastrale" ? "OPERATIUNE" : "SCOPINV", a.scop);
      if (!a.valoare.empty()) campuri.Seteaza("VALOAREINV", a.valoare);
      if (!a.valoare.empty()) campuri.Seteaza("PROIECTANT", "SC Arhitect Proiect SRL");
      if (a.coduri[k] == "F_CU_07_0") campuri.SeteazaData("DATATRANS", zi);
      registry::SalveazaAct(servicii, date,
                            {.tipAct = a.coduri[k],
                             .numar = registry::UrmatorulNumarAct(servicii, date, zi),
                             .idDos = idDosar,
                             .dataAct = zi,
                             .campuri = campuri});
      ++salvate;
    }
  }
  return salvate;
}

}  // namespace zav::test
