/*
 * Checks CalculeazaEtapaDosar, which derives a dossier's new stage and deadline from the dossier
 * type, the stage stored so far and the dossier's acts. A single table covers every dossier type.
 * Each row is run in turn, and both the stage and the deadline are compared. The row's index goes
 * into each failure message, so that a failing row can be found.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActeTestSupport.h"
#include "EtapaDosar.h"

namespace {

using zav::db::Date;
using namespace zav::registry;
using zav::registry::test::A;
using zav::registry::test::acte;

// One row of the table. The acts get IDACT 1, 2, 3, ... in the order listed, through acte().
struct Caz {
  const char* tip;
  const char* etapa;  // the stage passed in
  ActeDosar acte;
  const char* etapaNoua;
  Date termen;  // invalid: none
};

// The stage passed in comes back unchanged when the type is unknown or when no act moves the
// dossier on, as in the "Dosar nou" rows with no acts. A stored "Dosar inchis" is kept even though
// the acts would give "Certificat emis". An empty stage is always replaced. Dossier types match
// regardless of case, so "INFORMARE" behaves like "Informare".
TEST(EtapaDosar, StageAndDeadlineOfEveryType) {
  const Date vineri{2024, 4, 26};  // 5 working days later: 8 May 2024 (1, 3, 6 May are holidays)
  const Date notif{2024, 3, 1};    // 15 working days later: 22 March 2024
  // From the request, Informare counts 5 working days and the cadastral request 10. Construire and
  // Notificare count 15 working days, so the Friday notif gives a deadline three weeks later.
  // F_A_01 and F_AR_01 count 30 calendar days. A transmitted final act gives "Finalizat", with its
  // transmission date as the deadline. A transmitted F_CU_07_0 instead gives "Certificat transmis"
  // with no deadline. Once F_03 is communicated, its deadline is CTRLTERM when set, otherwise 15
  // calendar days after transmission. CTRLSTAD matches regardless of case. "In curs" counts only
  // after communication, and "finalizat" ends on the report's date.
  const std::vector<Caz> cazuri{
      // Information and cadastral certificates.
      {"Informare", "Dosar nou", {}, "Dosar nou", {}},
      {"Informare", "Dosar nou", acte({{"F_CU_01", vineri}}), "Cerere inregistrata",
       {2024, 5, 8}},
      {"INFORMARE", "", acte({{"F_CU_01", vineri}, {"F_CU_05"}}), "Certificat emis", {2024, 5, 8}},
      {"Informare", "", acte({{"F_CU_01", vineri}, {"F_CU_05", {}, {2024, 5, 20}}}), "Finalizat",
       {2024, 5, 20}},
      {"Informare", "Dosar inchis", acte({{"F_CU_01", vineri}, {"F_CU_05"}}), "Dosar inchis",
       {2024, 5, 8}},
      {"Operatiuni cadastrale", "", acte({{"F_CU_02", {2024, 3, 1}}}), "Cerere inregistrata",
       {2024, 3, 15}},
      // Building group.
      {"Construire", "", acte({{"F_CU_04", notif}}), "Cerere inregistrata", {2024, 3, 22}},
      {"Construire", "", acte({{"F_CU_04", notif}, {"F_CU_07_0"}}), "Certificat emis",
       {2024, 3, 22}},
      {"Construire", "", acte({{"F_CU_04", notif}, {"F_CU_07_0", {}, {2024, 3, 8}}}),
       "Certificat transmis", {}},
      {"Construire", "",
       acte({{"F_CU_04", notif}, {"F_CU_07_0", {}, {2024, 3, 8}}, {"F_A_01", {2024, 3, 10}}}),
       "Cerere autorizatie inregistrata", {2024, 4, 9}},
      {"Desfiintare", "",
       acte({{"F_CU_04", notif}, {"F_CU_07_0", {}, {2024, 3, 8}}, {"F_A_01", {2024, 3, 10}},
             {"F_A_04"}}),
       "Autorizatie emisa", {2024, 4, 9}},
      {"Construire", "",
       acte({{"F_CU_04", notif}, {"F_CU_07_0", {}, {2024, 3, 8}}, {"F_A_01", {2024, 3, 10}},
             {"F_A_04", {}, {2024, 4, 2}}}),
       "Finalizat", {2024, 4, 2}},
      {"Tip necunoscut", "Ceva", {}, "Ceva", {}},
      // Placement and mayor's notices.
      {"Aviz de amplasare", "Dosar nou", acte({{"F_05"}}), "Cerere aviz inregistrata", {}},
      {"Aviz de amplasare", "", acte({{"F_05"}, {"F_06"}}), "Aviz emis", {}},
      {"Avizul primarului", "", acte({{"F_A_05"}, {"F_A_06", {}, {2024, 2, 2}}}), "Finalizat",
       {2024, 2, 2}},
      {"Avizul primarului", "X", {}, "X", {}},
      // Regularisation.
      {"Regularizare", "", acte({{"F_AR_01", {2024, 1, 10}}}), "Cerere regularizare inregistrata",
       {2024, 2, 9}},
      {"Regularizare", "", acte({{"F_AR_01", {2024, 1, 10}}, {"F_AR_02"}}),
       "Autorizatie regularizare emisa", {2024, 2, 9}},
      {"Regularizare", "", acte({{"F_AR_01", {2024, 1, 10}}, {"F_AR_02", {}, {2024, 3, 3}}}),
       "Finalizat", {2024, 3, 3}},
      // Control report.
      {"Control si contraventii", "Dosar nou", {}, "Dosar nou", {}},
      {"Control si contraventii", "", acte({{"F_03", {2024, 5, 20}}}), "Proces-verbal intocmit",
       {}},
      {"Control si contraventii", "",
       acte({{.cod = "F_03", .data = {2024, 5, 20}, .trans = {2024, 6, 1},
              .ctrlTerm = {2024, 6, 20}}}),
       "Proces-verbal comunicat", {2024, 6, 20}},
      {"Control si contraventii", "",
       acte({{.cod = "F_03", .data = {2024, 5, 20}, .trans = {2024, 6, 1}}}),
       "Proces-verbal comunicat", {2024, 6, 16}},
      {"Control si contraventii", "",
       acte({{.cod = "F_03", .data = {2024, 5, 20}, .trans = {2024, 6, 1}, .ctrlStad = "In curs"}}),
       "Masuri in curs", {2024, 6, 16}},
      {"Control si contraventii", "",
       acte({{.cod = "F_03", .data = {2024, 5, 20}, .ctrlStad = "IN CURS"}}),
       "Proces-verbal intocmit", {}},
      {"Control si contraventii", "",
       acte({{.cod = "F_03", .data = {2024, 5, 20}, .ctrlStad = "finalizat"}}), "Finalizat",
       {2024, 5, 20}},
      // Works notification.
      {"Lucrari prin notificare", "Dosar nou", {}, "Dosar nou", {}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}}), "Notificare inregistrata",
       {2024, 3, 22}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}}),
       "Notificare inregistrata", {2024, 3, 22}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_02", notif}}), "Notificare inregistrata",
       {2024, 3, 22}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03"}}),
       "In clarificare", {2024, 3, 22}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03", {}, {}, {2024, 4, 1}}}),
       "In clarificare", {2024, 4, 22}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "Acord tacit - poate incepe dupa termen", {2024, 4, 6}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03", {}, {}, {2024, 4, 1}},
             {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "Acord tacit - poate incepe dupa termen", {2024, 5, 7}},
      // Two answers to clarifications: the latest one counts (6 May 2024, Easter Monday, is not
      // counted itself; 15 working days later is 27 May).
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03", {}, {}, {2024, 4, 1}},
             {"F_NOT_03", {}, {}, {2024, 5, 6}}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "Acord tacit - poate incepe dupa termen", {2024, 6, 11}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_03", {}, {}, {2024, 4, 1}},
             {"F_NOT_03", {}, {}, {2024, 5, 6}}, {"F_NOT_03"},
             {"F_NOT_06", {}, {}, {}, "IN_CLARIFICARE"}}),
       "In clarificare", {2024, 5, 27}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_06", {}, {}, {}, "IN_CLARIFICARE"}}), "In clarificare",
       {2024, 3, 22}},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_06", {}, {}, {}, "NECESITA_AUTORIZATIE"}}),
       "Necesita autorizatie", {}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_06", {}, {}, {}, "RESPINSA"}}),
       "Notificare respinsa", {}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_06"}}),
       "Notificare inregistrata", {}},
      // Without a notification date there is nothing to count from.
      {"Lucrari prin notificare", "", acte({{"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "Acord tacit - poate incepe dupa termen", {}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_04"}}),
       "Necesita autorizatie", {}},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_05"}}),
       "Notificare respinsa", {}},
      {"Lucrari prin notificare", "",
       acte({{.cod = "F_NOT_07", .notFinal = {2024, 8, 1}, .notRecep = {2024, 8, 9}}}),
       "Lucrari finalizate - receptie notificata", {2024, 8, 9}},
      {"Lucrari prin notificare", "", acte({{.cod = "F_NOT_07", .notFinal = {2024, 8, 1}}}),
       "Lucrari finalizate - receptie notificata", {2024, 8, 1}},
  };
  // For notifications, an F_NOT_03 with a reception date restarts the 15 working days from that
  // date, and only the latest reception counts. An F_NOT_03 without one leaves the deadline as it
  // was. ACORD_TACIT adds 15 calendar days to the analysis deadline: notif's deadline plus 15
  // gives the April 6 row. F_NOT_04 and F_NOT_05 match the NECESITA_AUTORIZATIE and RESPINSA
  // stages, and these, like an F_NOT_06 with no stage, leave no deadline. For F_NOT_07 the
  // deadline is NOTRECEP, or NOTFINAL when NOTRECEP is unset.
  for (std::size_t i = 0; i < cazuri.size(); ++i) {
    const auto& c = cazuri[i];
    auto rezultat = CalculeazaEtapaDosar(c.tip, c.etapa, c.acte);
    EXPECT_EQ(rezultat.ETAPA, c.etapaNoua) << "case " << i << ": " << c.tip;
    EXPECT_EQ(rezultat.TERMEN, c.termen) << "case " << i << ": " << c.tip;
  }
}

}  // namespace
