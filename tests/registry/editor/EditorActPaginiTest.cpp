// The act editor's pages and controls per act code and dossier type, and the handlers of its
// lists, on the editor's state alone.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EditorActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class EditorActPaginiTest : public EditorActTest {
 protected:
  /// The editor on an edited act (no fee lookup) of the code.
  void arata(const char* cod, const char* tip) {
    // The dossier type is set first, then the code, and IdAct is nonzero so the state is that of
    // an act being edited, which the fixture's note says skips the fee lookup. ActualizeazaTitlu
    // runs last, after code and type are in place, so the title, pages and controls the tests read
    // reflect both.
    editor.SeteazaTipDosar(tip);
    st().TipAct = cod;
    st().IdAct = 1;
    editor.ActualizeazaTitlu();
  }

  std::set<std::string> paginiVizibile() {
    // Collects the names of the pages from PaginiAct that the state reports visible, as a set so
    // the comparison ignores page order.
    std::set<std::string> pagini;
    for (const auto& p : PaginiAct()) {
      if (st().PaginaVizibila(p.nume)) pagini.insert(std::string(p.nume));
    }
    return pagini;
  }

  /// The controls an operator can change on the pages shown.
  bool modificabil(const DescriereControl& d) {
    // A control counts as editable only if it sits on a page (an empty page name excludes it),
    // that page is visible, and the control itself is visible, enabled, not marked unsaved and not
    // read-only.
    const ValoareControl& v = c(d.nume);
    return !d.pagina.empty() && st().PaginaVizibila(d.pagina) && v.vizibil && v.activ &&
           !v.nesalvat && !v.doarCitire;
  }

  static void modifica(const DescriereControl& d, ValoareControl& v) {
    // Changes a control's value in the one way its type allows, so the field list built afterwards
    // should differ if the control is written: checks toggle, lists advance, a check list flips
    // its first box, a fixed date is set, anything else gets a digit appended.
    switch (d.tip) {
      case TipControl::Bifa:
      case TipControl::Radio:
      case TipControl::DataOptionala: v.bifat = !v.bifat; break;
      case TipControl::Lista:
      case TipControl::GrupRadio:
        // The index wraps around the choice count: with 3 choices, 2 goes to 0, and an unselected
        // -1 goes to 0, so every step lands on a real entry that differs from the current one.
        v.index = (v.index + 1) % static_cast<int>(v.alegeri.size());
        break;
      // Only the first box is flipped, which assumes the check list has at least one entry.
      case TipControl::ListaBife: v.bife[0] = !v.bife[0]; break;
      // A fixed valid date (2020 is a leap year) replaces whatever the control held.
      case TipControl::DataFixa: v.data = zav::db::Date{2020, 2, 29}; break;
      default: v.text += "7"; break;
    }
  }
};

TEST_F(EditorActPaginiTest, EachCodeShowsItsPagesAndRequestAnnexes) {
  // Every code shows at least Solicitant and TabSheet1; the expected set for each case is these
  // two plus the groups listed for it.
  const std::set<std::string> mereu{"Solicitant", "TabSheet1"};
  const std::set<std::string> cert{"CertificatTab", "DetaliiCertTab"};
  // Builds an expected page set as the union of the two pages always shown and each group given,
  // so cu({}) yields just those two.
  auto cu = [&](std::initializer_list<std::set<std::string>> grupuri) {
    std::set<std::string> pagini = mereu;
    for (const auto& g : grupuri) pagini.insert(g.begin(), g.end());
    return pagini;
  };
  struct Caz {
    const char* cod;
    const char* tip;
    std::set<std::string> pagini;
    bool anexeCerere;  // CheckBox3 and CheckBox4
  };
  // The F_NOT_07 row writes the dossier type in mixed case, so the pages chosen must not depend on
  // letter case. No case uses F_NOT_05, so NotReas is expected disabled in every case.
  const std::vector<Caz> cazuri{
      {"F_CU_01", "Informare", cu({}), true},
      {"F_CU_05", "Informare", cu({cert}), false},
      {"F_CU_02", "Operatiuni cadastrale", cu({{"OperatiuneTab"}}), true},
      {"F_CU_06", "Operatiuni cadastrale", cu({{"ConditiiOpTab"}, cert}), false},
      {"F_CU_04", "Construire", cu({{"InvestitieTab"}}), true},
      {"F_A_01", "Desfiintare", cu({{"InvestitieTab"}}), true},
      {"F_CU_07_0", "Construire", cu({{"InvestitieTab"}, cert}), false},
      {"F_A_04", "Construire si desfiintare", cu({{"InvestitieTab"}, cert}), false},
      {"F_AR_01", "Regularizare", cu({{"RegularizareTab"}}), true},
      {"F_AR_02", "Regularizare", cu({{"RegularizareTab"}, cert}), false},
      {"F_NOT_01", "Lucrari prin notificare", cu({{"NotificareTab"}}), false},
      {"F_NOT_07", "lucrari prin NOTIFICARE", cu({{"NotificareTab"}}), false},
      {"F_05", "Aviz de amplasare", cu({{"AmplasareTab"}}), false},
      {"F_06", "Aviz de amplasare", cu({{"AmplasareTab"}, cert}), false},
      {"F_A_05", "Avizul primarului", cu({{"AvizPrimarTab"}}), false},
      {"F_A_06", "Avizul primarului", cu({{"AvizPrimarTab"}, cert}), false},
      {"F_03", "Control si contraventii", cu({{"ControlTab"}}), false},
  };
  for (const auto& caz : cazuri) {
    arata(caz.cod, caz.tip);
    // Beyond the pages, single controls are tied to one code or page: ArhSef shows exactly when
    // the certificate page does, Rezultat only for F_CU_06, and DescrOp and LupaDescriere are
    // enabled only for F_CU_02.
    EXPECT_EQ(paginiVizibile(), caz.pagini) << caz.cod;
    EXPECT_EQ(c("CheckBox3").vizibil, caz.anexeCerere) << caz.cod;
    EXPECT_EQ(c("CheckBox4").vizibil, caz.anexeCerere) << caz.cod;
    EXPECT_EQ(c("ArhSef").vizibil, caz.pagini.count("CertificatTab") == 1) << caz.cod;
    EXPECT_EQ(c("Rezultat").vizibil, std::string(caz.cod) == "F_CU_06") << caz.cod;
    EXPECT_EQ(c("NotReas").activ, std::string(caz.cod) == "F_NOT_05") << caz.cod;
    EXPECT_EQ(c("DescrOp").activ, std::string(caz.cod) == "F_CU_02") << caz.cod;
    EXPECT_EQ(c("LupaDescriere").activ, std::string(caz.cod) == "F_CU_02") << caz.cod;
  }
}

// The 30 titles of the procedure, written out as they read: one per code, and for the four
// building codes one per dossier type.
TEST_F(EditorActPaginiTest, EveryTitleOfTheProcedure) {
  struct Caz {
    const char* cod;
    const char* tip;
    const char* titlu;
  };
  const char* constr = "Construire";
  const char* desf = "Desfiintare";
  const char* comb = "Construire si desfiintare";
  // The four building codes F_CU_04, F_CU_07_0, F_A_01 and F_A_04 have three rows each, one per
  // dossier type, and the other eighteen codes one row each, giving the thirty.
  const std::vector<Caz> cazuri{
      {"F_CU_01", "Informare", "F_CU_01 - Cerere certificat de urbanism de informare"},
      {"F_CU_05", "Informare", "F_CU_05 - Certificat de urbanism de informare"},
      {"F_CU_02", "Operatiuni cadastrale", "F_CU_02 - Cerere certificat pentru operatiuni cadastrale"},
      {"F_CU_06", "Operatiuni cadastrale", "F_CU_06 - Certificat pentru operatiuni cadastrale"},
      {"F_CU_04", desf, "F_CU_04 - Cerere certificat pentru desfiintare"},
      {"F_CU_04", comb, "F_CU_04 - Cerere certificat pentru construire si desfiintare"},
      {"F_CU_04", constr, "F_CU_04 - Cerere certificat de urbanism pentru construire/desfiintare"},
      {"F_CU_07_0", desf, "F_CU_07_0 - Certificat pentru desfiintare"},
      {"F_CU_07_0", comb, "F_CU_07_0 - Certificat pentru construire si desfiintare"},
      {"F_CU_07_0", constr, "F_CU_07_0 - Certificat de urbanism pentru construire/desfiintare"},
      {"F_A_01", desf, "F_A_01 - Cerere autorizatie de desfiintare"},
      {"F_A_01", comb, "F_A_01 - Cerere autorizatie de construire si desfiintare"},
      {"F_A_01", constr, "F_A_01 - Cerere autorizatie de construire/desfiintare"},
      {"F_A_04", desf, "F_A_04 - Autorizatie de desfiintare"},
      {"F_A_04", comb, "F_A_04 - Autorizatie de construire si desfiintare"},
      {"F_A_04", constr, "F_A_04 - Autorizatie de construire/desfiintare"},
      {"F_AR_01", "Regularizare", "F_AR_01 - Cerere autorizatie de regularizare"},
      {"F_AR_02", "Regularizare", "F_AR_02 - Autorizatie de regularizare"},
      {"F_NOT_01", "Lucrari prin notificare", "F_NOT_01 - Notificare executare lucrari"},
      {"F_NOT_02", "Lucrari prin notificare", "F_NOT_02 - Confirmare inregistrare notificare"},
      {"F_NOT_03", "Lucrari prin notificare", "F_NOT_03 - Solicitare clarificari si completari"},
      {"F_NOT_04", "Lucrari prin notificare", "F_NOT_04 - Informare privind necesitatea autorizatiei"},
      {"F_NOT_05", "Lucrari prin notificare", "F_NOT_05 - Respingerea notificarii"},
      {"F_NOT_06", "Lucrari prin notificare", "F_NOT_06 - Extras stadiu si termene notificare"},
      {"F_NOT_07", "Lucrari prin notificare", "F_NOT_07 - Instiintare finalizare si receptie"},
      {"F_05", "Aviz de amplasare", "F_05 - Cerere aviz de amplasare"},
      {"F_06", "Aviz de amplasare", "F_06 - Aviz de amplasare"},
      {"F_A_05", "Avizul primarului", "F_A_05 - Cerere pentru emiterea avizului primarului"},
      {"F_A_06", "Avizul primarului", "F_A_06 - Avizul primarului"},
      {"F_03", "Control si contraventii",
       "F_03 - Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala"},
  };
  for (const auto& caz : cazuri) {
    arata(caz.cod, caz.tip);
    // The title the editor sets after arata and the one the free function TitluAct returns are
    // both compared with the same expected text, so the two must agree.
    EXPECT_EQ(st().NumeAct, caz.titlu) << caz.cod << " " << caz.tip;
    EXPECT_EQ(TitluAct(caz.cod, caz.tip), caz.titlu) << caz.cod << " " << caz.tip;
  }
}

TEST_F(EditorActPaginiTest, TitlesFollowTheCodeAndForBuildingActsTheDossierType) {
  struct Caz {
    const char* cod;
    const char* tip;
    const char* titlu;
  };
  // Dossier types are given in lower case, in capitals and with spaces around them (" DESFIINTARE
  // "), so the building titles must match the type ignoring letter case and outer spaces; plain
  // "Construire" gets the construire/desfiintare title.
  const std::vector<Caz> cazuri{
      {"F_CU_02", "Operatiuni cadastrale", "F_CU_02 - Cerere certificat pentru operatiuni cadastrale"},
      {"F_CU_04", "desfiintare", "F_CU_04 - Cerere certificat pentru desfiintare"},
      {"F_CU_07_0", "Construire si desfiintare",
       "F_CU_07_0 - Certificat pentru construire si desfiintare"},
      {"F_A_01", "Construire", "F_A_01 - Cerere autorizatie de construire/desfiintare"},
      {"F_A_04", " DESFIINTARE ", "F_A_04 - Autorizatie de desfiintare"},
      {"F_NOT_05", "Lucrari prin notificare", "F_NOT_05 - Respingerea notificarii"},
      {"F_03", "Control si contraventii",
       "F_03 - Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala"},
  };
  for (const auto& caz : cazuri) {
    arata(caz.cod, caz.tip);
    EXPECT_EQ(st().NumeAct, caz.titlu) << caz.cod << " " << caz.tip;
  }
}

TEST_F(EditorActPaginiTest, TheInvestmentPageFollowsTheDossierTypeInAnyLetterCase) {
  // Only SeteazaTipDosar is called, with no code set, to check what the dossier type alone
  // decides: the investment page's title, the works list and which of TipObiect and TipDemol show.
  struct Caz {
    const char* tip;
    const char* titlu;
    const char* primaLucrare;
    bool obiect;
    bool demolare;
  };
  // Construire shows neither extra list, desfiintare shows TipObiect only, and the combined type
  // shows both; only the pure demolition type starts the works list with a demolition entry.
  const std::vector<Caz> cazuri{
      {"desfiintare", " Lucrari de desfiintare ", "Desfiintare partiala", true, false},
      {"Construire si desfiintare", " Lucrari de construire si desfiintare ",
       "Lucrari de constructii noi", true, true},
      {"Construire", " Investitie / autorizatie ", "Lucrari de constructii noi", false, false},
  };
  for (const auto& caz : cazuri) {
    // The index is set to 1 before each switch so that reading -1 afterwards shows the choices
    // were refilled rather than left in place.
    c("TipLucrare").index = 1;
    editor.SeteazaTipDosar(caz.tip);
    EXPECT_EQ(st().titluInvestitie, caz.titlu);
    EXPECT_EQ(c("TipLucrare").alegeri.front(), caz.primaLucrare);
    EXPECT_EQ(c("TipLucrare").index, -1) << "the choices were refilled";
    EXPECT_EQ(c("TipObiect").vizibil, caz.obiect) << caz.tip;
    EXPECT_EQ(c("TipDemol").vizibil, caz.demolare) << caz.tip;
  }
}

// Whatever the operator can change on the pages shown reaches the act's field list; what would
// not is shown disabled.
TEST_F(EditorActPaginiTest, EveryEditableControlReachesTheFieldListAndNoOtherIsEditable) {
  // For each code, the visible controls expected to be marked unsaved; a code absent from the map
  // must have none.
  const std::map<std::string, std::set<std::string>> dezactivate{
      {"F_CU_04", {"DataCU", "DataProiect"}},
      {"F_CU_07_0", {"NrCU", "DataCU", "CUEmitent", "DataProiect"}},
      {"F_AR_02", {"Juridic", "Economic", "Tehnic", "Retele", "LupaJuridic", "LupaEconomic",
                   "LupaTehnic", "LupaRetele"}},
      {"F_A_06", {"ArhSef"}},
      {"F_NOT_01", {"StadiuNot"}}, {"F_NOT_02", {"StadiuNot"}}, {"F_NOT_03", {"StadiuNot"}},
      {"F_NOT_04", {"StadiuNot"}}, {"F_NOT_05", {"StadiuNot"}}, {"F_NOT_07", {"StadiuNot"}},
  };
  // For every code and its dossier type, each editable control that has an encoding must change
  // the field list when changed, and the unsaved visible controls must be exactly the expected
  // set.
  for (const auto& [cod, tip] : toateCodurile()) {
    arata(cod, tip);
    c("CtrlTemei").bife = {true, true};  // the two texts are written only for a checked basis
    c("NrAutV").text = "12";             // the date of the permit only with its number
    std::set<std::string> nesalvate;
    for (const auto& d : ControaleAct()) {
      const ValoareControl& v = c(d.nume);
      // Unsaved controls are gathered separately from the editability check, since modificabil
      // excludes them; the set is compared per code after the loop.
      if (!d.pagina.empty() && st().PaginaVizibila(d.pagina) && v.vizibil && v.nesalvat) {
        nesalvate.insert(std::string(d.nume));
      }
      // A control encoded as Codare::Nimic is written to no field, so a change to it is not
      // expected to reach the list.
      if (!modificabil(d) || d.codare == Codare::Nimic) continue;
      ListaCampuriAct inainte, dupa;
      // The list is built once before and once after the single change, and the control is
      // restored from the copy, so each control is tested alone and later controls see the code's
      // original state.
      editor.CompleteazaValori(inainte);
      // v refers to the live control, so salvat is taken as a copy before modifica alters it.
      ValoareControl salvat = v;
      modifica(d, c(d.nume));
      editor.CompleteazaValori(dupa);
      c(d.nume) = salvat;
      EXPECT_NE(linii(inainte), linii(dupa)) << cod << ": " << d.nume << " is lost";
    }
    auto asteptate = dezactivate.count(cod) ? dezactivate.at(cod) : std::set<std::string>{};
    EXPECT_EQ(nesalvate, asteptate) << cod;
  }
}

TEST_F(EditorActPaginiTest, AHiddenPageNeverStaysCurrent) {
  // The page shown must stay visible: after switching to a code that hides it, the editor falls
  // back to Solicitant, or for F_CU_02 opens on its operation page.
  arata("F_CU_05", "Informare");
  st().paginaActiva = "DetaliiCertTab";
  arata("F_CU_01", "Informare");
  EXPECT_EQ(st().paginaActiva, "Solicitant");

  // ControlTab is never visible for F_CU_01, so a page that was already hidden is also left when
  // the code is applied again.
  st().paginaActiva = "ControlTab";
  arata("F_CU_01", "Informare");
  EXPECT_EQ(st().paginaActiva, "Solicitant");

  arata("F_CU_02", "Operatiuni cadastrale");
  EXPECT_EQ(st().paginaActiva, "OperatiuneTab") << "a cadastral request opens on its operation";

  std::vector<std::string> ordine;
  // PaginaUrmatoare steps through the visible pages only and wraps: from OperatiuneTab, four steps
  // give Solicitant, TabSheet1, OperatiuneTab and Solicitant again.
  for (int i = 0; i < 4; ++i) {
    editor.PaginaUrmatoare();
    ordine.push_back(st().paginaActiva);
  }
  EXPECT_EQ(ordine, (std::vector<std::string>{"Solicitant", "TabSheet1", "OperatiuneTab",
                                               "Solicitant"}));
}

TEST_F(EditorActPaginiTest, ListHandlersWorkOnlyOnceTheEditorIsFilled) {
  st().ListaHotarari = {"HCL 1/2010", "HCL 2/2015"};
  c("DocUrb").alegeri = {"PUG Dej", "PUZ Centru"};
  // While Incarcare is true the handlers do nothing, so selecting a plan leaves the decision
  // empty.
  st().Incarcare = true;
  editor.DocUrbSelect(1);
  EXPECT_EQ(c("Hotarare").text, "");
  st().Incarcare = false;
  // With loading over, selecting plan 1 takes the decision at the same position in ListaHotarari,
  // here HCL 2/2015.
  editor.DocUrbSelect(1);
  EXPECT_EQ(c("Hotarare").text, "HCL 2/2015");
  c("DocUrb").alegeri.push_back("PUD fara hotarare");
  // ListaHotarari has only two entries, so plan 2 has no decision at its index and the text is
  // left as it was.
  editor.DocUrbSelect(2);
  EXPECT_EQ(c("Hotarare").text, "HCL 2/2015") << "an entry beyond the decisions changes nothing";
  // A plan stored only without a decision brings none: the decision typed stays.
  st().ListaHotarari.push_back("");
  c("Hotarare").text = "HCL 77/2026";
  editor.DocUrbSelect(2);
  EXPECT_EQ(c("Hotarare").text, "HCL 77/2026") << "a plan without a decision erased the one typed";

  // TitRepSol and ImpRepSol exclude each other: a click on either clears the other, whichever was
  // checked first.
  c("TitRepSol").bifat = true;
  c("ImpRepSol").bifat = true;
  editor.CalitateSolClick("ImpRepSol");
  EXPECT_FALSE(c("TitRepSol").bifat);
  c("TitRepSol").bifat = true;
  editor.CalitateSolClick("TitRepSol");
  EXPECT_FALSE(c("ImpRepSol").bifat);

  arata("F_NOT_02", "Lucrari prin notificare");
  st().IdAct = 1;
  // Choosing another notification entry switches the act's code and title to that entry's, and
  // F_NOT_05 enables NotReas.
  c("ActNotificare").alegeri = {"F_NOT_03 - Solicitare clarificari si completari",
                                "F_NOT_05 - Respingerea notificarii"};
  c("ActNotificare").index = 1;
  editor.ActNotificareChange();
  EXPECT_EQ(st().TipAct, "F_NOT_05");
  EXPECT_EQ(st().NumeAct, "F_NOT_05 - Respingerea notificarii");
  EXPECT_TRUE(c("NotReas").activ);

  arata("F_05", "Aviz de amplasare");
  // For placement, choosing F_06 switches to the response code, whose pages include CertificatTab.
  c("ActAmplasare").alegeri = {"F_06 - Aviz de amplasare"};
  c("ActAmplasare").index = 0;
  editor.ActAmplasareChange();
  EXPECT_EQ(st().TipAct, "F_06");
  EXPECT_TRUE(st().PaginaVizibila("CertificatTab"));
}

// The reasons of a refusal are ticked under F_NOT_05 alone: switching to another code clears them,
// and its act writes the empty list.
TEST_F(EditorActPaginiTest, AnotherNotificationCodeClearsTheReasonsOfARefusal) {
  arata("F_NOT_02", "Lucrari prin notificare");
  c("ActNotificare").alegeri = {"F_NOT_05 - Respingerea notificarii",
                                "F_NOT_03 - Solicitare clarificari si completari"};
  c("ActNotificare").index = 0;
  // F_NOT_05 is chosen first so NotReas is enabled and boxes can be ticked; moving to F_NOT_03
  // must disable it and clear them.
  editor.ActNotificareChange();
  c("NotReas").bife = {false, true, false, true};
  c("ActNotificare").index = 1;
  editor.ActNotificareChange();
  EXPECT_FALSE(c("NotReas").activ);
  EXPECT_EQ(c("NotReas").bife, std::vector<bool>(4, false));
  ListaCampuriAct lista;
  editor.CompleteazaValori(lista);
  // With no box ticked, the field is written as a single "|".
  EXPECT_EQ(lista.Valoare("NOTREAS"), "|");

  c("ActNotificare").index = 0;
  // Returning to F_NOT_05 enables NotReas again but restores none of the earlier ticks.
  editor.ActNotificareChange();
  EXPECT_TRUE(c("NotReas").activ);
  EXPECT_EQ(c("NotReas").bife, std::vector<bool>(4, false)) << "nothing comes back by itself";
}

TEST_F(EditorActPaginiTest, AChosenRegimeTextFillsItsMemoAndOnlyItsOwnRegulation) {
  // The regulation texts are set first so the test can show that a call for one regime leaves the
  // others' regulations alone.
  c("ActRegEconomic").text = "HCL vechi";
  c("ActRegTehnic").text = "RLU 2";
  // Index 3 fills Retele; its regulation argument is not stored in either regulation control,
  // which keep their texts.
  editor.AplicaTextRegim(3, "Retea de apa pe strada.", "ignorat");
  EXPECT_EQ(c("Retele").text, "Retea de apa pe strada.");
  EXPECT_EQ(c("ActRegEconomic").text, "HCL vechi");
  EXPECT_EQ(c("ActRegTehnic").text, "RLU 2");
  // Index 1 fills Economic and replaces its regulation ActRegEconomic with the text given.
  editor.AplicaTextRegim(1, "Folosinta: curti.", "HCL 5/2020");
  EXPECT_EQ(c("Economic").text, "Folosinta: curti.");
  EXPECT_EQ(c("ActRegEconomic").text, "HCL 5/2020");
  // Index 4 is passed as well; the test only requires that RegimButon(4) then gives an empty text.
  editor.AplicaTextRegim(4, "nimic", "nimic");
  EXPECT_EQ(EditorAct::RegimButon(4), "");
}

}  // namespace
