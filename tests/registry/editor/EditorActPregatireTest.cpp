// Preparing the act editor: for a new act of each dossier type, the act that follows, what it
// copies and the number proposed; for an act being edited, every stored value back in its control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cp1250.h"
#include "EditorActTestSupport.h"
#include "EroareRegistru.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

class EditorActPregatireTest : public EditorActTest {
 protected:
  std::string mesajModificare(double idAct) {
    try {
      pregatesteModificare(idAct);
      return {};
    } catch (const EroareRegistru& e) {
      return e.what();
    }
  }
};

TEST_F(EditorActPregatireTest, ANewActCopiesTheApplicantOfTheDossierAndProposesTheNumber) {
  // A new act in an Informare dossier with no acts starts as F_CU_01 with IdAct 0, the number 1
  // both shown and proposed, and the applicant and property copied from the dossier.
  double dos = dosarCuSolicitant("Informare");
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_CU_01");
  EXPECT_EQ(st().NumeAct, "F_CU_01 - Cerere certificat de urbanism de informare");
  EXPECT_EQ(st().IdDos, dos);
  EXPECT_EQ(st().IdAct, 0);
  EXPECT_EQ(c("NrAct").text, "1");
  EXPECT_EQ(st().NrPropus, "1");
  // 2024-05-06 is the date this fixture treats as today; an empty optional date also shows it when
  // editing.
  EXPECT_EQ(c("DataAct").data, (Date{2024, 5, 6}));
  EXPECT_EQ(c("NumeSol").text, "Ionescu Maria");
  EXPECT_EQ(c("StrSol").text, "Principala");
  EXPECT_EQ(c("CodSol").text, "405200");
  EXPECT_EQ(c("JudSol").TextAles(), "BIHOR");
  EXPECT_TRUE(c("CIDataSol").bifat);
  EXPECT_EQ(c("CIDataSol").data, (Date{2019, 6, 1}));
  EXPECT_TRUE(c("TitRepSol").bifat) << "the dossier's flag in any letter case";
  EXPECT_FALSE(c("ImpRepSol").bifat) << "the holder's flag wins";
  EXPECT_EQ(c("JudImob").TextAles(), "CLUJ");
  EXPECT_EQ(c("LocImob").text, "DEJ");
  // The area is not copied from the dossier, and the land type and first communication mode start
  // checked.
  EXPECT_EQ(c("SupImob").text, "");
  EXPECT_TRUE(c("TipTeren").bifat);
  EXPECT_TRUE(c("Com1Imob").bifat);
  EXPECT_FALSE(c("DataCerere").bifat);
  EXPECT_EQ(st().paginaActiva, "Solicitant");
  EXPECT_FALSE(st().Incarcare);
}

// The dossier dialog keeps a county its list lacks; the act copies it as the dialog stored it,
// and finds a listed one written with diacritics or in another letter case.
TEST_F(EditorActPregatireTest, ANewActKeepsTheDossiersCountyAlsoWhenTheListLacksIt) {
  pregatesteNou(dosarCuSolicitant("Informare", "ATLANTIDA"));
  // The county missing from the list is added as a choice, so it is selected and written to JUDSOL
  // unchanged.
  EXPECT_EQ(c("JudSol").TextAles(), "ATLANTIDA");
  ListaCampuriAct lista;
  editor.CompleteazaValori(lista);
  EXPECT_EQ(lista.Valoare("JUDSOL"), "ATLANTIDA");

  // A listed county written with diacritics selects the plain entry BRASOV, while the field still
  // keeps the dossier's spelling Brașov; the list is back to 42 entries, so the county added for
  // the earlier dossier was dropped.
  pregatesteNou(dosarCuSolicitant("Informare", "Brașov"));
  EXPECT_EQ(c("JudSol").TextAles(), "BRASOV");
  EXPECT_EQ(c("JudSol").alegeri.size(), 42u) << "the county added for the dossier before is gone";
  editor.CompleteazaValori(lista);
  EXPECT_EQ(lista.Valoare("JUDSOL"), "Brașov");
}

TEST_F(EditorActPregatireTest, AnInformationDossiersSecondActIsTheCertificateOfItsRequest) {
  double dos = dosarCuSolicitant("Informare");
  // The request F_CU_01, numbered 7 and dated 2024-03-04, is the source of everything the
  // certificate copies below.
  salveaza("F_CU_01", "7", dos,
           campuriAct({{"NUMESOL", "Ionescu Maria"}, {"STRIMOB", "Garii"}, {"CONSTR", "X"},
                       {"COMUNICARE", "3"}, {"EXTRASCF", "X"}, {"TAXA", "35"}}),
           Date{2024, 3, 4});
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_CU_05");
  // The certificate takes its request's number read-only and its date checked but disabled, so
  // neither can be edited there.
  EXPECT_EQ(c("NrCerere").text, "7");
  EXPECT_TRUE(c("NrCerere").doarCitire);
  EXPECT_TRUE(c("DataCerere").bifat);
  EXPECT_FALSE(c("DataCerere").activ);
  EXPECT_EQ(c("DataCerere").data, (Date{2024, 3, 4}));
  EXPECT_EQ(c("StrImob").text, "Garii");
  EXPECT_EQ(c("SupImob").text, "100");
  EXPECT_TRUE(c("TipCon").bifat);
  EXPECT_FALSE(c("TipTeren").bifat);
  // COMUNICARE "3" in the request ticks the third communication mode and clears the first, checked
  // by default in a new act.
  EXPECT_TRUE(c("Com3Imob").bifat);
  EXPECT_FALSE(c("Com1Imob").bifat);
  EXPECT_TRUE(c("CheckBox3").bifat);
  EXPECT_EQ(c("NrAct").text, "8") << "the year's next number";
  EXPECT_EQ(c("Taxa").text, "") << "no certificate had a fee yet";
  EXPECT_TRUE(st().PaginaVizibila("CertificatTab"));
}

TEST_F(EditorActPregatireTest, TheFeeOfANewActIsTheLastOneOfItsCode) {
  // A certificate with a fee is saved in an older dossier; the new dossier's certificate must take
  // that fee from another dossier, trimmed from " 42 lei " to "42 lei".
  double vechi = dosarCuSolicitant("Informare");
  lant(vechi, {"F_CU_01"});
  salveaza("F_CU_05", "2", vechi, campuriAct({{"TAXA", " 42 lei "}}));
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  pregatesteNou(dos);
  EXPECT_EQ(c("Taxa").text, "42 lei");
}

TEST_F(EditorActPregatireTest, ABuildingDossierWalksRequestCertificatePermitRequestPermit) {
  double dos = dosarCuSolicitant("Desfiintare");
  // The first act of a demolition dossier is the certificate request, with the demolition title
  // and investment heading.
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_CU_04");
  EXPECT_EQ(st().NumeAct, "F_CU_04 - Cerere certificat pentru desfiintare");
  EXPECT_EQ(st().titluInvestitie, " Lucrari de desfiintare ");

  salveaza("F_CU_04", "10", dos,
           campuriAct({{"SCOPINV", "Demolare anexa"}, {"TIPLUCRARE", "Desfiintare totala"},
                       {"TIPOBIECT", "Lucrari ingineresti"}, {"NRPROIECT", "P12"},
                       {"NRCADIMOB", "5001"}}),
           Date{2024, 2, 1});
  // After the request numbered 10, the next act is the certificate, copying the request's number,
  // purpose, works, object and cadastral number.
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_CU_07_0");
  EXPECT_EQ(c("NrCerere").text, "10");
  EXPECT_EQ(c("ScopInv").text, "Demolare anexa");
  EXPECT_EQ(c("TipLucrare").TextAles(), "Desfiintare totala");
  EXPECT_EQ(c("TipDemol").TextAles(), "Desfiintare totala") << "the works' category stands in";
  EXPECT_EQ(c("TipObiect").TextAles(), "Lucrari ingineresti");
  EXPECT_EQ(c("NrCadImob").text, "5001");

  salveaza("F_CU_07_0", "11", dos, campuriAct({{"DATATRANS", "05.02.2024"}}), Date{2024, 2, 3});
  // After the certificate numbered 11, the next act is the permit request, citing the
  // certificate's number and date in NrCU and DataCU and taking 12 as the year's next number.
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_A_01");
  EXPECT_EQ(c("NrCU").text, "11") << "the certificate's own number";
  EXPECT_EQ(c("DataCU").data, (Date{2024, 2, 3}));
  // The certificate was saved with no issuer, so the permit request names the fixture's unit
  // kUnitate.
  EXPECT_EQ(c("CUEmitent").text, kUnitate);
  EXPECT_EQ(c("NrCerere").text, "11");
  EXPECT_TRUE(c("NrCerere").doarCitire);
  EXPECT_EQ(c("NrAct").text, "12");

  // The permit copies CUEMITENT from its request, so an issuer stored there replaces kUnitate.
  salveaza("F_A_01", "12", dos, campuriAct({{"NRCU", "11"}, {"CUEMITENT", "Alta primarie"}}));
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_A_04");
  EXPECT_EQ(c("CUEmitent").text, "Alta primarie");
}

TEST_F(EditorActPregatireTest, EveryControlReportCopiesThePreviousOneAndOpensOnItsPage) {
  double dos = dosarCuSolicitant("Control si contraventii");
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_03");
  EXPECT_EQ(st().paginaActiva, "ControlTab");
  // A first report starts with organisation and stage on their first entries.
  EXPECT_EQ(c("CtrlOrg").index, 0);
  EXPECT_EQ(c("CtrlStad").index, 0);

  // With only CTRL570 filled of the two basis texts, the next report ticks the second basis box
  // only; CTRLSTAD "FINALIZAT" and CTRLORG "1" select index 1, and DATATRANS "02.03.2024" fills
  // CtrlDataCom as 2024-03-02.
  salveaza("F_03", "1", dos,
           campuriAct({{"CTRLAGENT", "Pop Dan"}, {"CTRL570", "art. 570 lit. a"},
                       {"CTRLCOM", "Afișare"}, {"CTRLSTAD", "FINALIZAT"}, {"CTRLORG", "1"},
                       {"DATATRANS", "02.03.2024"}}));
  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_03");
  EXPECT_EQ(st().paginaActiva, "ControlTab");
  EXPECT_EQ(c("CtrlAgent").text, "Pop Dan");
  EXPECT_EQ(c("CtrlCom").TextAles(), "Afișare");
  EXPECT_EQ(c("CtrlStad").index, 1);
  EXPECT_EQ(c("CtrlOrg").index, 1);
  EXPECT_EQ(c("CtrlTemei").bife, (std::vector<bool>{false, true}));
  EXPECT_TRUE(c("CtrlDataCom").bifat);
  EXPECT_EQ(c("CtrlDataCom").data, (Date{2024, 3, 2}));
}

TEST_F(EditorActPregatireTest, ANotificationOffersTheActsThatMayFollowItsLastAct) {
  struct Caz {
    std::vector<const char*> acte;
    std::vector<std::string> oferite;
  };
  // The cases walk a notification chain: nothing saved offers F_NOT_01, after F_NOT_01 only
  // F_NOT_02, after F_NOT_02 or F_NOT_06 the five follow-ups, and after F_NOT_07 nothing.
  const std::vector<Caz> cazuri{
      {{}, {"F_NOT_01 - Notificare executare lucrari"}},
      {{"F_NOT_01"}, {"F_NOT_02 - Confirmare inregistrare notificare"}},
      {{"F_NOT_01", "F_NOT_02"},
       {"F_NOT_03 - Solicitare clarificari si completari",
        "F_NOT_04 - Informare privind necesitatea autorizatiei",
        "F_NOT_05 - Respingerea notificarii", "F_NOT_06 - Extras stadiu si termene notificare",
        "F_NOT_07 - Instiintare finalizare si receptie"}},
      {{"F_NOT_01", "F_NOT_02", "F_NOT_06"},
       {"F_NOT_03 - Solicitare clarificari si completari",
        "F_NOT_04 - Informare privind necesitatea autorizatiei",
        "F_NOT_05 - Respingerea notificarii", "F_NOT_06 - Extras stadiu si termene notificare",
        "F_NOT_07 - Instiintare finalizare si receptie"}},
      {{"F_NOT_01", "F_NOT_02", "F_NOT_06", "F_NOT_07"}, {}},
  };
  for (const auto& caz : cazuri) {
    double dos = dosarCuSolicitant("Lucrari prin notificare");
    // Months start at February and grow by one per act, so each act in the chain is dated after
    // the one before.
    int luna = 1;
    for (const char* cod : caz.acte) {
      salveaza(cod, std::to_string(++numar), dos,
               campuriAct({{"NOTFINAL", "01.05.2024"}, {"NOTRECEP", "02.05.2024"},
                           {"NOTFAZA", "ACORD_TACIT"},
                           {"NOTCAT", "|A.1|"}, {"SCOPINV", "Imprejmuire"}}),
               Date{2024, ++luna, 1});
    }
    pregatesteNou(dos);
    EXPECT_EQ(c("ActNotificare").alegeri, caz.oferite) << caz.acte.size();
    if (!caz.oferite.empty()) {
      EXPECT_EQ(c("ActNotificare").index, 0);
      // The first offer is selected and the act's code is its first eight characters, for example
      // F_NOT_02.
      EXPECT_EQ(st().TipAct, caz.oferite[0].substr(0, 8));
    } else {
      // With nothing to offer, a CNP is filled before validating, and the problem expected is the
      // one asking for the act to be selected.
      c("CNPSol").text = "1800101123450";
      auto problema = editor.Valideaza();
      ASSERT_TRUE(problema);
      EXPECT_EQ(problema->mesaj, "Selectati actul notificarii.");
    }
    // Only the single-act case checks copying: F_NOT_02 takes the categories of its F_NOT_01
    // ("|A.1|" ticks the first box) and SCOPINV as LucrariNot.
    if (caz.acte.size() == 1) {
      EXPECT_EQ(c("NotCat").bife[0], true) << "the notification's categories are copied";
      EXPECT_EQ(c("LucrariNot").text, "Imprejmuire");
    }
  }
}

TEST_F(EditorActPregatireTest, PlacementMayorRegularisationAndCadastralResponsesCopyTheirRequest) {
  double ampl = dosarCuSolicitant("Aviz de amplasare");
  pregatesteNou(ampl);
  EXPECT_EQ(st().TipAct, "F_05");
  EXPECT_EQ(c("ActAmplasare").alegeri, (std::vector<std::string>{"F_05 - Cerere aviz de amplasare"}));
  // AVIZCAT "|b|i|" ticks the second and ninth of the nine category boxes on the response.
  salveaza("F_05", "1", ampl, campuriAct({{"AVIZCAT", "|b|i|"}, {"AVIZVAL", "12 luni"}}));
  pregatesteNou(ampl);
  EXPECT_EQ(st().TipAct, "F_06");
  EXPECT_EQ(c("ActAmplasare").TextAles(), "F_06 - Aviz de amplasare");
  EXPECT_TRUE(c("ActAmplasare").activ);
  EXPECT_EQ(c("AvizCat").bife, (std::vector<bool>{false, true, false, false, false, false, false, false, true}));
  EXPECT_EQ(c("AvizVal").text, "12 luni");

  double prim = dosarCuSolicitant("Avizul primarului");
  pregatesteNou(prim);
  EXPECT_EQ(c("ActAvizPrimar").alegeri,
            (std::vector<std::string>{"F_A_05 - Cerere pentru emiterea avizului primarului"}));
  // A first mayor's request has one possible code, so its act list is disabled.
  EXPECT_FALSE(c("ActAvizPrimar").activ);
  ListaCampuriAct cererePrimar = campuriAct({{"AVPRINST", "Consiliul Judetean Cluj"},
                                             {"ARHSEF", "Arh. Pop"}, {"DOCURB", "PUZ Nord"}});
  SeteazaValoareRegim(cererePrimar, "TEHNIC", "POT 40%");
  // The response F_A_06 copies the request's institution, chief architect (into ArhSefPrimar),
  // plan and TEHNIC regime text.
  salveaza("F_A_05", "2", prim, cererePrimar);
  pregatesteNou(prim);
  EXPECT_EQ(st().TipAct, "F_A_06");
  EXPECT_EQ(c("ActAvizPrimar").TextAles(), "F_A_06 - Avizul primarului");
  EXPECT_EQ(c("AvPrInst").text, "Consiliul Judetean Cluj");
  EXPECT_EQ(c("ArhSefPrimar").text, "Arh. Pop");
  EXPECT_EQ(c("DocUrb").text, "PUZ Nord");
  EXPECT_EQ(c("Tehnic").text, "POT 40%");
  EXPECT_EQ(st().paginaActiva, "Solicitant");

  double reg = dosarCuSolicitant("Regularizare");
  // SITREG "1" and INCART "3" select indexes 1 and 3, and DATAAUTV "01.02.2020" becomes
  // 2020-02-01; the request's ARAD plot is not copied.
  ListaCampuriAct cerereReg = campuriAct({{"SITREG", "1"}, {"INCART", "3"}, {"NRAUTV", "4"},
                                          {"DATAAUTV", "01.02.2020"}, {"JUDIMOB", "ARAD"},
                                          {"LOCIMOB", "Arad"}});
  // The request's JURIDIC regime text comes back in Expertize, line breaks kept.
  SeteazaValoareRegim(cerereReg, "JURIDIC", "Expertiza A\r\nExpertiza B");
  salveaza("F_AR_01", "3", reg, cerereReg);
  pregatesteNou(reg);
  EXPECT_EQ(st().TipAct, "F_AR_02");
  EXPECT_EQ(c("SitReg").index, 1);
  EXPECT_EQ(c("IncArt").index, 3);
  EXPECT_EQ(c("DataAutV").data, (Date{2020, 2, 1}));
  EXPECT_EQ(c("Expertize").text, "Expertiza A\r\nExpertiza B");
  EXPECT_EQ(c("JudImob").TextAles(), "CLUJ") << "the authority's plot, not the request's";
  EXPECT_EQ(c("LocImob").text, "DEJ");

  double cad = dosarCuSolicitant("Operatiuni cadastrale");
  salveaza("F_CU_02", "4", cad,
           campuriAct({{"OPERATIUNE", "Dezmembrare (dezlipire)"}, {"DESCR_OP", "In doua loturi"},
                       {"ANEXAPROC", "X"}}));
  pregatesteNou(cad);
  EXPECT_EQ(st().TipAct, "F_CU_06");
  EXPECT_EQ(c("Operatiune").index, 1);
  EXPECT_EQ(c("DescrOp").text, "In doua loturi");
  EXPECT_TRUE(c("AnexaImputernicire").bifat);
  EXPECT_FALSE(st().PaginaVizibila("OperatiuneTab")) << "kept in the hidden page and saved";
}

TEST_F(EditorActPregatireTest, ANewActLeavesNothingOfThePreviousOneInTheReusedEditor) {
  double dos = dosarCuSolicitant("Control si contraventii");
  salveaza("F_03", "1", dos, campuriAct({{"CTRLAGENT", "Pop Dan"}, {"CTRLCOM", "Personal"}}));
  // The control report copies its predecessor, and values are then typed into a memo and a
  // category box, so something is left to be cleared.
  pregatesteNou(dos);
  ASSERT_EQ(c("CtrlAgent").text, "Pop Dan");
  c("Juridic").text = "typed";
  c("AvizCat").bife[0] = true;

  // Preparing a new act in another dossier must reset every control outside the applicant pages to
  // the values of a fresh StareEditorAct.
  pregatesteNou(dosarCuSolicitant("Informare"));
  StareEditorAct curat;
  const auto controale = ControaleAct();
  for (std::size_t i = 0; i < controale.size(); ++i) {
    const auto& d = controale[i];
    // Controls on Solicitant, TabSheet1 or on no page are skipped, since the new dossier refills
    // the applicant's data.
    if (d.pagina == "Solicitant" || d.pagina.empty() || d.pagina == "TabSheet1") continue;
    // Text is required empty only for edit, memo and combo controls; check boxes always, and
    // indexes of lists with fixed choices, must equal the defaults.
    if (d.tip == TipControl::Edit || d.tip == TipControl::Memo || d.tip == TipControl::Combo) {
      EXPECT_EQ(st().controale[i].text, "") << d.nume;
    }
    EXPECT_EQ(st().controale[i].bife, curat.controale[i].bife) << d.nume;
    if (d.tip == TipControl::Lista && !d.alegeri.empty()) {
      EXPECT_EQ(st().controale[i].index, curat.controale[i].index) << d.nume;
    }
  }
}

TEST_F(EditorActPregatireTest, ChangingTheDateOfANewActReplacesOnlyAProposedNumber) {
  double dos = dosarCuSolicitant("Informare");
  // An act numbered 30 dated 2023-06-01 in another dossier sets the 2023 numbering, so a new act
  // dated in 2023 is proposed 31.
  salveaza("F_CU_01", "30", dosarCuSolicitant("Informare"), campuriAct(), Date{2023, 6, 1});
  pregatesteNou(dos);
  ASSERT_EQ(c("NrAct").text, "1");
  c("DataAct").data = {2023, 12, 1};
  editor.DataActChange();
  EXPECT_EQ(c("NrAct").text, "31");
  // A number typed by the operator is not replaced when the date changes; a blank one is, as the
  // next step shows with " ".
  c("NrAct").text = "99";
  c("DataAct").data = {2024, 1, 2};
  editor.DataActChange();
  EXPECT_EQ(c("NrAct").text, "99") << "the operator's own number stays";
  EXPECT_EQ(st().NrPropus, "1");
  c("NrAct").text = " ";
  c("DataAct").data = {2023, 1, 2};
  editor.DataActChange();
  EXPECT_EQ(c("NrAct").text, "31");

  // lant saves an F_CU_01 in the dossier; editing it and moving its date into 2023 must leave its
  // stored number.
  double id = lant(dos, {"F_CU_01"});
  pregatesteModificare(id);
  c("DataAct").data = {2023, 1, 2};
  editor.DataActChange();
  EXPECT_EQ(c("NrAct").text, st().NrPropus) << "an edited act keeps its number";
  EXPECT_NE(c("NrAct").text, "31");
}

TEST_F(EditorActPregatireTest, EditingPutsEveryStoredValueBackAndOpensOnTheActsPage) {
  double dos = dosarCuSolicitant("Construire si desfiintare");
  lant(dos, {"F_CU_04", "F_CU_07_0"});
  ListaCampuriAct campuri = campuriAct(
      {{"CIDATASOL", "03.04.2010"}, {"IMPREPSOL", "X"}, {"JUDSOL", "IASI"}, {"SCOPINV", "Casa\r\nP+1"},
       {"TIPLUCRARE", "Amenajari"}, {"TIPDEMOL", "Desfiintare partiala"}, {"NRCU", "5"},
       {"DATACU", "10.01.2024"}, {"DATAPROIECT", "11.01.2024"}, {"ANEXAPROC", "X"},
       {"OPERATIUNE", "Comasare (alipire)"}, {"ARHSEF", "Arh. Ilie"}});
  // The number is saved as " 21 " and comes back trimmed, both shown and proposed.
  double id = salveaza("F_A_01", " 21 ", dos, campuri, Date{2024, 4, 2});
  pregatesteModificare(id);
  EXPECT_EQ(st().IdAct, id);
  EXPECT_EQ(st().TipAct, "F_A_01");
  EXPECT_EQ(c("NrAct").text, "21");
  EXPECT_EQ(st().NrPropus, "21");
  EXPECT_EQ(c("DataAct").data, (Date{2024, 4, 2}));
  EXPECT_TRUE(c("CIDataSol").bifat);
  EXPECT_FALSE(c("DataChit").bifat);
  EXPECT_EQ(c("DataChit").data, (Date{2024, 5, 6})) << "an empty optional date shows today, blank";
  EXPECT_TRUE(c("ImpRepSol").bifat);
  EXPECT_EQ(c("JudSol").TextAles(), "IASI");
  EXPECT_EQ(c("ScopInv").text, "Casa\r\nP+1");
  EXPECT_EQ(c("TipLucrare").TextAles(), "Amenajari");
  EXPECT_EQ(c("TipDemol").TextAles(), "Desfiintare partiala");
  EXPECT_EQ(c("NrCU").text, "5");
  // NRCU fills both NrCU and NrCUPrimar.
  EXPECT_EQ(c("NrCUPrimar").text, "5");
  EXPECT_EQ(c("DataCU").data, (Date{2024, 1, 10}));
  EXPECT_TRUE(c("AnexaProc").bifat);
  EXPECT_FALSE(c("AnexaImputernicire").bifat) << "cadastral columns only for cadastral acts";
  // OPERATIUNE and ANEXAPROC were stored too, yet for this non-cadastral act the operation list
  // stays unselected and AnexaImputernicire unchecked.
  EXPECT_EQ(c("Operatiune").index, -1);
  EXPECT_EQ(c("ArhSef").text, "Arh. Ilie");
  EXPECT_FALSE(c("NrCerere").doarCitire);
  EXPECT_EQ(st().paginaActiva, "InvestitieTab");

  struct Pagina {
    const char* tipDosar;
    std::vector<const char*> inainte;
    const char* cod;
    const char* pagina;
  };
  const std::vector<Pagina> pagini{
      {"Informare", {}, "F_CU_01", "Solicitant"},
      {"Informare", {"F_CU_01"}, "F_CU_05", "CertificatTab"},
      {"Operatiuni cadastrale", {}, "F_CU_02", "OperatiuneTab"},
      {"Regularizare", {"F_AR_01"}, "F_AR_02", "RegularizareTab"},
      {"Aviz de amplasare", {"F_05"}, "F_06", "AmplasareTab"},
      {"Aviz de amplasare", {}, "F_05", "AmplasareTab"},
      {"Avizul primarului", {}, "F_A_05", "AvizPrimarTab"},
      {"Control si contraventii", {}, "F_03", "ControlTab"},
  };
  // Each case first saves the acts before it, then edits the last and checks its opening page;
  // NrCerere is read-only only for F_CU_05, F_AR_02 and F_06.
  for (const auto& p : pagini) {
    double d = dosarCuSolicitant(p.tipDosar);
    for (const char* cod : p.inainte) lant(d, {cod});
    double act = lant(d, {p.cod});
    pregatesteModificare(act);
    EXPECT_EQ(st().paginaActiva, p.pagina) << p.cod;
    EXPECT_EQ(c("NrCerere").doarCitire, std::string(p.cod) == "F_CU_05" ||
                                            std::string(p.cod) == "F_AR_02" ||
                                            std::string(p.cod) == "F_06")
        << p.cod;
    // A placement act being edited keeps its single code selected and the list disabled.
    if (std::string(p.tipDosar) == "Aviz de amplasare") {
      EXPECT_EQ(c("ActAmplasare").alegeri.size(), 1u);
      EXPECT_EQ(c("ActAmplasare").index, 0);
      EXPECT_FALSE(c("ActAmplasare").activ) << "the code of an act cannot change";
    }
  }
}

TEST_F(EditorActPregatireTest, NotificationActsAndActsOfAVanishedDossierAreNotOpened) {
  double dos = dosarCuSolicitant("Lucrari prin notificare");
  double id = lant(dos, {"F_NOT_01"});
  // Editing a notification act is refused with a fixed message.
  EXPECT_EQ(mesajModificare(id), "Modificarea acestui tip de act nu este implementata.");

  double inf = dosarCuSolicitant("Informare");
  double act = lant(inf, {"F_CU_01"});
  // The dossier row is deleted straight from its table while the act stays, so preparation finds
  // no dossier, refuses, and leaves Incarcare false.
  executa(date(), "DELETE FROM \"Dosare.dbf\" WHERE IDDOS=:ID", {{"ID", inf}});
  EXPECT_EQ(mesajModificare(act), "Dosarul actului nu mai exista.");
  EXPECT_FALSE(st().Incarcare);
}

// Earlier versions stored the communication mode as its UTF-8 bytes: such a row still selects
// its entry, and saving writes the text in the table's code page.
TEST_F(EditorActPregatireTest, AControlReportsCommunicationModeStoredAsUtf8BytesStillSelectsItsEntry) {
  double dos = dosarCuSolicitant("Control si contraventii");
  double id = lant(dos, {"F_03"}, campuriAct({{"CTRLAGENT", "Pop"}}));
  // vechi holds what toUtf8 gives for the text, written straight into CTRLCOM as an earlier row
  // would hold it.
  const std::string vechi = zav::cp1250::toUtf8("Poștă recomandată");
  executa(date(), "UPDATE \"Acte.dbf\" SET CTRLCOM=:C WHERE IDACT=:ID", {{"C", vechi}, {"ID", id}});
  pregatesteModificare(id);
  EXPECT_EQ(c("CtrlCom").TextAles(), "Poștă recomandată");
  // Saving writes the mode again, and the column read back gives the text itself.
  editor.Salveaza(false);
  EXPECT_EQ(coloanaAct(id, "CTRLCOM"), "Poștă recomandată");
  // The file's bytes are searched directly rather than through a column read, so the checks see
  // what is stored on disk: the fromUtf8 form is present and the other byte sequence absent.
  auto octeti = continutFisier(date() / "Acte.dbf");
  EXPECT_NE(octeti.find(zav::cp1250::fromUtf8("Poștă recomandată")), std::string::npos)
      << "stored in code page 1250";
  EXPECT_EQ(octeti.find("Po\xC8\x99"), std::string::npos) << "no UTF-8 bytes left";
}

}  // namespace
