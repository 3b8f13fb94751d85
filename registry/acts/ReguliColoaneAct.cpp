/*
 * Declares the rules that tie an act's columns together, and the pairs of columns that hold one
 * choice. Each row pairs a rule's enum value and message with two plain functions. The first
 * decides, from the act code and the dossier type, whether the rule applies. The second reads the
 * act's values through ValoriAct and decides whether they break the rule. IncalcataDe calls the
 * second only when the first returns true. Gol, Bifat and Este give the rule lambdas their three
 * kinds of comparison.
 */
#include "ReguliColoaneAct.h"

#include "TextRegistru.h"
#include "VerificariCampuri.h"

namespace zav::registry {

// Blanks alone count as empty, so a rule that asks for a value treats a field of spaces as
// missing.
bool ValoriAct::Gol(std::string_view coloana) const { return Taie(Text(coloana)).empty(); }

// There is no trimming and no case folding here: only the exact text "X" counts as ticked, so " X"
// and "x" do not.
bool ValoriAct::Bifat(std::string_view coloana) const { return Text(coloana) == "X"; }

// Trims before comparing, so " 2 " matches "2". Text is virtual, so the same rules can read a
// field list or any other source of values.
bool ValoriAct::Este(std::string_view coloana, std::string_view valoare) const {
  return EgalFaraCaz(Taie(Text(coloana)), valoare);
}

namespace {

// Dossier types are matched ignoring letter case, so a lower-case type still selects the same
// rules.
bool primar(std::string_view tipDos) { return EgalFaraCaz(tipDos, "Avizul primarului"); }
bool control(std::string_view tipDos) { return EgalFaraCaz(tipDos, "Control si contraventii"); }

/// An applicant and a plot: neither the mayor's notice nor a control report.
bool obisnuit(std::string_view, std::string_view tipDos) { return !primar(tipDos) && !control(tipDos); }
bool deControl(std::string_view, std::string_view tipDos) { return control(tipDos); }
// Act codes, unlike dossier types, are compared exactly and with case.
bool cerereCadastrala(std::string_view tipAct, std::string_view) { return tipAct == "F_CU_02"; }
bool certificatCadastral(std::string_view tipAct, std::string_view) { return tipAct == "F_CU_06"; }
bool cerereRegularizare(std::string_view tipAct, std::string_view) { return tipAct == "F_AR_01"; }
/// The mayor's notice itself, not the request for it.
bool avizPrimar(std::string_view tipAct, std::string_view tipDos) {
  // In a mayor's-notice dossier, every act code except F_A_05 counts, so a code not named anywhere
  // in this table still gets both notice rules.
  return primar(tipDos) && tipAct != "F_A_05";
}

// clang-format off
constexpr RegulaColoaneAct kReguli[] = {
{RegulaAct::EmailComunicareDigitala, "Completati adresa de e-mail pentru comunicarea digitala.", obisnuit,
 [](const ValoriAct& a) { return a.Este("COMUNICARE", "2") && a.Gol("EMAILSOL"); }},
{RegulaAct::MotivareImposibilitate, "Motivati imposibilitatea realizarii operatiunii.", certificatCadastral,
 [](const ValoriAct& a) { return a.Este("REZULTAT", "2") && a.Gol("MOTIVREF"); }},
{RegulaAct::CnpContravenient, "Completati CNP-ul contravenientului in pagina Solicitantul.", deControl,
 [](const ValoriAct& a) { return a.Este("CTRLORG", "0") && !VerificaCNP(a.Text("CNPSOL")); }},
{RegulaAct::CuiContravenient, "Completati CUI-ul contravenientului in pagina Solicitantul.", deControl,
 [](const ValoriAct& a) { return a.Este("CTRLORG", "1") && !VerificaCUI(a.Text("CUISOL")); }},
// The row keeps a ground as its article; the editor asks it of the grounds ticked.
{RegulaAct::TemeiLegal, "Selectati cel putin un temei legal.", deControl,
 [](const ValoriAct& a) { return a.Gol("CTRL144") && a.Gol("CTRL570"); }},
{RegulaAct::AmendaArt570, "Completati cuantumul amenzii pentru incadrarea art. 570.", deControl,
 [](const ValoriAct& a) { return !a.Gol("CTRL570") && a.Gol("CTRLAM570"); }},
{RegulaAct::AmendaSauAvertismentArt144, "Pentru art. 144 selectati avertismentul sau completati amenda.", deControl,
 [](const ValoriAct& a) { return !a.Gol("CTRL144") && !a.Bifat("CTRLAV144") && a.Gol("CTRLAM144"); }},
{RegulaAct::DataComunicariiPv, "Introduceti data comunicarii procesului-verbal.", deControl,
 [](const ValoriAct& a) { return !a.Gol("CTRLCOM") && a.Gol("DATATRANS"); }},
{RegulaAct::FinalizatDupaComunicare, "Marcati dosarul ca finalizat numai dupa ce procesul-verbal a fost comunicat si completati data comunicarii.", deControl,
 [](const ValoriAct& a) { return a.Este("CTRLSTAD", "FINALIZAT") && a.Gol("DATATRANS"); }},
{RegulaAct::AnexeCadastrale, "Indicati documentatia cadastrala, planul propus, extrasul CF sau planul Stereo 70 anexat.", cerereCadastrala,
 [](const ValoriAct& a) { return !a.Bifat("ANEXADOC") && !a.Bifat("ANEXAPROP") && !a.Bifat("EXTRASCF") && !a.Bifat("PLANST70"); }},
// An authorization number typed as blanks alone still asks for its issuer.
{RegulaAct::EmitentAutorizatie, "Completati emitentul autorizatiei nerespectate.", cerereRegularizare,
 [](const ValoriAct& a) { return !a.Text("NRAUTV").empty() && a.Gol("EMITAUTV"); }},
{RegulaAct::ConditiiAvizFavorabil, "Completati conditiile avizului favorabil cu conditii.", avizPrimar,
 [](const ValoriAct& a) { return a.Este("AVPRREZ", "1") && a.Gol("AVPRMOD"); }},
{RegulaAct::MotivareAvizNefavorabil, "Motivati avizul nefavorabil.", avizPrimar,
 [](const ValoriAct& a) { return a.Este("AVPRREZ", "2") && a.Gol("AVPRMOD"); }},
};
// clang-format on

/// The table is indexed by the rule.
constexpr bool inOrdine() {
  for (std::size_t i = 0; i < std::size(kReguli); ++i) {
    if (static_cast<std::size_t>(kReguli[i].regula) != i) return false;
  }
  return true;
}
// Regula indexes kReguli by the enum's numeric value, so the build fails unless row i holds the
// rule whose value is i. A new rule must go into the enum and the table at the same position.
static_assert(inOrdine());

constexpr std::array<std::string_view, 2> kColoaneUneiAlegeri[] = {
    {"TEREN", "CONSTR"},
    {"TITREPSOL", "IMPREPSOL"},
};

}  // namespace

std::span<const RegulaColoaneAct> ReguliColoaneAct() { return kReguli; }

// The static_assert ensures that the row at each value is that rule's own row, and all 13 enum
// values have a row.
const RegulaColoaneAct& Regula(RegulaAct regula) { return kReguli[static_cast<std::size_t>(regula)]; }

std::span<const std::array<std::string_view, 2>> ColoaneUneiAlegeri() { return kColoaneUneiAlegeri; }

}  // namespace zav::registry
