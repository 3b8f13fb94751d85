// The checks of the act editor before saving: one ordered table of (condition for the failure,
// message, page, control); the first failing row is the one shown. A rule that ties the act's
// columns is the act store's declaration, checked here on the act about to be saved, so that the
// store checks the same rule on the row two computers' edits merge into. Besides the checks of
// what a clerk must fill in, the fines are checked by the rule the documents read them with, so
// that an act that saves also prints, and last every text the act keeps is checked against the
// tables' code page, naming the field by its label.

#include <array>
#include <optional>

#include "DepozitActe.h"
#include "EditorAct.h"
#include "EditorActIntern.h"
#include "ReguliColoaneAct.h"
#include "SumaBani.h"
#include "TextStocabil.h"
#include "VerificariCampuri.h"

namespace zav::registry {

using namespace editor;

namespace {

/// What the conditions read of the editor: its controls, and the act it is about to save.
class Campuri {
 public:
  Campuri(const StareEditorAct& s, const ValoriAct& act) : s_(s), act_(act) {}

  bool cod(std::initializer_list<std::string_view> coduri) const { return Intre(s_.TipAct, coduri); }
  bool tip(std::string_view tipDos) const { return EgalFaraCaz(s_.TipDos, tipDos); }
  bool primar() const { return tip(kTipPrimar); }
  bool control() const { return tip(kTipControl); }
  /// Neither the mayor's notice nor a control report: an applicant and a plot.
  bool obisnuit() const { return !primar() && !control(); }

  const std::string& text(std::string_view c) const { return s_[c].text; }
  /// Empty after trimming.
  bool gol(std::string_view c) const { return Taie(text(c)).empty(); }
  bool oricareGol(std::initializer_list<std::string_view> controale) const {
    for (auto c : controale) {
      if (gol(c)) return true;
    }
    return false;
  }
  /// Longer than `limita` characters, as typed.
  bool lung(std::string_view c, std::size_t limita) const { return Caractere(text(c)) > limita; }
  /// Longer than the checks allow for this act (kLungimiVerificate).
  bool preaLung(std::string_view c) const;
  /// Filled, and not a sum of money as the documents read one.
  bool sumaGresita(std::string_view c) const { return !gol(c) && !CitesteSuma(text(c)); }
  bool bifat(std::string_view c) const { return s_[c].bifat; }
  int index(std::string_view c) const { return s_[c].index; }
  bool ales(std::string_view c) const { return index(c) >= 0; }
  bool bifa(std::string_view c, std::size_t i) const {
    const auto& b = s_[c].bife;
    return i < b.size() && b[i];
  }
  bool vreoBifa(std::string_view c) const {
    for (bool b : s_[c].bife) {
      if (b) return true;
    }
    return false;
  }
  /// The act about to be saved breaks the rule of its columns.
  bool incalca(RegulaAct regula) const {
    return Regula(regula).IncalcataDe(s_.TipAct, s_.TipDos, act_);
  }

 private:
  const StareEditorAct& s_;
  const ValoriAct& act_;
};

class RandValidare {
 public:
  /// A check of the editor's own.
  constexpr RandValidare(bool (*esec)(const Campuri&), std::string_view mesaj,
                         std::string_view pagina, std::string_view control)
      : pagina(pagina), control(control), esec_(esec), mesaj_(mesaj) {}
  /// A rule that ties the act's columns, checked on the act the editor is about to save.
  constexpr RandValidare(RegulaAct regula, std::string_view pagina, std::string_view control)
      : pagina(pagina), control(control), regula_(regula) {}
  /// A rule that ties the act's columns, which the editor asks of its controls (`esec`).
  constexpr RandValidare(RegulaAct regula, bool (*esec)(const Campuri&), std::string_view pagina,
                         std::string_view control)
      : pagina(pagina), control(control), esec_(esec), regula_(regula) {}

  bool Esec(const Campuri& c) const { return esec_ ? esec_(c) : c.incalca(*regula_); }
  std::string_view Mesaj() const { return regula_ ? Regula(*regula_).mesaj : mesaj_; }

  std::string_view pagina;
  std::string_view control;

 private:
  bool (*esec_)(const Campuri&) = nullptr;
  std::optional<RegulaAct> regula_;
  std::string_view mesaj_;
};

/// The act keeps a legal ground as the article written under it; the editor asks for a ticked
/// ground here, and for the article of each ticked one in the two rows after.
bool faraTemeiBifat(const Campuri& c) { return c.control() && !c.vreoBifa("CtrlTemei"); }

bool faraCerere(const Campuri& c) { return c.gol("NrCerere") || !c.bifat("DataCerere"); }

/// The texts whose length the checks limit with a message of their own, and the acts they are
/// checked for. Their box takes a whole paste: the save then says what is too long, instead of the
/// box cutting the text without a word.
struct LungimeVerificata {
  std::string_view control;
  std::size_t limita;
  bool (*seVerifica)(const Campuri&);
};
bool esteControl(const Campuri& c) { return c.control(); }
bool esteAmplasare(const Campuri& c) { return c.tip(kTipAmplasare); }
bool estePrimar(const Campuri& c) { return c.primar(); }
bool esteNotificare(const Campuri& c) { return c.tip(kTipNotificare); }
bool cerereRegularizare(const Campuri& c) { return c.cod({"F_AR_01"}); }

const LungimeVerificata kLungimiVerificate[] = {
    {"CtrlFapta", 254, esteControl},        {"Ctrl144", 254, esteControl},
    {"Ctrl570", 254, esteControl},          {"CtrlMeas", 254, esteControl},
    {"LucrariReg", 254, cerereRegularizare}, {"AvizAlte", 254, esteAmplasare},
    {"AvizVal", 80, esteAmplasare},         {"AvizPer", 100, esteAmplasare},
    {"AvPrInst", 120, estePrimar},          {"AvPrObiect", 254, estePrimar},
    {"AvPrMod", 254, estePrimar},           {"NotClar", 254, esteNotificare},
    {"LucrariNot", 254, esteNotificare},
};

const LungimeVerificata* lungimeVerificata(std::string_view control, const Campuri& c) {
  for (const LungimeVerificata& l : kLungimiVerificate) {
    if (l.control == control && l.seVerifica(c)) return &l;
  }
  return nullptr;
}

bool Campuri::preaLung(std::string_view c) const {
  const LungimeVerificata* l = lungimeVerificata(c, *this);
  return l != nullptr && lung(c, l->limita);
}

bool avizF06(const Campuri& c) { return c.tip(kTipAmplasare) && c.cod({"F_06"}); }
bool raspunsPrimar(const Campuri& c) { return c.primar() && !c.cod({"F_A_05"}); }
bool cererePrimar(const Campuri& c) { return c.primar() && c.cod({"F_A_05"}); }
bool cerereInvestitie(const Campuri& c) { return c.cod({"F_CU_04", "F_A_01"}); }

// clang-format off
const RandValidare kValidare[] = {
{[](const Campuri& c) { return c.gol("NrAct"); }, "Completati numarul actului.", "Solicitant", "NrAct"},
{[](const Campuri& c) { return c.gol("NumeSol") && !c.primar(); }, "Completati numele solicitantului.", "Solicitant", "NumeSol"},
{[](const Campuri& c) { return c.obisnuit() && !VerificaCNP(c.text("CNPSol")) && !VerificaCUI(c.text("CNPSol")); }, "CNP / CUI lipsa sau incorect.", "Solicitant", "CNPSol"},
{[](const Campuri& c) { return c.obisnuit() && c.bifat("TipTeren") == c.bifat("TipCon"); }, "Selectati un singur tip de imobil: teren sau constructii.", "TabSheet1", "TipTeren"},
{[](const Campuri& c) { return c.obisnuit() && !(SuprafataTeren(c.text("SupImob")) > 0); }, "Suprafata terenului trebuie sa fie mai mare decat 0!", "TabSheet1", "SupImob"},
{RegulaAct::EmailComunicareDigitala, "Solicitant", "EmailSol"},
{[](const Campuri& c) { return c.cod({"F_CU_06", "F_A_04", "F_AR_02", "F_06", "F_A_06"}) && faraCerere(c); }, "Completati numarul si data cererii la care raspunde actul.", "CertificatTab", "NrCerere"},
{[](const Campuri& c) { return c.cod({"F_CU_06"}) && !c.ales("Rezultat"); }, "Selectati rezultatul verificarii operatiunii cadastrale.", "ConditiiOpTab", "Rezultat"},
{RegulaAct::MotivareImposibilitate, "ConditiiOpTab", "MotivRef"},
{[](const Campuri& c) { return c.control() && c.gol("CtrlAgent"); }, "Completati numele agentului constatator.", "ControlTab", "CtrlAgent"},
{[](const Campuri& c) { return c.control() && c.gol("CtrlRole"); }, "Completati functia sau calitatea agentului constatator.", "ControlTab", "CtrlRole"},
{RegulaAct::CnpContravenient, "Solicitant", "CNPSol"},
{RegulaAct::CuiContravenient, "Solicitant", "CUISol"},
{[](const Campuri& c) { return c.control() && c.gol("CtrlFapta"); }, "Descrieti fapta constatata.", "ControlTab", "CtrlFapta"},
{RegulaAct::TemeiLegal, faraTemeiBifat, "ControlTab", "CtrlTemei"},
{[](const Campuri& c) { return c.control() && c.bifa("CtrlTemei", 0) && c.gol("Ctrl144"); }, "Completati articolul si incadrarea exacta pentru art. 144.", "ControlTab", "Ctrl144"},
{[](const Campuri& c) { return c.control() && c.bifa("CtrlTemei", 1) && c.gol("Ctrl570"); }, "Completati articolul si incadrarea exacta pentru art. 570.", "ControlTab", "Ctrl570"},
{RegulaAct::AmendaArt570, "ControlTab", "CtrlAm570"},
{RegulaAct::AmendaSauAvertismentArt144, "ControlTab", "CtrlAm144"},
{[](const Campuri& c) { return c.control() && c.sumaGresita("CtrlAm144"); }, "Amenda pentru art. 144 trebuie scrisa ca suma in lei, de exemplu 1500 sau 1500,50.", "ControlTab", "CtrlAm144"},
{[](const Campuri& c) { return c.control() && c.sumaGresita("CtrlAm570"); }, "Amenda pentru art. 570 trebuie scrisa ca suma in lei, de exemplu 1500 sau 1500,50.", "ControlTab", "CtrlAm570"},
{[](const Campuri& c) { return c.preaLung("CtrlFapta"); }, "Descrierea faptei depaseste limita DBF de 254 caractere.", "ControlTab", "CtrlFapta"},
{[](const Campuri& c) { return c.preaLung("Ctrl144"); }, "Incadrarea art. 144 depaseste limita de 254 caractere.", "ControlTab", "Ctrl144"},
{[](const Campuri& c) { return c.preaLung("Ctrl570"); }, "Incadrarea art. 570 depaseste limita de 254 caractere.", "ControlTab", "Ctrl570"},
{[](const Campuri& c) { return c.preaLung("CtrlMeas"); }, "Masurile dispuse depasesc limita de 254 caractere.", "ControlTab", "CtrlMeas"},
{RegulaAct::DataComunicariiPv, "ControlTab", "CtrlDataCom"},
{RegulaAct::FinalizatDupaComunicare, "ControlTab", "CtrlDataCom"},
{[](const Campuri& c) { return c.cod({"F_CU_02"}) && !c.ales("Operatiune"); }, "Selectati operatiunea cadastrala.", "OperatiuneTab", "Operatiune"},
{[](const Campuri& c) { return c.cod({"F_CU_02"}) && c.gol("DescrOp"); }, "Descrieti operatiunea cadastrala propusa.", "OperatiuneTab", "DescrOp"},
{RegulaAct::AnexeCadastrale, "OperatiuneTab", "AnexaDoc"},
{[](const Campuri& c) { return cerereInvestitie(c) && !c.ales("TipLucrare"); }, "Selectati categoria lucrarilor.", "InvestitieTab", "TipLucrare"},
{[](const Campuri& c) { return cerereInvestitie(c) && c.tip(kTipDesfiintare) && !c.ales("TipObiect"); }, "Selectati categoria obiectului: cladiri si amenajari, lucrari ingineresti sau constructii speciale.", "InvestitieTab", "TipObiect"},
{[](const Campuri& c) { return cerereInvestitie(c) && c.tip(kTipConstruireDesfiintare) && !c.ales("TipObiect"); }, "Selectati categoria obiectului autorizat.", "InvestitieTab", "TipObiect"},
{[](const Campuri& c) { return cerereInvestitie(c) && c.tip(kTipConstruireDesfiintare) && !c.ales("TipDemol"); }, "Selectati daca desfiintarea este partiala sau totala.", "InvestitieTab", "TipDemol"},
{[](const Campuri& c) { return cerereInvestitie(c) && c.gol("ScopInv"); }, "Descrieti obiectivul de investitii si lucrarile propuse.", "InvestitieTab", "ScopInv"},
{[](const Campuri& c) { return c.cod({"F_A_01"}) && c.oricareGol({"NrCU", "CUEmitent"}); }, "Completati certificatul de urbanism pe care se bazeaza cererea de autorizatie.", "InvestitieTab", "NrCU"},
{[](const Campuri& c) { return c.cod({"F_A_01"}) && c.oricareGol({"NrProiect", "Proiectant", "ValoareInv", "DurataInv"}); }, "Completati numarul proiectului, elaboratorul, valoarea si durata estimata.", "InvestitieTab", "NrProiect"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && !c.ales("SitReg"); }, "Selectati situatia lucrarilor: fara autorizatie sau cu nerespectarea autorizatiei.", "RegularizareTab", "SitReg"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && !c.ales("IncArt"); }, "Selectati incadrarea aplicabila potrivit art. 301.", "RegularizareTab", "IncArt"},
{RegulaAct::EmitentAutorizatie, "RegularizareTab", "EmitAutV"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && c.gol("LucrariReg"); }, "Descrieti lucrarile pentru care se solicita regularizarea.", "RegularizareTab", "LucrariReg"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && c.oricareGol({"NrPAC", "DenPAC", "ProiectantReg"}); }, "Completati datele proiectului P.A.C. si elaboratorul.", "RegularizareTab", "NrPAC"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && c.gol("Expertize"); }, "Completati expertizele tehnice pentru cerintele fundamentale.", "RegularizareTab", "Expertize"},
{[](const Campuri& c) { return c.cod({"F_AR_01"}) && c.gol("RaportReg"); }, "Completati raportul privind respectarea reglementarilor urbanistice.", "RegularizareTab", "RaportReg"},
{[](const Campuri& c) { return c.preaLung("LucrariReg"); }, "Descrierea lucrarilor depaseste limita DBF de 254 caractere.", "RegularizareTab", "LucrariReg"},
{[](const Campuri& c) { return c.cod({"F_AR_02"}) && c.oricareGol({"LucrariReg", "NrPAC", "ProiectantReg", "ValoareReg", "DurataReg"}); }, "Completati lucrarile regularizate, proiectul, valoarea si durata.", "RegularizareTab", "LucrariReg"},
{[](const Campuri& c) { return c.tip(kTipAmplasare) && !c.vreoBifa("AvizCat"); }, "Selectati cel putin un obiectiv permis de art. 300.", "AmplasareTab", "AvizCat"},
{[](const Campuri& c) { return c.preaLung("AvizAlte"); }, "Alte conditii depasesc limita de 254 caractere.", "AmplasareTab", "AvizAlte"},
{[](const Campuri& c) { return c.preaLung("AvizVal"); }, "Termenul de valabilitate depaseste limita de 80 caractere.", "AmplasareTab", "AvizVal"},
{[](const Campuri& c) { return c.preaLung("AvizPer"); }, "Perioada de amplasare depaseste limita de 100 caractere.", "AmplasareTab", "AvizPer"},
{[](const Campuri& c) { return avizF06(c) && c.gol("NrCerere"); }, "Avizul trebuie sa indice numarul cererii F_05.", "AmplasareTab", "ActAmplasare"},
{[](const Campuri& c) { return avizF06(c) && !c.bifa("AvizCond", 0); }, "Avizul trebuie sa prevada evitarea congestionarii sau blocarii traficului.", "AmplasareTab", "AvizCond"},
{[](const Campuri& c) { return avizF06(c) && c.gol("AvizVal"); }, "Completati termenul de valabilitate al avizului.", "AmplasareTab", "AvizVal"},
{[](const Campuri& c) { return c.primar() && c.gol("AvPrInst"); }, "Completati institutia Arhitectului-Sef care solicita avizul.", "AvizPrimarTab", "AvPrInst"},
{[](const Campuri& c) { return cererePrimar(c) && c.gol("ArhSefPrimar"); }, "Selectati sau introduceti arhitectul-sef.", "AvizPrimarTab", "ArhSefPrimar"},
{[](const Campuri& c) { return c.preaLung("AvPrInst"); }, "Denumirea institutiei depaseste 120 de caractere.", "AvizPrimarTab", "AvPrInst"},
{[](const Campuri& c) { return c.preaLung("AvPrObiect"); }, "Descrierea obiectivului depaseste 254 de caractere.", "AvizPrimarTab", "AvPrObiect"},
{[](const Campuri& c) { return c.preaLung("AvPrMod"); }, "Conditiile / motivarea depasesc 254 de caractere.", "AvizPrimarTab", "AvPrMod"},
{[](const Campuri& c) { return cererePrimar(c) && !c.vreoBifa("AvPrBaza"); }, "Selectati cel putin un temei legal pentru cererea F_A_05.", "AvizPrimarTab", "AvPrBaza"},
{[](const Campuri& c) { return cererePrimar(c) && c.gol("AvPrObiect"); }, "Completati obiectivul investitiei sau documentatia de urbanism.", "AvizPrimarTab", "AvPrObiect"},
{[](const Campuri& c) { return cererePrimar(c) && !c.bifat("AvPrAnex"); }, "Bifati anexarea certificatului de urbanism si a planurilor-anexa.", "AvizPrimarTab", "AvPrAnex"},
{[](const Campuri& c) { return raspunsPrimar(c) && faraCerere(c); }, "Cererea F_A_05 trebuie sa aiba numar si data.", "AvizPrimarTab", "ActAvizPrimar"},
{[](const Campuri& c) { return raspunsPrimar(c) && !c.ales("AvPrRez"); }, "Selectati rezultatul avizului.", "AvizPrimarTab", "AvPrRez"},
{[](const Campuri& c) { return raspunsPrimar(c) && (c.gol("NrCUPrimar") || !c.bifat("DataCUPrimar")); }, "Completati numarul si data certificatului de urbanism de referinta.", "AvizPrimarTab", "NrCUPrimar"},
{RegulaAct::ConditiiAvizFavorabil, "AvizPrimarTab", "AvPrMod"},
{RegulaAct::MotivareAvizNefavorabil, "AvizPrimarTab", "AvPrMod"},
{[](const Campuri& c) { return c.tip(kTipNotificare) && !c.ales("ActNotificare"); }, "Selectati actul notificarii.", "NotificareTab", "ActNotificare"},
{[](const Campuri& c) { return c.cod({"F_NOT_01"}) && !c.vreoBifa("NotCat"); }, "Selectati cel putin o categorie de lucrari potrivit art. 294.", "NotificareTab", "NotCat"},
{[](const Campuri& c) { return c.cod({"F_NOT_01"}) && c.gol("LucrariNot"); }, "Descrieti lucrarile notificate.", "NotificareTab", "LucrariNot"},
{[](const Campuri& c) { return c.cod({"F_NOT_01"}) && c.oricareGol({"DenProiectNot", "NrProiectNot", "ProiectantNot"}); }, "Completati denumirea si numarul proiectului si proiectantul.", "NotificareTab", "DenProiectNot"},
{[](const Campuri& c) { return c.cod({"F_NOT_03", "F_NOT_04", "F_NOT_05"}) && c.gol("NotClar"); }, "Completati clarificarile solicitate sau motivarea actului.", "NotificareTab", "NotClar"},
{[](const Campuri& c) { return c.cod({"F_NOT_06"}) && !c.ales("StadiuNot"); }, "Selectati stadiul procedurii notificarii.", "NotificareTab", "StadiuNot"},
{[](const Campuri& c) { return c.cod({"F_NOT_07"}) && !c.bifat("NotFinal"); }, "Introduceti data finalizarii lucrarilor.", "NotificareTab", "NotFinal"},
{[](const Campuri& c) { return c.cod({"F_NOT_07"}) && !c.bifat("NotRecep"); }, "Introduceti data propusa pentru receptie.", "NotificareTab", "NotRecep"},
{[](const Campuri& c) { return c.cod({"F_NOT_05"}) && !c.vreoBifa("NotReas"); }, "Selectati cel putin un motiv de respingere.", "NotificareTab", "NotReas"},
{[](const Campuri& c) { return c.preaLung("NotClar"); }, "Textul clarificarilor sau al motivarii depaseste limita de 254 caractere.", "NotificareTab", "NotClar"},
{[](const Campuri& c) { return c.preaLung("LucrariNot"); }, "Descrierea lucrarilor depaseste limita de 254 caractere.", "NotificareTab", "LucrariNot"},
};
// clang-format on

bool areText(const DescriereControl& d) {
  switch (d.tip) {
    case TipControl::Edit:
    case TipControl::Numeric:
    case TipControl::Cod:
    case TipControl::Combo:
    case TipControl::Memo: return true;
    default: return false;
  }
}

/// The label a clerk sees beside the field, without the colon that ends some.
std::string_view eticheta(const DescriereControl& d) {
  std::string_view text = Taie(d.eticheta);
  while (text.ends_with(':')) text.remove_suffix(1);
  return Taie(text);
}

/// The first field the act keeps, in the order of the pages, whose text the tables cannot hold:
/// its label and every such character, at the field.
std::optional<ProblemaAct> textNestocabil(const StareEditorAct& s) {
  const auto controale = ControaleAct();
  for (std::size_t i = 0; i < controale.size(); ++i) {
    const DescriereControl& d = controale[i];
    const ValoareControl& v = s.controale[i];
    const bool pastrat = d.nume == "NrAct" || (GrupScris(d.grup, s.TipAct, s.TipDos) && !v.nesalvat);
    if (!pastrat || !areText(d)) continue;
    std::string mesaj = MesajTextNestocabil(eticheta(d), v.text);
    if (mesaj.empty()) continue;
    // The act's number stands above the pages; its problems are shown on the first page.
    const std::string_view pagina = d.pagina.empty() ? "Solicitant" : d.pagina;
    return ProblemaAct{std::move(mesaj), std::string(pagina), std::string(d.nume)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProblemaAct> EditorAct::Valideaza() {
  ValoareControl& numar = stare_["NrAct"];
  numar.text = std::string(Taie(numar.text));
  ListaCampuriAct lista;
  scrieValori(lista, true);
  const ValoriLista act(lista);
  const Campuri campuri(stare_, act);
  for (const RandValidare& rand : kValidare) {
    if (rand.Esec(campuri)) {
      return ProblemaAct{std::string(rand.Mesaj()), std::string(rand.pagina), std::string(rand.control)};
    }
  }
  return textNestocabil(stare_);
}

int LimitaCaseta(const DescriereControl& control, const StareEditorAct& stare) {
  // Which texts are limited follows the act's code and dossier type alone.
  const ListaCampuriAct faraValori;
  const ValoriLista act(faraValori);
  return lungimeVerificata(control.nume, Campuri(stare, act)) ? 0 : LimitaControl(control);
}

std::vector<ProblemaAct> VerificariAct() {
  std::vector<ProblemaAct> verificari;
  for (const RandValidare& rand : kValidare) {
    verificari.push_back({std::string(rand.Mesaj()), std::string(rand.pagina), std::string(rand.control)});
  }
  return verificari;
}

}  // namespace zav::registry
