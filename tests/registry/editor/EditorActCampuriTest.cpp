// The act editor's field list and save: every editable act, loaded and saved again unchanged,
// gives the same row; the keys written by hand; the save's outcome.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ActeCompleteTestSupport.h"
#include "Cp1250.h"
#include "EditorActIntern.h"
#include "EroareRegistru.h"
#include "ListaCampuriActColoane.h"
#include "RegimuriText.h"
#include "TDBFOperatie.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

class EditorActCampuriTest : public ActeCompleteTest {
 protected:
  /// Every column of the act row, the regime ids replaced by their texts.
  std::map<std::string, std::string> rand(double idAct) {
    zav::db::Connection conexiune(date());
    zav::db::Query q(conexiune);
    q.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    q.params().setFloat("ID", idAct);
    q.open();
    std::map<std::string, std::string> coloane;
    TDBFOperatie op(date(), false);
    for (int i = 0; i < q.fieldCount(); ++i) {
      const std::string& nume = q.fieldDef(i).name;
      coloane[nume] = nume.starts_with("ID") && nume != "IDACT" && nume != "IDDOS"
                          ? CitesteRegim(op, q.field(i).asFloat())
                          : q.field(i).asString();
    }
    return coloane;
  }

  ListaCampuriAct lista() {
    ListaCampuriAct l;
    editor.CompleteazaValori(l);
    return l;
  }
};

TEST_F(EditorActCampuriTest, EveryEditableActLoadedAndSavedUnchangedKeepsItsRow) {
  for (const auto& a : acteEditabile()) {
    double id = actComplet(a);
    const auto inainte = rand(id);
    pregatesteModificare(id);
    EXPECT_EQ(editor.Salveaza(false).idAct, id);
    EXPECT_TRUE(st().Salvat);
    EXPECT_EQ(st().IdActSalvat, id);
    const auto dupa = rand(id);
    for (const auto& [coloana, valoare] : inainte) {
      EXPECT_EQ(dupa.at(coloana), valoare) << a.cod << " " << coloana;
    }
  }
}

// A list column holds what a clerk or an earlier program wrote: another letter case, other
// diacritics, or a value the list does not offer. Loaded, the list
// shows the entry it names (or the value itself as an extra entry), and an unchanged save writes
// the value back exactly as it was stored.
TEST_F(EditorActCampuriTest, EveryListColumnKeepsAStoredValueOffTheListThroughAnUnchangedSave) {
  struct Caz {
    const char* coloana;
    const char* control;
    const char* cod;
    const char* tipDosar;
    std::vector<const char*> inainte;
    std::string stocat;
    std::string aratat;  // the entry the list shows: one of its own, or the stored value added
  };
  const char* comb = "Construire si desfiintare";
  const std::vector<Caz> cazuri{
      {"JUDSOL", "JudSol", "F_CU_01", "Informare", {}, "satu-mare", "SATU-MARE"},
      {"JUDSOL", "JudSol", "F_CU_01", "Informare", {}, "BISTRIȚA-NĂSĂUD", "BISTRITA-NASAUD"},
      {"JUDSOL", "JudSol", "F_CU_01", "Informare", {}, "SATU MARE", "SATU MARE"},
      {"JUDSOL", "JudSol", "F_CU_05", "Informare", {"F_CU_01"}, "Chișinău", "Chișinău"},
      {"JUDIMOB", "JudImob", "F_CU_01", "Informare", {}, "Cluj", "CLUJ"},
      {"JUDIMOB", "JudImob", "F_CU_02", "Operatiuni cadastrale", {}, "Argeș", "ARGES"},
      {"JUDIMOB", "JudImob", "F_A_05", "Avizul primarului", {}, "Sectorul 3", "Sectorul 3"},
      {"TIPLUCRARE", "TipLucrare", "F_CU_04", comb, {}, "amenajari", "Amenajari"},
      {"TIPLUCRARE", "TipLucrare", "F_CU_04", comb, {}, "Amenajări", "Amenajari"},
      {"TIPLUCRARE", "TipLucrare", "F_A_01", comb, {"F_CU_04", "F_CU_07_0"}, "Reparatii capitale", "Reparatii capitale"},
      {"TIPLUCRARE", "TipLucrare", "F_CU_04", "Desfiintare", {}, "Lucrari de constructii noi", "Lucrari de constructii noi"},
      {"TIPOBIECT", "TipObiect", "F_CU_04", comb, {}, "CLADIRI SI AMENAJARI", "Cladiri si amenajari"},
      {"TIPOBIECT", "TipObiect", "F_CU_04", comb, {}, "Clădiri și amenajări", "Cladiri si amenajari"},
      {"TIPOBIECT", "TipObiect", "F_CU_07_0", comb, {"F_CU_04"}, "Anexe gospodaresti", "Anexe gospodaresti"},
      {"TIPDEMOL", "TipDemol", "F_CU_04", comb, {}, "desfiintare partiala", "Desfiintare partiala"},
      {"TIPDEMOL", "TipDemol", "F_CU_04", comb, {}, "Desființare totală", "Desfiintare totala"},
      {"TIPDEMOL", "TipDemol", "F_A_04", comb, {"F_CU_04", "F_CU_07_0", "F_A_01"}, "Demolare", "Demolare"},
      {"OPERATIUNE", "Operatiune", "F_CU_02", "Operatiuni cadastrale", {}, "COMASARE (ALIPIRE)", "Comasare (alipire)"},
      {"OPERATIUNE", "Operatiune", "F_CU_02", "Operatiuni cadastrale", {}, "Evidențiere de imobil în cartea funciară", "Evidentiere de imobil in cartea funciara"},
      {"OPERATIUNE", "Operatiune", "F_CU_06", "Operatiuni cadastrale", {"F_CU_02"}, "Rectificare de limite", "Rectificare de limite"},
      {"CTRLCOM", "CtrlCom", "F_03", "Control si contraventii", {}, "PERSONAL", "Personal"},
      {"CTRLCOM", "CtrlCom", "F_03", "Control si contraventii", {}, "Afisare", "Afișare"},
      {"CTRLCOM", "CtrlCom", "F_03", "Control si contraventii", {}, "POȘTĂ RECOMANDATĂ", "Poștă recomandată"},
      {"CTRLCOM", "CtrlCom", "F_03", "Control si contraventii", {}, "Posta electronica", "Posta electronica"},
  };
  for (const Caz& caz : cazuri) {
    double dos = dosarCuSolicitant(caz.tipDosar);
    for (const char* cod : caz.inainte) lant(dos, {cod});
    const double id = salveaza(caz.cod, std::to_string(++numar), dos,
                               campuriAct({{caz.coloana, caz.stocat}, {"REZULTAT", "0"}}));
    ASSERT_EQ(coloanaAct(id, caz.coloana), caz.stocat) << caz.coloana;

    pregatesteModificare(id);
    EXPECT_EQ(c(caz.control).TextAles(), caz.aratat) << caz.coloana << " " << caz.stocat;
    editor.Salveaza(false);
    EXPECT_EQ(coloanaAct(id, caz.coloana), caz.stocat) << caz.coloana << " " << caz.cod;
    const std::string octeti = zav::cp1250::fromUtf8(caz.stocat);
    EXPECT_NE(continutFisier(date() / "Acte.dbf").find(octeti), std::string::npos)
        << caz.stocat << ": the stored bytes are the same as before the save";

    // Choosing another entry saves that entry.
    pregatesteModificare(id);
    ValoareControl& lista = c(caz.control);
    lista.index = lista.index == 0 ? 1 : 0;
    const std::string ales = lista.alegeri[static_cast<std::size_t>(lista.index)];
    editor.Salveaza(false);
    EXPECT_EQ(coloanaAct(id, caz.coloana), ales) << caz.coloana;
  }
}

// Whatever act a clerk saves, every field filled to the most it takes gives a field list whose
// every text fits its column, as the store writes it (a Romanian letter one character).
TEST_F(EditorActCampuriTest, FieldsFilledToTheirLimitsFitTheirColumnsForEveryCode) {
  for (const auto& [cod, tip] : toateCodurile()) {
    editor.SeteazaTipDosar(tip);
    st().TipAct = cod;
    st().IdAct = 1;
    editor.ActualizeazaTitlu();
    for (const auto& d : ControaleAct()) {
      const int limita = LimitaControl(d);
      if (d.tip == TipControl::Numeric || d.tip == TipControl::Cod) {
        c(d.nume).text = std::string(static_cast<std::size_t>(limita), '7');
      } else if (d.tip == TipControl::Memo || d.tip == TipControl::Edit || d.tip == TipControl::Combo) {
        std::string text;
        for (int i = 0; i < (limita > 0 ? limita : 3000); ++i) text += "ș";
        c(d.nume).text = text;
      }
    }
    for (const auto& d : ControaleAct()) {
      if (d.tip == TipControl::Lista || d.tip == TipControl::GrupRadio) {
        c(d.nume).index = static_cast<int>(c(d.nume).alegeri.size()) - 1;
      }
    }
    c("SupImob").text = "123456789.12";
    c("CtrlTemei").bife = {true, true};
    ListaCampuriAct lista;
    editor.CompleteazaValori(lista);
    try {
      ValoriColoaneAct(lista);
    } catch (const EroareRegistru& e) {
      ADD_FAILURE() << cod << ": " << e.what();
    }
  }
}

// Every control of the notification page, written under its key by a real save and read back by
// the inverse of its encoding, comes back as it was; the answer's new act copies the request's.
TEST_F(EditorActCampuriTest, TheNotificationPagesControlsComeBackFromTheirKeys) {
  double dos = dosarCuSolicitant("Lucrari prin notificare");
  pregatesteNou(dos);
  ASSERT_EQ(st().TipAct, "F_NOT_01");
  auto bifeaza = [&](const char* control, std::initializer_list<std::size_t> intrari) {
    auto& bife = c(control).bife;
    bife.assign(c(control).alegeri.size(), false);
    for (std::size_t i : intrari) bife[i] = true;
  };
  auto data = [&](const char* control, Date d) {
    c(control).bifat = true;
    c(control).data = d;
  };
  bifeaza("NotCat", {0, 11, 26});
  bifeaza("NotAnexe", {0, 6});
  bifeaza("NotReas", {1, 3});
  c("DenProiectNot").text = "Împrejmuire teren";
  c("NrProiectNot").text = "P 7/2024";
  c("ProiectantNot").text = "Arh. Ștefan Pop";
  c("LucrariNot").text = "Gard din lemn\r\nși poartă";
  c("NotClar").text = "Fără clarificări";
  data("NotResp", {2024, 3, 12});
  data("NotIncep", {2024, 4, 1});
  data("NotFinal", {2024, 6, 28});
  data("NotRecep", {2024, 7, 5});
  c("SupImob").text = "300";
  const StareEditorAct salvat = st();
  const double id = editor.Salveaza(false).idAct;

  const std::vector<std::pair<const char*, const char*>> coloane{
      {"NOTCAT", "|A.1|B.10|D.8|"}, {"NOTANEXE", "|0|6|"}, {"NOTREAS", "|1|3|"},
      {"DENPROIECT", "Împrejmuire teren"}, {"NRPROIECT", "P 7/2024"},
      {"PROIECTANT", "Arh. Ștefan Pop"}, {"SCOPINV", "Gard din lemn\r\nși poartă"},
      {"NOTCLAR", "Fără clarificări"}, {"NOTMOTIV", "Fără clarificări"},
      {"NOTFAZA", "INREGISTRATA"}, {"NOTRESP", "12.03.2024"}, {"NOTINCEP", "01.04.2024"},
      {"NOTFINAL", "28.06.2024"}, {"NOTRECEP", "05.07.2024"}};
  for (const auto& [coloana, valoare] : coloane) {
    EXPECT_EQ(coloanaAct(id, coloana), valoare) << coloana;
  }

  const zav::db::Query& rand = randAct(id);
  for (const auto& d : ControaleAct()) {
    if (d.pagina != "NotificareTab" || d.cheie.empty()) continue;
    StareEditorAct citit;
    ValoareControl& v = citit[d.nume];
    editor::IncarcaControl(v, d, rand, {2024, 5, 6});
    const ValoareControl& inainte = salvat[d.nume];
    switch (d.tip) {
      case TipControl::ListaBife: EXPECT_EQ(v.bife, inainte.bife) << d.nume; break;
      case TipControl::DataOptionala:
        EXPECT_EQ(v.bifat, inainte.bifat) << d.nume;
        EXPECT_EQ(v.data, inainte.data) << d.nume;
        break;
      default: EXPECT_EQ(v.text, inainte.text) << d.nume; break;
    }
  }

  pregatesteNou(dos);
  EXPECT_EQ(st().TipAct, "F_NOT_02");
  for (const char* copiat :
       {"DenProiectNot", "NrProiectNot", "ProiectantNot", "LucrariNot", "NotClar"}) {
    EXPECT_EQ(c(copiat).text, salvat[copiat].text) << copiat;
  }
  EXPECT_EQ(c("NotCat").bife, salvat["NotCat"].bife);
}

TEST_F(EditorActCampuriTest, KeysWrittenByHand) {
  // A notification's clarifications are also its reasons; its phase follows the code.
  editor.SeteazaTipDosar("Lucrari prin notificare");
  st().TipAct = "F_NOT_06";
  c("NotClar").text = "Lipsa plan\r\nde situatie";
  c("StadiuNot").index = 2;
  auto l = lista();
  EXPECT_EQ(l.Valoare("NOTCLAR"), "Lipsa plan\r\nde situatie");
  EXPECT_EQ(l.Valoare("NOTMOTIV"), l.Valoare("NOTCLAR"));
  EXPECT_EQ(l.Valoare("NOTFAZA"), "NECESITA_AUTORIZATIE");
  EXPECT_EQ(l.Valoare("NOTCAT"), "|");
  c("StadiuNot").index = -1;
  EXPECT_EQ(lista().Valoare("NOTFAZA"), "INREGISTRATA");
  for (const auto& [cod, faza] : std::vector<std::pair<const char*, const char*>>{
           {"F_NOT_01", "INREGISTRATA"}, {"F_NOT_03", "IN_CLARIFICARE"}, {"F_NOT_05", "RESPINSA"},
           {"F_NOT_07", "FINALIZATA"}}) {
    st().TipAct = cod;
    EXPECT_EQ(lista().Valoare("NOTFAZA"), faza) << cod;
  }

  // A control report: the agent is also the chief architect; a basis not checked drops its text.
  editor.SeteazaTipDosar("Control si contraventii");
  st().TipAct = "F_03";
  c("CtrlAgent").text = "  Pop Dan ";
  c("Ctrl144").text = "art. 144";
  c("Ctrl570").text = "art. 570";
  c("CtrlTemei").bife = {false, true};
  c("CtrlAv144").bifat = true;
  l = lista();
  EXPECT_EQ(l.Valoare("ARHSEF"), "Pop Dan");
  EXPECT_EQ(l.Valoare("CTRLAGENT"), "Pop Dan");
  EXPECT_FALSE(l.Contine("CTRL144"));
  EXPECT_EQ(l.Valoare("CTRL570"), "art. 570");
  EXPECT_FALSE(l.Contine("CTRLAV570"));
  EXPECT_EQ(l.Valoare("CTRLSTAD"), "IN CURS");
  EXPECT_FALSE(l.Contine("CTRLCOM"));

  // The mayor's notice takes the chief architect from its own page.
  editor.SeteazaTipDosar("Avizul primarului");
  st().TipAct = "F_A_06";
  c("ArhSef").text = "Certificat";
  c("ArhSefPrimar").text = " Primar ";
  c("AvPrRez").index = -1;
  l = lista();
  EXPECT_EQ(l.Valoare("ARHSEF"), "Primar");
  EXPECT_FALSE(l.Contine("AVPRREZ"));

  // A placement notice with nothing checked; an unchecked optional date is left out.
  editor.SeteazaTipDosar("Aviz de amplasare");
  st().TipAct = "F_06";
  c("DataTrans").bifat = false;
  c("DataChit").bifat = true;
  c("DataChit").data = {2024, 2, 29};
  l = lista();
  EXPECT_EQ(l.Valoare("AVIZANEX"), "|");
  EXPECT_FALSE(l.Contine("DATATRANS"));
  EXPECT_EQ(l.Valoare("DATACHIT"), "29.02.2024");

  // Regularisation: the permit's date only with its number.
  editor.SeteazaTipDosar("Regularizare");
  st().TipAct = "F_AR_01";
  c("NrAutV").text = "   ";
  EXPECT_FALSE(lista().Contine("DATAAUTV"));
  c("NrAutV").text = " 4 ";
  EXPECT_EQ(lista().Valoare("NRAUTV"), "4");
  EXPECT_TRUE(lista().Contine("DATAAUTV"));

  // The certificate is its own reference.
  editor.SeteazaTipDosar("Construire");
  st().TipAct = "F_CU_07_0";
  c("NrAct").text = " 70 ";
  c("DataAct").data = {2024, 3, 1};
  c("NrCU").text = "ignorat";
  l = lista();
  EXPECT_EQ(l.Valoare("NRCU"), "70");
  EXPECT_EQ(l.Valoare("DATACU"), "01.03.2024");
  EXPECT_EQ(l.Valoare("CUEMITENT"), kUnitate);
  EXPECT_FALSE(l.Contine("DATAPROIECT"));

  // The holder's capacity wins over the representative's.
  c("TitRepSol").bifat = true;
  c("ImpRepSol").bifat = true;
  EXPECT_FALSE(lista().Contine("IMPREPSOL"));
}

TEST_F(EditorActCampuriTest, ATakenNumberComesBackFromTheStoreAndNothingIsMarkedSaved) {
  double dos = dosarCuSolicitant("Informare");
  salveaza("F_CU_01", "5", dosarCuSolicitant("Informare"));
  pregatesteNou(dos);
  c("NrAct").text = "5";
  c("SupImob").text = "10";
  try {
    editor.Salveaza(false);
    FAIL() << "saved over a taken number";
  } catch (const EroareRegistru& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with(kMesajNumarDuplicat)) << e.what();
  }
  EXPECT_FALSE(st().Salvat);
  EXPECT_EQ(st().IdActSalvat, 0);
}

}  // namespace
