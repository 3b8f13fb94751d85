// The act editor's checks: for each row, a valid act with that one defect stops at that row's
// message, page and control.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "EditorActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

// Personal code that passes row 3 in every valid act. Row 12's case puts the fiscal code kCui into
// CNPSol, and row 13's case puts this code into CUISol, so each kind of code lands where the other
// is expected.
constexpr const char* kCnp = "1800101123450";
constexpr const char* kCui = "18547290";

// One stop of Valideaza. It holds the number in the procedure, the exact message matched by text,
// and the page and control the editor must point the clerk to.
struct Rand {
  int numar;
  const char* mesaj;
  const char* pagina;
  const char* control;
};

// The checks as the clerks' procedure lists them, in their order, written out as they read.
// clang-format off
const Rand kRanduri[] = {
{1, "Completati numarul actului.", "Solicitant", "NrAct"},
{2, "Completati numele solicitantului.", "Solicitant", "NumeSol"},
{3, "CNP / CUI lipsa sau incorect.", "Solicitant", "CNPSol"},
{4, "Selectati un singur tip de imobil: teren sau constructii.", "TabSheet1", "TipTeren"},
{5, "Suprafata terenului trebuie sa fie mai mare decat 0!", "TabSheet1", "SupImob"},
{6, "Completati adresa de e-mail pentru comunicarea digitala.", "Solicitant", "EmailSol"},
{7, "Completati numarul si data cererii la care raspunde actul.", "CertificatTab", "NrCerere"},
{8, "Selectati rezultatul verificarii operatiunii cadastrale.", "ConditiiOpTab", "Rezultat"},
{9, "Motivati imposibilitatea realizarii operatiunii.", "ConditiiOpTab", "MotivRef"},
{10, "Completati numele agentului constatator.", "ControlTab", "CtrlAgent"},
{11, "Completati functia sau calitatea agentului constatator.", "ControlTab", "CtrlRole"},
{12, "Completati CNP-ul contravenientului in pagina Solicitantul.", "Solicitant", "CNPSol"},
{13, "Completati CUI-ul contravenientului in pagina Solicitantul.", "Solicitant", "CUISol"},
{14, "Descrieti fapta constatata.", "ControlTab", "CtrlFapta"},
{15, "Selectati cel putin un temei legal.", "ControlTab", "CtrlTemei"},
{16, "Completati articolul si incadrarea exacta pentru art. 144.", "ControlTab", "Ctrl144"},
{17, "Completati articolul si incadrarea exacta pentru art. 570.", "ControlTab", "Ctrl570"},
{18, "Completati cuantumul amenzii pentru incadrarea art. 570.", "ControlTab", "CtrlAm570"},
{19, "Pentru art. 144 selectati avertismentul sau completati amenda.", "ControlTab", "CtrlAm144"},
{20, "Descrierea faptei depaseste limita DBF de 254 caractere.", "ControlTab", "CtrlFapta"},
{21, "Incadrarea art. 144 depaseste limita de 254 caractere.", "ControlTab", "Ctrl144"},
{22, "Incadrarea art. 570 depaseste limita de 254 caractere.", "ControlTab", "Ctrl570"},
{23, "Masurile dispuse depasesc limita de 254 caractere.", "ControlTab", "CtrlMeas"},
{24, "Introduceti data comunicarii procesului-verbal.", "ControlTab", "CtrlDataCom"},
{25, "Marcati dosarul ca finalizat numai dupa ce procesul-verbal a fost comunicat si completati data comunicarii.", "ControlTab", "CtrlDataCom"},
{26, "Selectati operatiunea cadastrala.", "OperatiuneTab", "Operatiune"},
{27, "Descrieti operatiunea cadastrala propusa.", "OperatiuneTab", "DescrOp"},
{28, "Indicati documentatia cadastrala, planul propus, extrasul CF sau planul Stereo 70 anexat.", "OperatiuneTab", "AnexaDoc"},
{29, "Selectati categoria lucrarilor.", "InvestitieTab", "TipLucrare"},
{30, "Selectati categoria obiectului: cladiri si amenajari, lucrari ingineresti sau constructii speciale.", "InvestitieTab", "TipObiect"},
{31, "Selectati categoria obiectului autorizat.", "InvestitieTab", "TipObiect"},
{32, "Selectati daca desfiintarea este partiala sau totala.", "InvestitieTab", "TipDemol"},
{33, "Descrieti obiectivul de investitii si lucrarile propuse.", "InvestitieTab", "ScopInv"},
{34, "Completati certificatul de urbanism pe care se bazeaza cererea de autorizatie.", "InvestitieTab", "NrCU"},
{35, "Completati numarul proiectului, elaboratorul, valoarea si durata estimata.", "InvestitieTab", "NrProiect"},
{36, "Selectati situatia lucrarilor: fara autorizatie sau cu nerespectarea autorizatiei.", "RegularizareTab", "SitReg"},
{37, "Selectati incadrarea aplicabila potrivit art. 301.", "RegularizareTab", "IncArt"},
{38, "Completati emitentul autorizatiei nerespectate.", "RegularizareTab", "EmitAutV"},
{39, "Descrieti lucrarile pentru care se solicita regularizarea.", "RegularizareTab", "LucrariReg"},
{40, "Completati datele proiectului P.A.C. si elaboratorul.", "RegularizareTab", "NrPAC"},
{41, "Completati expertizele tehnice pentru cerintele fundamentale.", "RegularizareTab", "Expertize"},
{42, "Completati raportul privind respectarea reglementarilor urbanistice.", "RegularizareTab", "RaportReg"},
{43, "Descrierea lucrarilor depaseste limita DBF de 254 caractere.", "RegularizareTab", "LucrariReg"},
{44, "Completati lucrarile regularizate, proiectul, valoarea si durata.", "RegularizareTab", "LucrariReg"},
{45, "Selectati cel putin un obiectiv permis de art. 300.", "AmplasareTab", "AvizCat"},
{46, "Alte conditii depasesc limita de 254 caractere.", "AmplasareTab", "AvizAlte"},
{47, "Termenul de valabilitate depaseste limita de 80 caractere.", "AmplasareTab", "AvizVal"},
{48, "Perioada de amplasare depaseste limita de 100 caractere.", "AmplasareTab", "AvizPer"},
{49, "Avizul trebuie sa indice numarul cererii F_05.", "AmplasareTab", "ActAmplasare"},
{50, "Avizul trebuie sa prevada evitarea congestionarii sau blocarii traficului.", "AmplasareTab", "AvizCond"},
{51, "Completati termenul de valabilitate al avizului.", "AmplasareTab", "AvizVal"},
{52, "Completati institutia Arhitectului-Sef care solicita avizul.", "AvizPrimarTab", "AvPrInst"},
{53, "Selectati sau introduceti arhitectul-sef.", "AvizPrimarTab", "ArhSefPrimar"},
{54, "Denumirea institutiei depaseste 120 de caractere.", "AvizPrimarTab", "AvPrInst"},
{55, "Descrierea obiectivului depaseste 254 de caractere.", "AvizPrimarTab", "AvPrObiect"},
{56, "Conditiile / motivarea depasesc 254 de caractere.", "AvizPrimarTab", "AvPrMod"},
{57, "Selectati cel putin un temei legal pentru cererea F_A_05.", "AvizPrimarTab", "AvPrBaza"},
{58, "Completati obiectivul investitiei sau documentatia de urbanism.", "AvizPrimarTab", "AvPrObiect"},
{59, "Bifati anexarea certificatului de urbanism si a planurilor-anexa.", "AvizPrimarTab", "AvPrAnex"},
{60, "Cererea F_A_05 trebuie sa aiba numar si data.", "AvizPrimarTab", "ActAvizPrimar"},
{61, "Selectati rezultatul avizului.", "AvizPrimarTab", "AvPrRez"},
{62, "Completati numarul si data certificatului de urbanism de referinta.", "AvizPrimarTab", "NrCUPrimar"},
{63, "Completati conditiile avizului favorabil cu conditii.", "AvizPrimarTab", "AvPrMod"},
{64, "Motivati avizul nefavorabil.", "AvizPrimarTab", "AvPrMod"},
{65, "Selectati actul notificarii.", "NotificareTab", "ActNotificare"},
{66, "Selectati cel putin o categorie de lucrari potrivit art. 294.", "NotificareTab", "NotCat"},
{67, "Descrieti lucrarile notificate.", "NotificareTab", "LucrariNot"},
{68, "Completati denumirea si numarul proiectului si proiectantul.", "NotificareTab", "DenProiectNot"},
{69, "Completati clarificarile solicitate sau motivarea actului.", "NotificareTab", "NotClar"},
{70, "Selectati stadiul procedurii notificarii.", "NotificareTab", "StadiuNot"},
{71, "Introduceti data finalizarii lucrarilor.", "NotificareTab", "NotFinal"},
{72, "Introduceti data propusa pentru receptie.", "NotificareTab", "NotRecep"},
{73, "Selectati cel putin un motiv de respingere.", "NotificareTab", "NotReas"},
{74, "Textul clarificarilor sau al motivarii depaseste limita de 254 caractere.", "NotificareTab", "NotClar"},
{75, "Descrierea lucrarilor depaseste limita de 254 caractere.", "NotificareTab", "LucrariNot"},
};
// clang-format on

// The fines, checked by the rule the documents read them with, right after the rows that ask
// for them.
constexpr int kDupaRandul = 19;
// Rows 76 and 77 are kept apart so that rand() can still number them. The ordering test splices
// them in right after row kDupaRandul (19), giving the order 1..19, 76, 77, 20..75.
const Rand kAmenzi[] = {
    {76, "Amenda pentru art. 144 trebuie scrisa ca suma in lei, de exemplu 1500 sau 1500,50.", "ControlTab", "CtrlAm144"},
    {77, "Amenda pentru art. 570 trebuie scrisa ca suma in lei, de exemplu 1500 sau 1500,50.", "ControlTab", "CtrlAm570"},
};

// Each test builds a fresh passing act with actValid, breaks one thing in it, and reads the
// outcome through rand(). editor, st() and c() come from EditorActTest.
class EditorActValidareTest : public EditorActTest {
 protected:
  /// An act of the code that passes every check: every field any code requires is filled.
  void actValid(const char* cod, const char* tip) {
    // Every control is reset first, so no defect, tick, index or long text from the previous case
    // carries into this act. Each control gets the same date.
    for (std::size_t i = 0; i < st().controale.size(); ++i) st().Reseteaza(i, {2024, 5, 6});
    // The folder type and act code decide which checks apply, as the per-code cases below show.
    // Both are set before any field is filled.
    editor.SeteazaTipDosar(tip);
    st().TipAct = cod;
    st().IdAct = 1;
    editor.ActualizeazaTitlu();
    // Helper giving several controls one text, so all required free-text fields can be filled in a
    // single call.
    auto text = [&](std::initializer_list<const char*> controale, const char* valoare) {
      for (auto n : controale) c(n).text = valoare;
    };
    text({"NrAct"}, "12");
    text({"NumeSol"}, "Popescu Ion");
    text({"CNPSol"}, kCnp);
    text({"CUISol"}, kCui);
    text({"SupImob"}, "100");
    text({"EmailSol"}, "ion@exemplu.ro");
    text({"NrCerere"}, "5");
    c("DataCerere").bifat = true;
    c("TipTeren").bifat = true;
    c("TipCon").bifat = false;
    // The placeholder "text" fills every free-text field that any code requires. It is plain and
    // shorter than every length limit (80, 100, 120, 254), so no limit or code-page check fires on
    // it.
    text({"MotivRef", "DescrOp", "ScopInv", "NrCU", "CUEmitent", "NrProiect", "Proiectant",
          "ValoareInv", "DurataInv", "LucrariReg", "NrPAC", "DenPAC", "ProiectantReg",
          "ValoareReg", "DurataReg", "Expertize", "RaportReg", "AvizVal", "AvPrInst",
          "ArhSefPrimar", "AvPrObiect", "AvPrMod", "NrCUPrimar", "LucrariNot", "DenProiectNot",
          "NrProiectNot", "ProiectantNot", "NotClar", "CtrlAgent", "CtrlRole", "CtrlFapta",
          "Ctrl144", "Ctrl570"},
         "text");
    // "1500" is the plain lei form that the fine rule accepts, so rows 18, 19, 76 and 77 stay
    // quiet until a case changes it.
    text({"CtrlAm144", "CtrlAm570"}, "1500");
    // Index 0 selects the first choice of each list. The cases then break a list by setting -1
    // (fara) or by picking another index, e.g. Rezultat 2 with MotivRef emptied stops at row 9,
    // and AvPrRez 1 or 2 with AvPrMod emptied stops at rows 63 and 64.
    for (auto n : {"Rezultat", "Operatiune", "TipLucrare", "TipObiect", "TipDemol", "SitReg",
                   "IncArt", "AvPrRez", "StadiuNot", "CtrlOrg", "CtrlStad"}) {
      c(n).index = 0;
    }
    for (auto n : {"AvizCat", "AvizCond", "AvPrBaza", "NotCat", "NotReas", "CtrlTemei"}) {
      // Ticks every choice of each multi-choice list. Row 50 fails as soon as the first AvizCond
      // box alone is cleared, so ticking only some boxes would not give a passing act.
      c(n).bife.assign(c(n).alegeri.size(), true);
    }
    for (auto n : {"AnexaDoc", "AvPrAnex", "DataCUPrimar", "NotFinal", "NotRecep"}) {
      c(n).bifat = true;
    }
    // The notification list gets exactly one entry built from the code, e.g. "F_NOT_06 - act", and
    // selects it. Row 65 therefore passes until a case sets the index to -1.
    c("ActNotificare").alegeri = {std::string(cod) + " - act"};
    c("ActNotificare").index = 0;
  }

  /// The number of the row of the problem found (kRanduri, or 76 and 77 for the fines); 0 when
  /// none.
  int rand() {
    // The result is the first failing check, or an empty result when every check passes.
    // Validation can also change the state, since it trims NrAct in place.
    auto problema = editor.Valideaza();
    if (!problema) return 0;
    // The message text is looked up first in kRanduri, then in kAmenzi. Page and control are
    // compared only for the matching row, and any mismatch is tagged with that row's number.
    for (std::span<const Rand> randuri : {std::span<const Rand>(kRanduri), std::span<const Rand>(kAmenzi)}) {
      for (const Rand& r : randuri) {
        if (problema->mesaj == r.mesaj) {
          EXPECT_EQ(problema->pagina, r.pagina) << r.numar;
          EXPECT_EQ(problema->control, r.control) << r.numar;
          return r.numar;
        }
      }
    }
    // A message found in neither table is reported as a failure. -1 is returned so it can never
    // equal an expected result, which is 0 or 1..77.
    ADD_FAILURE() << "unknown message " << problema->mesaj;
    return -1;
  }
};

// One case: the code and folder type passed to actValid, the change that breaks the act, and the
// row expected to stop it (0 when the act must still pass).
struct Defect {
  const char* cod;
  const char* tip;
  // Receives the fixture and the editor state. The helpers in the row test touch only the state.
  std::function<void(EditorActValidareTest&, StareEditorAct&)> strica;
  int rand;
};

using S = StareEditorAct;
using T = EditorActValidareTest;

// The full list from VerificariAct, as (message, page, control) triples, is compared in one
// EXPECT_EQ with the order built from the two tables. A reordered, missing, extra or reworded
// check fails it.
TEST(EditorActVerificari, TheChecksRunInTheProceduresOrderWithTheFinesAfterTheirRows) {
  std::vector<std::tuple<std::string, std::string, std::string>> asteptate;
  for (const Rand& r : kRanduri) {
    asteptate.emplace_back(r.mesaj, r.pagina, r.control);
    // Once row 19 is reached, both fine rows go in before row 20.
    if (r.numar == kDupaRandul) {
      for (const Rand& a : kAmenzi) asteptate.emplace_back(a.mesaj, a.pagina, a.control);
    }
  }
  std::vector<std::tuple<std::string, std::string, std::string>> verificari;
  for (const ProblemaAct& p : VerificariAct()) verificari.emplace_back(p.mesaj, p.pagina, p.control);
  EXPECT_EQ(verificari, asteptate);
}

// One act per folder type. A result of 0 from rand() means Valideaza found nothing, so actValid
// really yields a passing act for each of these codes.
TEST_F(EditorActValidareTest, ValidActsOfEveryCodePass) {
  for (const auto& [cod, tip] : std::vector<std::pair<const char*, const char*>>{
           {"F_CU_01", "Informare"}, {"F_CU_06", "Operatiuni cadastrale"},
           {"F_A_04", "Construire si desfiintare"}, {"F_AR_01", "Regularizare"},
           {"F_NOT_06", "Lucrari prin notificare"}, {"F_06", "Aviz de amplasare"},
           {"F_A_06", "Avizul primarului"}, {"F_03", "Control si contraventii"}}) {
    actValid(cod, tip);
    EXPECT_EQ(rand(), 0) << cod;
  }
}

TEST_F(EditorActValidareTest, EachRowStopsAValidActWithItsOneDefect) {
  const char* inf = "Informare";
  const char* ctrl = "Control si contraventii";
  const char* constr = "Construire";
  const char* desf = "Desfiintare";
  const char* comb = "Construire si desfiintare";
  const char* reg = "Regularizare";
  const char* ampl = "Aviz de amplasare";
  const char* prim = "Avizul primarului";
  const char* notif = "Lucrari prin notificare";
  // gol sets two spaces rather than an empty text. The checks must therefore trim before deciding
  // a field is empty.
  auto gol = [](const char* n) { return [n](T&, S& s) { s[n].text = "  "; }; };
  // lung builds limit + 1 characters, e.g. 255 'a' for the 254 limit: the shortest text that must
  // be refused.
  auto lung = [](const char* n, int limita) {
    return [n, limita](T&, S& s) { s[n].text = std::string(static_cast<std::size_t>(limita) + 1, 'a'); };
  };
  // An index of -1 stands for no choice selected.
  auto fara = [](const char* n) { return [n](T&, S& s) { s[n].index = -1; }; };
  // Clears both the single check box and every box of a choice list, so the same helper serves
  // either kind of control.
  auto nebifat = [](const char* n) {
    return [n](T&, S& s) {
      s[n].bifat = false;
      s[n].bife.assign(s[n].bife.size(), false);
    };
  };
  // Each row except 49 and 60 has at least one case, and some have several: row 3 via a wrong
  // check digit, month 13 and 30 February; row 4 via both plot types or neither; row 7 via F_CU_06
  // and F_A_06. The F_06 and F_05 pair with NrCerere emptied shows that F_06 stops at row 7 while
  // F_05 passes without the request number.
  const std::vector<Defect> defecte{
      {"F_CU_01", inf, gol("NrAct"), 1},
      {"F_CU_01", inf, gol("NumeSol"), 2},
      {"F_CU_01", inf, [](T&, S& s) { s["CNPSol"].text = "1800101123451"; }, 3},
      {"F_CU_01", inf, [](T&, S& s) { s["CNPSol"].text = "1801331123455"; }, 3},  // month 13
      {"F_CU_01", inf, [](T&, S& s) { s["CNPSol"].text = "1800230123458"; }, 3},  // 30 February
      {"F_CU_01", inf, [](T&, S& s) { s["TipCon"].bifat = true; }, 4},
      {"F_CU_01", inf, [](T&, S& s) { s["TipTeren"].bifat = false; }, 4},
      {"F_CU_01", inf, [](T&, S& s) { s["SupImob"].text = "0"; }, 5},
      {"F_CU_01", inf, [](T&, S& s) { s["SupImob"].text = "abc"; }, 5},
      {"F_CU_01", inf, gol("SupImob"), 5},
      {"F_CU_01", inf, [](T&, S& s) { s["Com2Imob"].bifat = true; s["EmailSol"].text = ""; }, 6},
      {"F_CU_06", "Operatiuni cadastrale", gol("NrCerere"), 7},
      {"F_A_06", prim, [](T&, S& s) { s["DataCerere"].bifat = false; }, 7},
      {"F_CU_06", "Operatiuni cadastrale", fara("Rezultat"), 8},
      {"F_CU_06", "Operatiuni cadastrale", [](T&, S& s) { s["Rezultat"].index = 2; s["MotivRef"].text = ""; }, 9},
      {"F_03", ctrl, gol("CtrlAgent"), 10},
      {"F_03", ctrl, gol("CtrlRole"), 11},
      {"F_03", ctrl, [](T&, S& s) { s["CNPSol"].text = kCui; }, 12},
      {"F_03", ctrl, [](T&, S& s) { s["CtrlOrg"].index = 1; s["CUISol"].text = kCnp; }, 13},
      {"F_03", ctrl, gol("CtrlFapta"), 14},
      {"F_03", ctrl, nebifat("CtrlTemei"), 15},
      {"F_03", ctrl, gol("Ctrl144"), 16},
      {"F_03", ctrl, gol("Ctrl570"), 17},
      {"F_03", ctrl, gol("CtrlAm570"), 18},
      {"F_03", ctrl, gol("CtrlAm144"), 19},
      {"F_03", ctrl, lung("CtrlFapta", 254), 20},
      {"F_03", ctrl, lung("Ctrl144", 254), 21},
      {"F_03", ctrl, lung("Ctrl570", 254), 22},
      {"F_03", ctrl, lung("CtrlMeas", 254), 23},
      {"F_03", ctrl, [](T&, S& s) { s["CtrlCom"].index = 1; }, 24},
      {"F_03", ctrl, [](T&, S& s) { s["CtrlStad"].index = 1; }, 25},
      {"F_CU_02", "Operatiuni cadastrale", fara("Operatiune"), 26},
      {"F_CU_02", "Operatiuni cadastrale", gol("DescrOp"), 27},
      {"F_CU_02", "Operatiuni cadastrale", nebifat("AnexaDoc"), 28},
      {"F_CU_04", constr, fara("TipLucrare"), 29},
      {"F_A_01", desf, fara("TipObiect"), 30},
      {"F_CU_04", comb, fara("TipObiect"), 31},
      {"F_A_01", comb, fara("TipDemol"), 32},
      {"F_CU_04", constr, gol("ScopInv"), 33},
      {"F_A_01", constr, gol("CUEmitent"), 34},
      {"F_A_01", constr, gol("DurataInv"), 35},
      {"F_AR_01", reg, fara("SitReg"), 36},
      {"F_AR_01", reg, fara("IncArt"), 37},
      {"F_AR_01", reg, [](T&, S& s) { s["NrAutV"].text = " "; s["EmitAutV"].text = ""; }, 38},
      {"F_AR_01", reg, gol("LucrariReg"), 39},
      {"F_AR_01", reg, gol("DenPAC"), 40},
      {"F_AR_01", reg, gol("Expertize"), 41},
      {"F_AR_01", reg, gol("RaportReg"), 42},
      {"F_AR_01", reg, lung("LucrariReg", 254), 43},
      {"F_AR_02", reg, gol("ValoareReg"), 44},
      {"F_05", ampl, nebifat("AvizCat"), 45},
      {"F_05", ampl, lung("AvizAlte", 254), 46},
      {"F_05", ampl, lung("AvizVal", 80), 47},
      {"F_05", ampl, lung("AvizPer", 100), 48},
      {"F_06", ampl, [](T&, S& s) { s["NrCerere"].text = ""; }, 7},
      {"F_05", ampl, [](T&, S& s) { s["NrCerere"].text = ""; }, 0},
      {"F_06", ampl, [](T&, S& s) { s["AvizCond"].bife[0] = false; }, 50},
      {"F_06", ampl, gol("AvizVal"), 51},
      {"F_A_05", prim, gol("AvPrInst"), 52},
      {"F_A_05", prim, gol("ArhSefPrimar"), 53},
      {"F_A_06", prim, lung("AvPrInst", 120), 54},
      {"F_A_05", prim, lung("AvPrObiect", 254), 55},
      {"F_A_06", prim, lung("AvPrMod", 254), 56},
      {"F_A_05", prim, nebifat("AvPrBaza"), 57},
      {"F_A_05", prim, gol("AvPrObiect"), 58},
      {"F_A_05", prim, nebifat("AvPrAnex"), 59},
      {"F_A_06", prim, fara("AvPrRez"), 61},
      {"F_A_06", prim, nebifat("DataCUPrimar"), 62},
      {"F_A_06", prim, [](T&, S& s) { s["AvPrRez"].index = 1; s["AvPrMod"].text = ""; }, 63},
      {"F_A_06", prim, [](T&, S& s) { s["AvPrRez"].index = 2; s["AvPrMod"].text = ""; }, 64},
      {"F_NOT_01", notif, fara("ActNotificare"), 65},
      {"F_NOT_01", notif, nebifat("NotCat"), 66},
      {"F_NOT_01", notif, gol("LucrariNot"), 67},
      {"F_NOT_01", notif, gol("ProiectantNot"), 68},
      {"F_NOT_04", notif, gol("NotClar"), 69},
      {"F_NOT_06", notif, fara("StadiuNot"), 70},
      {"F_NOT_07", notif, nebifat("NotFinal"), 71},
      {"F_NOT_07", notif, nebifat("NotRecep"), 72},
      {"F_NOT_05", notif, nebifat("NotReas"), 73},
      {"F_NOT_03", notif, lung("NotClar", 254), 74},
      {"F_NOT_02", notif, lung("LucrariNot", 254), 75},
  };
  // Rows reached by some case, used afterwards to report any row of the procedure that no case
  // reaches.
  std::set<int> atinse;
  for (const auto& d : defecte) {
    actValid(d.cod, d.tip);
    // The defect is applied after actValid, so it is the only difference from an act known to
    // pass.
    d.strica(*this, st());
    EXPECT_EQ(rand(), d.rand) << d.cod << " expected row " << d.rand;
    atinse.insert(d.rand);
  }
  // Rows 49 and 60 are reached only past row 7, which already asks for the request: an issued
  // placement or mayor's notice without its request stops there first.
  for (const Rand& r : kRanduri) {
    if (r.numar == 49 || r.numar == 60) continue;
    EXPECT_TRUE(atinse.count(r.numar)) << "row " << r.numar << " has no case";
  }
}

// A fine is what printing reads as a sum of lei: digits, at most one decimal mark ("," or "."),
// at most two decimals. Anything else stops the save at its field, before the document refuses
// it.
TEST_F(EditorActValidareTest, AFineIsASumOfLeiAsTheDocumentsReadIt) {
  // A fine text and whether the rule accepts it.
  struct Caz {
    const char* amenda;
    bool primita;
  };
  // " 250 " passes, so the fine is trimmed first. "12,345" and "1.500" fail because they have
  // three decimals. "1.500,00" and "1,2,3" fail because they have two marks. "," alone fails
  // because it has no digits, and a unit or minus sign fails too.
  const std::vector<Caz> cazuri{
      {"1500", true},     {"1500,50", true},  {"1500.5", true},   {" 250 ", true},
      {"12,5", true},     {"0,50", true},     {"1.500", false},   {"1.500,00", false},
      {"100 lei", false}, {"1500 RON", false}, {"-100", false},   {"abc", false},
      {"1,2,3", false},   {"12,345", false},  {",", false},
  };
  for (const Caz& caz : cazuri) {
    // Each text is tried in both fields, each time on a fresh act so that only one fine is off. A
    // refused text must stop at 76 for CtrlAm144 and at 77 for CtrlAm570.
    for (const auto& [control, numar] : {std::pair{"CtrlAm144", 76}, std::pair{"CtrlAm570", 77}}) {
      actValid("F_03", "Control si contraventii");
      c(control).text = caz.amenda;
      EXPECT_EQ(rand(), caz.primita ? 0 : numar) << control << " \"" << caz.amenda << "\"";
    }
  }
  // A warning instead of the fine of art. 144 leaves the fine empty, which passes.
  actValid("F_03", "Control si contraventii");
  // The warning box with a blank fine passes both row 19 and row 76.
  c("CtrlAv144").bifat = true;
  c("CtrlAm144").text = " ";
  EXPECT_EQ(rand(), 0);
  // Other acts hold no fines.
  actValid("F_CU_01", "Informare");
  // A malformed fine on an F_CU_01 act still passes, so the fine rule applies only where the fines
  // are asked for.
  c("CtrlAm144").text = "100 lei";
  EXPECT_EQ(rand(), 0);
}

// For F_A_05 the applicant name, personal code and surface may all be empty and neither plot type
// ticked, which would stop an Informare act at rows 2 to 5.
TEST_F(EditorActValidareTest, TheMayorsAndControlActsNeedNoApplicantCodeOrPlot) {
  actValid("F_A_05", "Avizul primarului");
  for (auto n : {"NumeSol", "CNPSol", "SupImob"}) c(n).text = "";
  c("TipTeren").bifat = false;
  EXPECT_EQ(rand(), 0);

  actValid("F_03", "Control si contraventii");
  c("SupImob").text = "";
  // For F_03 both plot types ticked and an empty surface still pass, so rows 4 and 5 do not apply
  // to control acts.
  c("TipCon").bifat = true;
  // An empty CNPSol would stop a person at row 12. CUISol still holds kCui from actValid.
  c("CNPSol").text = "";
  c("CtrlOrg").index = 1;  // a company: its fiscal code is checked instead
  EXPECT_EQ(rand(), 0);
}

TEST_F(EditorActValidareTest, SurfacesTakeEitherDecimalMarkAndTheNumberIsTrimmedInPlace) {
  // Comma, dot and surrounding spaces are all accepted by row 5.
  for (const char* suprafata : {"12,5", "12.5", " 7 "}) {
    actValid("F_CU_01", "Informare");
    c("SupImob").text = suprafata;
    EXPECT_EQ(rand(), 0) << suprafata;
  }
  actValid("F_CU_01", "Informare");
  // After Valideaza the field holds "15", so validation writes the trimmed number back into the
  // control.
  c("NrAct").text = "  15 ";
  EXPECT_EQ(rand(), 0);
  EXPECT_EQ(c("NrAct").text, "15");
  // Same act, reused without actValid. Outside control acts CNPSol accepts a fiscal code, unlike
  // row 12 for F_03.
  c("CNPSol").text = kCui;  // a company applies with its fiscal code
  EXPECT_EQ(rand(), 0);
}

// A character the tables' code page lacks is refused after every row of the procedure, at the
// field, naming it by the label the clerk sees and listing each such character with its code; a
// field with a check of its own (the personal code, the surface, a fine) meets that check first.
// Every field whose text an act of any code keeps is tried.
TEST_F(EditorActValidareTest, ATextTheTablesCannotHoldIsRefusedAtItsFieldByItsLabel) {
  // Appended after the field's passing text. The bad characters appear four times, "²" twice, yet
  // coduri lists three, so each is listed once, in order of first appearance.
  const std::string rau = " m² ≤ Сasa ²";
  const std::string coduri = "\"²\" (U+00B2), \"≤\" (U+2264), \"С\" (U+0421)";
  std::set<std::string> incercate;
  // Every code with its folder type. For each one, every control is tried on its own freshly built
  // act.
  for (const CodInDosar& a : toateCodurile()) {
    actValid(a.cod, a.tip);
    const auto controale = ControaleAct();
    for (std::size_t i = 0; i < controale.size(); ++i) {
      const DescriereControl& d = controale[i];
      // Only kinds of control that carry free text can hold such characters. Check boxes and lists
      // are skipped.
      const bool text = d.tip == TipControl::Edit || d.tip == TipControl::Numeric ||
                        d.tip == TipControl::Cod || d.tip == TipControl::Combo || d.tip == TipControl::Memo;
      // A field counts as kept when it is NrAct, or when its group is written for this code and
      // type and the control is not marked nesalvat.
      const bool pastrat = d.nume == "NrAct" ||
                           (GrupScris(d.grup, a.cod, a.tip) && !st().controale[i].nesalvat);
      if (!text || !pastrat) continue;
      actValid(a.cod, a.tip);
      c("EmitAutV").text = "Primaria Dej";  // a number of the permit not kept asks for it
      // The text is appended rather than replaced, so the rest of the field stays as in a passing
      // act. Fields with a check of their own fail that check first, which is why only the
      // "Campul" message is tested for the listing and page.
      c(d.nume).text += rau;
      const auto problema = editor.Valideaza();
      ASSERT_TRUE(problema) << a.cod << " " << d.nume;
      // Whatever check stops the act, it must point at the field that received the bad text.
      EXPECT_EQ(problema->control, d.nume) << a.cod << ": " << problema->mesaj;
      if (problema->mesaj.starts_with("Campul \"")) {
        EXPECT_NE(problema->mesaj.find(coduri), std::string::npos) << problema->mesaj;
        // An empty page in a control's description means the field sits on the Solicitant page.
        EXPECT_EQ(problema->pagina, d.pagina.empty() ? "Solicitant" : d.pagina) << d.nume;
        incercate.insert(std::string(d.nume));
      }
    }
  }
  // At least 80 distinct fields must reach the code-page message, so the loop cannot pass by
  // skipping nearly every control.
  EXPECT_GE(incercate.size(), 80u);

  // The message as the clerk reads it, with the label as the field shows it.
  actValid("F_CU_05", "Informare");
  // A single bad character: the message quotes the label exactly as the field shows it and lists
  // only "≤" with its code.
  c("ActRegTehnic").text = "HCL ≤ 5/2020";
  auto problema = editor.Valideaza();
  ASSERT_TRUE(problema);
  EXPECT_EQ(problema->mesaj,
            "Campul \"Prevederea: Actul de reglementare (RLU · HCL · lege, nr./an)\" contine un "
            "caracter care nu poate fi pastrat in baza de date: \"≤\" (U+2264). Inlocuiti-l cu "
            "litere, cifre sau semne obisnuite si salvati din nou.");
  EXPECT_EQ(problema->pagina, "DetaliiCertTab");
  c("ActRegTehnic").text = "HCL 5/2020";
  // ActRegTehnic is fixed first so that NrAct is the only field left to stop the act. Its label
  // reads "Numar".
  c("NrAct").text = "12²";
  problema = editor.Valideaza();
  ASSERT_TRUE(problema);
  EXPECT_TRUE(problema->mesaj.starts_with("Campul \"Numar\" contine")) << problema->mesaj;
  // A field the act does not keep is not checked.
  actValid("F_CU_01", "Informare");
  // F_CU_01 does not keep CtrlFapta, so even a text the tables cannot hold leaves Valideaza with
  // nothing to report.
  c("CtrlFapta").text = "m²";
  EXPECT_FALSE(editor.Valideaza());
}

}  // namespace
