// The act editor's checks: for each row, a valid act with that one defect stops at that row's
// message, page and control.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EditorActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

// A personal code that passes the check; the defect rows below change one part of it at a time.
constexpr const char* kCnp = "1800101123450";
// A fiscal code. Putting it in the personal code field tests whether a company may apply.
constexpr const char* kCui = "18547290";

// Fills the editor's state directly instead of going through a saved row. Each case starts from an
// act that passes every check and then breaks one thing.
class EditorActValidareTest : public EditorActTest {
 protected:
  /// An act of the code that passes every check: every field any code requires is filled.
  void actValid(const char* cod, const char* tip) {
    // Every control is reset first, with 6 May 2024 as the date, so nothing from the previous case
    // carries over.
    for (std::size_t i = 0; i < st().controale.size(); ++i) st().Reseteaza(i, {2024, 5, 6});
    // The dossier type is set before the code and the title, since both steps may read it.
    editor.SeteazaTipDosar(tip);
    st().TipAct = cod;
    st().IdAct = 1;
    editor.ActualizeazaTitlu();
    // Sets the same text on several controls at once.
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
    // One shared non-empty text fills every required free-text field of every code, so the same
    // state is valid whatever code is chosen.
    text({"MotivRef", "DescrOp", "ScopInv", "NrCU", "CUEmitent", "NrProiect", "Proiectant",
          "ValoareInv", "DurataInv", "LucrariReg", "NrPAC", "DenPAC", "ProiectantReg",
          "ValoareReg", "DurataReg", "Expertize", "RaportReg", "AvizVal", "AvPrInst",
          "ArhSefPrimar", "AvPrObiect", "AvPrMod", "NrCUPrimar", "LucrariNot", "DenProiectNot",
          "NrProiectNot", "ProiectantNot", "NotClar", "CtrlAgent", "CtrlRole", "CtrlFapta",
          "Ctrl144", "Ctrl570", "CtrlAm144", "CtrlAm570"},
         "text");
    // Index 0 picks the first option of each list; defects set -1 for no choice.
    for (auto n : {"Rezultat", "Operatiune", "TipLucrare", "TipObiect", "TipDemol", "SitReg",
                   "IncArt", "AvPrRez", "StadiuNot", "CtrlOrg", "CtrlStad"}) {
      c(n).index = 0;
    }
    for (auto n : {"AvizCat", "AvizCond", "AvPrBaza", "NotCat", "NotReas", "CtrlTemei"}) {
      // Every option is ticked. The tick list is sized to the choices so that it matches the
      // control.
      c(n).bife.assign(c(n).alegeri.size(), true);
    }
    for (auto n : {"AnexaDoc", "AvPrAnex", "DataCUPrimar", "NotFinal", "NotRecep"}) {
      c(n).bifat = true;
    }
    // A single choice made from the code itself, so the notification's linked act is always
    // present and selected.
    c("ActNotificare").alegeri = {std::string(cod) + " - act"};
    c("ActNotificare").index = 0;
  }

  /// The row of the problem found, 1-based; 0 when none.
  int rand() {
    // Only the first problem matters; the row is found by its message.
    auto problema = editor.Valideaza();
    if (!problema) return 0;
    const auto verificari = VerificariAct();
    for (std::size_t i = 0; i < verificari.size(); ++i) {
      // The message picks the row; page and control are then checked against that same row, so a
      // wrong focus also fails.
      if (verificari[i].mesaj == problema->mesaj) {
        EXPECT_EQ(verificari[i].pagina, problema->pagina);
        EXPECT_EQ(verificari[i].control, problema->control);
        // The row numbers count from 1, so 0 stays free to mean that no check failed.
        return static_cast<int>(i) + 1;
      }
    }
    // A message missing from VerificariAct fails the test and returns -1, which matches no
    // expected row.
    ADD_FAILURE() << "unknown message " << problema->mesaj;
    return -1;
  }
};

// One case: the code and dossier type of the valid act, the change that breaks it, and the row
// expected to stop it (0 when it should still pass).
struct Defect {
  const char* cod;
  const char* tip;
  std::function<void(EditorActValidareTest&, StareEditorAct&)> strica;
  int rand;
};

using S = StareEditorAct;
using T = EditorActValidareTest;

// One code of each dossier type, each with the whole valid state, must pass every check.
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
  // Two spaces, so a blank value counts as empty only if the check trims it.
  auto gol = [](const char* n) { return [n](T&, S& s) { s[n].text = "  "; }; };
  auto lung = [](const char* n, int limita) {
    // One character past the limit; for example, 254 gives 255 characters.
    return [n, limita](T&, S& s) { s[n].text = std::string(static_cast<std::size_t>(limita) + 1, 'a'); };
  };
  // Index -1 means that no option of the list is chosen.
  auto fara = [](const char* n) { return [n](T&, S& s) { s[n].index = -1; }; };
  // Clears both the single tick and every tick of a multi-choice control, whichever the control
  // uses.
  auto nebifat = [](const char* n) {
    return [n](T&, S& s) {
      s[n].bifat = false;
      s[n].bife.assign(s[n].bife.size(), false);
    };
  };
  // Two NrCerere cases compare codes: F_06 stops at row 7, but F_05 passes without the request, so
  // it expects 0.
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
  // Collects every row that some case reached, so the loop below can show that each row has a
  // case. The 0 from a passing case is never looked up.
  std::set<int> atinse;
  for (const auto& d : defecte) {
    actValid(d.cod, d.tip);
    // The fixture is passed too, so a defect may use its helpers, although these cases change only
    // the state.
    d.strica(*this, st());
    // The stream text names the failing case, since many cases share a code.
    EXPECT_EQ(rand(), d.rand) << d.cod << " expected row " << d.rand;
    atinse.insert(d.rand);
  }
  // Rows 49 and 60 are reached only past row 7, which already asks for the request: an issued
  // placement or mayor's notice without its request stops there first.
  for (int r = 1; r <= static_cast<int>(VerificariAct().size()); ++r) {
    // These two rows can never be the first problem found, so no defect can reach them.
    if (r == 49 || r == 60) continue;
    EXPECT_TRUE(atinse.count(r)) << "row " << r << " has no case";
  }
}

// The mayor's notice passes with no applicant name, personal code, plot surface or land tick.
TEST_F(EditorActValidareTest, TheMayorsAndControlActsNeedNoApplicantCodeOrPlot) {
  actValid("F_A_05", "Avizul primarului");
  for (auto n : {"NumeSol", "CNPSol", "SupImob"}) c(n).text = "";
  c("TipTeren").bifat = false;
  EXPECT_EQ(rand(), 0);

  // The control act passes with no surface and with the construction tick set. That combination
  // fails at row 4 for an ordinary act.
  actValid("F_03", "Control si contraventii");
  c("SupImob").text = "";
  c("TipCon").bifat = true;
  c("CNPSol").text = "";
  c("CtrlOrg").index = 1;  // a company: its fiscal code is checked instead
  EXPECT_EQ(rand(), 0);
}

TEST_F(EditorActValidareTest, SurfacesTakeEitherDecimalMarkAndTheNumberIsTrimmedInPlace) {
  // Each form must be accepted: a decimal comma, a decimal point, and a whole number with spaces
  // around it.
  for (const char* suprafata : {"12,5", "12.5", " 7 "}) {
    actValid("F_CU_01", "Informare");
    c("SupImob").text = suprafata;
    EXPECT_EQ(rand(), 0) << suprafata;
  }
  actValid("F_CU_01", "Informare");
  // Validation both accepts the padded number and writes the trimmed text back into the control.
  c("NrAct").text = "  15 ";
  EXPECT_EQ(rand(), 0);
  EXPECT_EQ(c("NrAct").text, "15");
  c("CNPSol").text = kCui;  // a company applies with its fiscal code
  // In F_CU_01 a fiscal code passes. Row 12 stops the same value in a control act whose offender
  // is a person.
  EXPECT_EQ(rand(), 0);
}

}  // namespace
