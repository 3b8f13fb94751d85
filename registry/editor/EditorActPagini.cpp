// The act editor's pages: titles, which pages and controls each act code and dossier type shows,
// the investment page's adaptation to the dossier type, and the handlers of its lists.

#include <array>

#include "DepozitActe.h"
#include "EditorAct.h"
#include "EditorActIntern.h"
#include "ReguliActe.h"

namespace zav::registry {

using namespace editor;

namespace {

/// The title of a code; the building and demolition codes have one per dossier type.
struct TitluCod {
  std::string_view cod;
  std::string_view titlu;  // any other dossier type
  // Used only for the "Desfiintare" dossier type; left empty, that type gets titlu.
  std::string_view desfiintare = {};
  std::string_view construireSiDesfiintare = {};
};

// Searched linearly by code; a code not listed here has an empty title.
constexpr std::array<TitluCod, 22> kTitluri{{
    {"F_CU_01", "F_CU_01 - Cerere certificat de urbanism de informare"},
    {"F_CU_05", "F_CU_05 - Certificat de urbanism de informare"},
    {"F_CU_02", "F_CU_02 - Cerere certificat pentru operatiuni cadastrale"},
    {"F_CU_06", "F_CU_06 - Certificat pentru operatiuni cadastrale"},
    {"F_CU_04", "F_CU_04 - Cerere certificat de urbanism pentru construire/desfiintare",
     "F_CU_04 - Cerere certificat pentru desfiintare",
     "F_CU_04 - Cerere certificat pentru construire si desfiintare"},
    {"F_CU_07_0", "F_CU_07_0 - Certificat de urbanism pentru construire/desfiintare",
     "F_CU_07_0 - Certificat pentru desfiintare",
     "F_CU_07_0 - Certificat pentru construire si desfiintare"},
    {"F_A_01", "F_A_01 - Cerere autorizatie de construire/desfiintare",
     "F_A_01 - Cerere autorizatie de desfiintare",
     "F_A_01 - Cerere autorizatie de construire si desfiintare"},
    {"F_A_04", "F_A_04 - Autorizatie de construire/desfiintare",
     "F_A_04 - Autorizatie de desfiintare", "F_A_04 - Autorizatie de construire si desfiintare"},
    {"F_AR_01", "F_AR_01 - Cerere autorizatie de regularizare"},
    {"F_AR_02", "F_AR_02 - Autorizatie de regularizare"},
    {"F_NOT_01", "F_NOT_01 - Notificare executare lucrari"},
    {"F_NOT_02", "F_NOT_02 - Confirmare inregistrare notificare"},
    {"F_NOT_03", "F_NOT_03 - Solicitare clarificari si completari"},
    {"F_NOT_04", "F_NOT_04 - Informare privind necesitatea autorizatiei"},
    {"F_NOT_05", "F_NOT_05 - Respingerea notificarii"},
    {"F_NOT_06", "F_NOT_06 - Extras stadiu si termene notificare"},
    {"F_NOT_07", "F_NOT_07 - Instiintare finalizare si receptie"},
    {"F_05", "F_05 - Cerere aviz de amplasare"},
    {"F_06", "F_06 - Aviz de amplasare"},
    {"F_A_05", "F_A_05 - Cerere pentru emiterea avizului primarului"},
    {"F_A_06", "F_A_06 - Avizul primarului"},
    {"F_03", "F_03 - Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea "
             "locala"},
}};

/// The pages shown by act code or dossier type alone.
void ArataPaginile(StareEditorAct& s) {
  const std::string& cod = s.TipAct;
  const std::string& tip = s.TipDos;
  const bool certificat = CodEmis(cod);
  // The applicant page and TabSheet1 are shown for every code.
  s.ArataPagina("Solicitant", true);
  s.ArataPagina("TabSheet1", true);
  s.ArataPagina("CertificatTab", certificat);
  s.ArataPagina("DetaliiCertTab", certificat);
  s.ArataPagina("OperatiuneTab", cod == "F_CU_02");
  s.ArataPagina("ConditiiOpTab", cod == "F_CU_06");
  s.ArataPagina("InvestitieTab", Intre(cod, {"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"}));
  s.ArataPagina("RegularizareTab", Intre(cod, {"F_AR_01", "F_AR_02"}));
  // The dossier-type pages compare the type ignoring letter case.
  s.ArataPagina("NotificareTab", EgalFaraCaz(tip, kTipNotificare));
  s.ArataPagina("AmplasareTab", EgalFaraCaz(tip, kTipAmplasare));
  s.ArataPagina("AvizPrimarTab", EgalFaraCaz(tip, kTipPrimar));
  s.ArataPagina("ControlTab", EgalFaraCaz(tip, kTipControl));
}

/// The controls the code enables or shows.
void StariControale(StareEditorAct& s) {
  const std::string& cod = s.TipAct;
  // The reasons belong to a refusal: another code clears them, so that its act does not keep
  // ticks the clerk no longer sees enabled.
  ValoareControl& motive = s["NotReas"];
  motive.activ = cod == "F_NOT_05";
  // Clearing keeps the number of ticks, which must match the entries.
  if (!motive.activ) motive.bife.assign(motive.bife.size(), false);
  for (const char* nume :
       {"Operatiune", "DescrOp", "LupaDescriere", "AnexaDoc", "AnexaProp", "AnexaImputernicire"}) {
    // The operation controls are enabled only for F_CU_02.
    s[nume].activ = cod == "F_CU_02";
  }
  s["Rezultat"].vizibil = cod == "F_CU_06";
  s["MotivRef"].vizibil = cod == "F_CU_06";
  s["ArhSef"].vizibil = CodEmis(cod);
  const bool cerere = Intre(cod, {"F_CU_01", "F_CU_02", "F_CU_04", "F_A_01", "F_AR_01"});
  // Only request codes show these two boxes.
  s["CheckBox3"].vizibil = !CodEmis(cod) && cerere;
  s["CheckBox4"].vizibil = !CodEmis(cod) && cerere;
}

/// A control whose value the act's field list would not hold, or would hold only to replace it
/// by a later step, is shown disabled, so nothing typed into it is lost without a sign. A button
/// beside a memo follows its memo.
void MarcheazaNesalvate(StareEditorAct& s) {
  const auto controale = ControaleAct();
  for (std::size_t i = 0; i < controale.size(); ++i) {
    const DescriereControl& d = controale[i];
    bool nesalvat = false;
    // A control is unsaved when its group is not written for this code and dossier type, or when a
    // later group that is written stores a real encoding under the same key and would replace its
    // value. FaraCheie controls are never marked here.
    if (d.grup != Grup::FaraCheie) {
      nesalvat = !GrupScris(d.grup, s.TipAct, s.TipDos);
      for (const DescriereControl& alt : controale) {
        if (!nesalvat && alt.grup > d.grup && alt.cheie == d.cheie && alt.codare != Codare::Nimic &&
            GrupScris(alt.grup, s.TipAct, s.TipDos)) {
          nesalvat = true;
        }
      }
    }
    s.controale[i].nesalvat = nesalvat;
  }
  // This runs after the first loop because it reads each memo's nesalvat. The button beside
  // DescrOp keeps the activ state StariControale gave it.
  for (std::size_t i = 0; i < controale.size(); ++i) {
    if (controale[i].tip != TipControl::Lupa) continue;
    const ValoareControl& memo = s[controale[i].alaturi];
    s.controale[i].nesalvat = memo.nesalvat;
    if (controale[i].alaturi != "DescrOp") s.controale[i].activ = memo.activ;
  }
}

/// A hidden page never stays current.
void PaginaActivaVizibila(StareEditorAct& s) {
  // Called last in ActualizeazaTitlu, after every page's visibility is set.
  if (!s.PaginaVizibila(s.paginaActiva)) s.paginaActiva = "Solicitant";
}

}  // namespace

PerecheActe PerecheActeDosar(std::string_view tipDos) {
  const TipDosar& tip = TipDosarDupaNume(tipDos);
  // An unknown dossier type falls back to the F_CU_01 / F_CU_05 pair.
  if (tip.nume.empty()) return {"F_CU_01", "F_CU_05"};
  // A type with no answer code pairs its request with itself.
  return {tip.cerere, tip.raspuns.empty() ? tip.cerere : tip.raspuns};
}

std::string TitluAct(std::string_view tipAct, std::string_view tipDos) {
  for (const auto& t : kTitluri) {
    if (t.cod != tipAct) continue;
    // For example, F_A_04 in a "Desfiintare" dossier gives "F_A_04 - Autorizatie de desfiintare",
    // while F_CU_01 in the same dossier gets its plain title.
    if (!t.desfiintare.empty() && EgalFaraCaz(tipDos, kTipDesfiintare)) {
      return std::string(t.desfiintare);
    }
    if (!t.construireSiDesfiintare.empty() && EgalFaraCaz(tipDos, kTipConstruireDesfiintare)) {
      return std::string(t.construireSiDesfiintare);
    }
    return std::string(t.titlu);
  }
  return {};
}

EditorAct::EditorAct(ServiciiProgram& servicii) : servicii_(servicii) {
  // Every control is reset with today's date. SeteazaTipDosar("") then fills the work list for an
  // empty dossier type, which is the construction list.
  for (std::size_t i = 0; i < stare_.controale.size(); ++i) stare_.Reseteaza(i, azi());
  stare_["ActAvizPrimar"].activ = false;
  SeteazaTipDosar("");
}

void EditorAct::SeteazaTipDosar(std::string_view tipDos) {
  StareEditorAct& s = stare_;
  s.TipDos = std::string(Taie(tipDos));
  ValoareControl& lucrare = s["TipLucrare"];
  const bool desfiintare = EgalFaraCaz(s.TipDos, kTipDesfiintare);
  const bool combinat = EgalFaraCaz(s.TipDos, kTipConstruireDesfiintare);
  // Only "Desfiintare" takes the demolition list; the combined type keeps the construction one.
  // The index is cleared because it would name an entry of the other list.
  const auto alegeri = desfiintare ? AlegeriLucrariDesfiintare() : AlegeriLucrariConstructie();
  lucrare.alegeri.assign(alegeri.begin(), alegeri.end());
  lucrare.index = -1;
  s.titluInvestitie = desfiintare ? " Lucrari de desfiintare "
                      : combinat  ? " Lucrari de construire si desfiintare "
                                  : " Investitie / autorizatie ";
  s["TipObiect"].vizibil = desfiintare || combinat;
  s["TipDemol"].vizibil = combinat;
}

void EditorAct::ActualizeazaTitlu() {
  StareEditorAct& s = stare_;
  // Pages are shown first so that PaginaActivaVizibila, called last, sees them. MarcheazaNesalvate
  // follows StariControale so that lookup buttons copy the enabled state it set.
  ArataPaginile(s);
  StariControale(s);
  s.NumeAct = TitluAct(s.TipAct, s.TipDos);
  // Only a new act (IdAct 0) takes the last tax for its code; a stored act keeps its own.
  if (s.IdAct == 0) s["Taxa"].text = UltimaTaxa(servicii_, DataDir(), s.TipAct);
  if (!CodEmis(s.TipAct) && (s.paginaActiva == "CertificatTab" || s.paginaActiva == "DetaliiCertTab")) {
    s.paginaActiva = "Solicitant";
  }
  // F_CU_02 opens on its operation page instead of the applicant page.
  if (s.TipAct == "F_CU_02" && s.paginaActiva == "Solicitant") s.paginaActiva = "OperatiuneTab";
  MarcheazaNesalvate(s);
  PaginaActivaVizibila(s);
}

void EditorAct::PaginaUrmatoare() {
  const auto pagini = PaginiAct();
  std::size_t curenta = 0;
  // The current page's index is 0 when the active name matches no page.
  for (std::size_t i = 0; i < pagini.size(); ++i) {
    if (pagini[i].nume == stare_.paginaActiva) curenta = i;
  }
  // The search steps forward and wraps, ending at the current page when no other page is visible.
  // If no page is visible at all, the active page is left unchanged.
  for (std::size_t pas = 1; pas <= pagini.size(); ++pas) {
    std::size_t i = (curenta + pas) % pagini.size();
    if (stare_.paginiVizibile[i]) {
      stare_.paginaActiva = std::string(pagini[i].nume);
      return;
    }
  }
}

void EditorAct::DocUrbSelect(int index) {
  // While a stored act is being loaded, list handlers do not react.
  if (stare_.Incarcare) return;
  stare_["DocUrb"].index = index;
  // ListaHotarari is indexed like the DocUrb entries, so an index beyond it brings no decision.
  if (index >= 0 && index < static_cast<int>(stare_.ListaHotarari.size())) {
    // A plan stored only without a decision has none to bring: the one typed stays.
    const std::string& hotarare = stare_.ListaHotarari[static_cast<std::size_t>(index)];
    if (!hotarare.empty()) stare_["Hotarare"].text = hotarare;
  }
}

void EditorAct::CalitateSolClick(std::string_view bifa) {
  if (stare_.Incarcare) return;
  // Ticking either box unticks the other; unticking leaves the other box as it is.
  if (bifa == "TitRepSol" && stare_["TitRepSol"].bifat) stare_["ImpRepSol"].bifat = false;
  if (bifa == "ImpRepSol" && stare_["ImpRepSol"].bifat) stare_["TitRepSol"].bifat = false;
}

// The chosen entry begins with its code: from "F_NOT_03 - ..." the first 8 characters give
// "F_NOT_03".
void EditorAct::ActNotificareChange() { ActDinLista("ActNotificare", 8); }

// Amplasare codes such as "F_05" are 4 characters long.
void EditorAct::ActAmplasareChange() { ActDinLista("ActAmplasare", 4); }

void EditorAct::ActDinLista(std::string_view lista, std::size_t lungimeCod) {
  if (stare_.Incarcare) return;
  const std::string ales = stare_[lista].TextAles();
  // An empty choice leaves the code unchanged.
  if (ales.empty()) return;
  stare_.TipAct = ales.substr(0, lungimeCod);
  ActualizeazaTitlu();
}

void EditorAct::DataActChange() {
  // Only a new act gets a proposed number.
  if (stare_.Incarcare || stare_.IdAct != 0) return;
  std::string propus = UrmatorulNumarAct(servicii_, DataDir(), stare_["DataAct"].data);
  ValoareControl& numar = stare_["NrAct"];
  // The proposal replaces the number only when the field is empty or still holds the previous
  // proposal, so a number the clerk typed is kept.
  if (Taie(numar.text).empty() || numar.text == stare_.NrPropus) numar.text = propus;
  stare_.NrPropus = propus;
}

std::string_view EditorAct::RegimButon(int tag) {
  static constexpr std::array<std::string_view, 4> kRegimuri{"JURIDIC", "ECONOM", "TEHNIC", "RETELE"};
  // Tags 0 to 3 name the regimes; any other tag gives an empty name.
  return tag >= 0 && tag < 4 ? kRegimuri[static_cast<std::size_t>(tag)] : std::string_view{};
}

void EditorAct::AplicaTextRegim(int tag, const std::string& text, const std::string& actReg) {
  static constexpr std::array<std::string_view, 4> kMemo{"Juridic", "Economic", "Tehnic", "Retele"};
  // Only the economic and technical regimes have a regulation field; tags 0 and 3 fill just the
  // memo.
  static constexpr std::array<std::string_view, 4> kReglementare{"", "ActRegEconomic",
                                                                 "ActRegTehnic", ""};
  if (tag < 0 || tag >= 4) return;
  const auto i = static_cast<std::size_t>(tag);
  stare_[kMemo[i]].text = text;
  if (!kReglementare[i].empty()) stare_[kReglementare[i]].text = actReg;
}

}  // namespace zav::registry
