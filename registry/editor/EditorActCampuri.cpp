// The act editor's field list, written step by step from the control table, with the cases the
// table does not cover, and the save through the act store.

#include "DateAutoritate.h"
#include "DepozitActe.h"
#include "EditorAct.h"
#include "EditorActIntern.h"
#include "EroareRegistru.h"

namespace zav::registry {

using namespace editor;

namespace {

/// The steps of the list in their order; Mereu holds both steps every act has.
constexpr Grup kPasi[] = {Grup::Mereu,         Grup::Investitie,       Grup::CerereInvestitie,
                          Grup::Autorizatie,   Grup::Regularizare,     Grup::Certificat,
                          Grup::RegimCertificat, Grup::Cadastral,      Grup::ConditiiCadastrale,
                          Grup::Amplasare,     Grup::AvizPrimar,       Grup::Notificare,
                          Grup::StadiuNotificare, Grup::Control};

// Writes one control's value under its key as its `codare` says; `textTastat` matters only for
// CaTextTaiat, where it keeps the text as typed instead of the stored, trimmed form.
void Scrie(ListaCampuriAct& lista, const DescriereControl& d, const ValoareControl& v,
           bool textTastat) {
  switch (d.codare) {
    case Codare::Nimic: return;
    case Codare::CaText: lista.Seteaza(d.cheie, v.text); return;
    case Codare::CaTextTaiat:
      lista.Seteaza(d.cheie, textTastat ? v.text : v.TextTaiatDeSalvat());
      return;
    case Codare::CaBifa:
      // A radio writes only when checked, so an unchecked radio leaves alone what a checked radio
      // of the same key wrote; a check box writes its checked value or an empty text.
      if (d.tip == TipControl::Radio) {
        if (v.bifat) lista.Seteaza(d.cheie, std::string(d.valoareBifat));
      } else {
        lista.Seteaza(d.cheie, v.bifat ? std::string(d.valoareBifat) : std::string());
      }
      return;
    case Codare::CaData:
      // A fixed date is always written; an optional date is written only when its box is checked,
      // and otherwise as an empty date.
      lista.SeteazaData(d.cheie, d.tip == TipControl::DataFixa || v.bifat ? v.data : db::Date{});
      return;
    case Codare::CaIndex: lista.SeteazaIndex(d.cheie, v.index); return;
    case Codare::CaIndexOptional:
      // A negative index (none chosen) removes the key instead of writing "-1".
      if (v.index >= 0) {
        lista.SeteazaIndex(d.cheie, v.index);
      } else {
        lista.Sterge(d.cheie);
      }
      return;
    case Codare::CaTextAles: lista.Seteaza(d.cheie, v.TextDeSalvat()); return;
    case Codare::CaListaIndexuri: lista.SeteazaAlegeriIndexuri(d.cheie, v.bife); return;
    case Codare::CaListaLitere: lista.SeteazaAlegeriLitere(d.cheie, v.bife); return;
    case Codare::CaListaCoduri: lista.SeteazaAlegeriCoduri(d.cheie, v.alegeri, v.bife); return;
    case Codare::CaRegim: SeteazaValoareRegim(lista, d.cheie, v.text); return;
  }
}

/// NOTFAZA: set by the act code; for F_NOT_06 by the chosen stage.
std::string FazaNotificare(const StareEditorAct& s) {
  static constexpr std::string_view kStadii[] = {"ACORD_TACIT", "IN_CLARIFICARE",
                                                 "NECESITA_AUTORIZATIE", "RESPINSA"};
  const std::string& cod = s.TipAct;
  if (cod == "F_NOT_01" || cod == "F_NOT_02") return "INREGISTRATA";
  if (cod == "F_NOT_03") return "IN_CLARIFICARE";
  if (cod == "F_NOT_04") return "NECESITA_AUTORIZATIE";
  if (cod == "F_NOT_05") return "RESPINSA";
  if (cod == "F_NOT_07") return "FINALIZATA";
  // For F_NOT_06 the chosen stage index picks from kStadii; an index outside 0 to 3, such as -1
  // for none, gives INREGISTRATA.
  if (cod == "F_NOT_06") {
    int i = s["StadiuNot"].index;
    return i >= 0 && i < 4 ? std::string(kStadii[i]) : "INREGISTRATA";
  }
  // Any other act code gives an empty phase.
  return {};
}

}  // namespace

// Writes the stored form: texts kept trimmed go out trimmed, and a new F_CU_07_0 gets its issuer
// from the settings.
void EditorAct::CompleteazaValori(ListaCampuriAct& lista) const { scrieValori(lista, false); }

void EditorAct::scrieValori(ListaCampuriAct& lista, bool textTastat) const {
  const StareEditorAct& s = stare_;
  const auto controale = ControaleAct();
  // Steps run in kPasi order, each only when GrupScris admits it for the act code and dossier
  // type; each step's hand-written cases run after its table writes, so they can remove or replace
  // keys the table just set.
  for (Grup pas : kPasi) {
    if (!GrupScris(pas, s.TipAct, s.TipDos)) continue;
    for (std::size_t i = 0; i < controale.size(); ++i) {
      // The state's control values are indexed in step with ControaleAct(), so position i names
      // the same control in both.
      if (controale[i].grup == pas) Scrie(lista, controale[i], s.controale[i], textTastat);
    }
    switch (pas) {
      case Grup::Mereu:
        if (s["TitRepSol"].bifat) lista.Sterge("IMPREPSOL");
        break;
      case Grup::Investitie:
        if (s.TipAct == "F_CU_07_0") {  // the certificate is its own reference
          lista.Seteaza("NRCU", std::string(Taie(s["NrAct"].text)));
          lista.SeteazaData("DATACU", s["DataAct"].data);
          // Issued by the authority as it was named then: renaming it later changes no
          // certificate already issued. The checks read no issuer, so they read no settings.
          if (s.IdAct != 0) {
            // An edited certificate keeps the issuer it was stored with; during the checks
            // (textTastat) a new one writes no issuer.
            lista.Seteaza("CUEMITENT", s["CUEmitent"].textStocat);
          } else if (!textTastat) {
            lista.Seteaza("CUEMITENT", std::string(Taie(DateAutoritate::Citeste(servicii_).Unitate)));
          }
        }
        break;
      case Grup::Regularizare:
        // Without an authorization number, its date is removed even if one was entered.
        if (Taie(s["NrAutV"].text).empty()) lista.Sterge("DATAAUTV");
        break;
      case Grup::Notificare:
        lista.Seteaza("NOTMOTIV", s["NotClar"].text);
        lista.Seteaza("NOTFAZA", FazaNotificare(s));
        break;
      case Grup::Control: {
        const auto& temei = s["CtrlTemei"].bife;
        // The first entry of the CtrlTemei check list governs CTRL144 and the second CTRL570; a
        // list too short to hold the entry counts as unchecked.
        if (temei.empty() || !temei[0]) lista.Sterge("CTRL144");
        if (temei.size() < 2 || !temei[1]) lista.Sterge("CTRL570");
        lista.Sterge("CTRLAV570");
        // Stage index 1 gives FINALIZAT; any other index, including -1, gives IN CURS.
        lista.Seteaza("CTRLSTAD", s["CtrlStad"].index == 1 ? "FINALIZAT" : "IN CURS");
        // The chief architect is the agent; one stored with blanks around the same name stays
        // as it was.
        const std::string agent(Taie(s["CtrlAgent"].text));
        const std::string& stocat = s["ArhSef"].textStocat;
        // For example, stored " ABC " against agent "ABC" keeps " ABC "; stored "ABD" against
        // "ABC" writes "ABC".
        lista.Seteaza("ARHSEF", Taie(stocat) == agent ? stocat : agent);
        break;
      }
      default: break;
    }
  }
}

RezultatSalvareAct EditorAct::Salveaza(bool stergeDocx) {
  CerereSalvareAct cerere{.tipAct = stare_.TipAct,
                          .numar = stare_["NrAct"].text,
                          .idDos = stare_.IdDos,
                          .dataAct = stare_["DataAct"].data,
                          .idAct = stare_.IdAct,
                          .StergeDocx = stergeDocx};
  CompleteazaValori(cerere.campuri);
  // Only an edited act carries its loaded snapshot, which lets the store detect changes made since
  // loading.
  if (stare_.IdAct != 0) cerere.incarcat = incarcat_;
  RezultatSalvareAct rezultat;
  bool scris = false;
  try {
    rezultat.idAct = SalveazaAct(servicii_, DataDir(), cerere, &rezultat.avertismente, &scris);
  } catch (const EroareRandModificat& e) {
    throw EroareRegistru(MesajRandModificat(
        "actul", CampuriActModificate(e.Modificari(), stare_.TipAct, stare_.TipDos)));
  }
  // Reached only when the store did not throw; the editor's memory is updated only when the store
  // reports it wrote the act.
  stare_.IdActSalvat = rezultat.idAct;
  stare_.Salvat = true;
  if (scris) memorie_.DupaSalvare(DataDir(), rezultat.idAct, cerere.campuri);
  return rezultat;
}

}  // namespace zav::registry
