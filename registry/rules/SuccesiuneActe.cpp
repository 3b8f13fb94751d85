// The succession checks of a new act: which act may follow the dossier's acts.

#include <array>

#include "CalendarLucru.h"
#include "EroareRegistru.h"
#include "ReguliActe.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

// Each chain that uses this text ends it with the expected code and a full stop; for example, an
// empty dossier of type Regularizare that is given anything but F_AR_01 reads "...in acest dosar
// este F_AR_01.".
constexpr std::string_view kMesajUrmatorulGeneric = "Urmatorul act obligatoriu in acest dosar este ";

/// One step of a fixed chain: after `ultimul` ("" for a dossier without acts) comes `urmatorul`.
/// When `mesajNetransmis` is set, the last act must have been handed over first.
struct PasLant {
  std::string_view ultimul;
  std::string_view urmatorul;
  std::string_view mesajNetransmis = {};
};

/// The chain of a dossier type whose acts follow one fixed order.
struct Lant {
  // Dossier type names are matched against TIPDOS ignoring case, so one chain can serve several
  // types.
  std::span<const std::string_view> tipuri;
  std::span<const PasLant> pasi;
  std::string_view mesajIncheiat;   // the last act is past the end of the chain
  std::string_view mesajUrmatorul;  // + expected code + "."
};

constexpr std::array<std::string_view, 1> kTipAmplasare{"Aviz de amplasare"};
constexpr std::array<PasLant, 2> kPasiAmplasare{{{"", "F_05"}, {"F_05", "F_06"}}};
constexpr std::array<std::string_view, 1> kTipAvizPrimar{"Avizul primarului"};
constexpr std::array<PasLant, 2> kPasiAvizPrimar{{{"", "F_A_05"}, {"F_A_05", "F_A_06"}}};
constexpr std::array<std::string_view, 1> kTipRegularizare{"Regularizare"};
constexpr std::array<PasLant, 2> kPasiRegularizare{{{"", "F_AR_01"}, {"F_AR_01", "F_AR_02"}}};
constexpr std::array<std::string_view, 3> kTipConstructii{"Construire", "Desfiintare",
                                                          "Construire si desfiintare"};
// The construction chain is empty → F_CU_04 → F_CU_07_0 → F_A_01 → F_A_04. F_A_01 is also refused
// until the F_CU_07_0 act has a valid DATATRANS. After F_A_04 no step matches, so the chain's
// closing message is thrown.
constexpr std::array<PasLant, 4> kPasiConstructii{{
    {"", "F_CU_04"},
    {"F_CU_04", "F_CU_07_0"},
    {"F_CU_07_0", "F_A_01",
     "Transmiteti certificatul de urbanism inainte de inregistrarea cererii pentru autorizatie."},
    {"F_A_01", "F_A_04"},
}};

// Amplasare has its own next-act text, while the other three chains share the generic one.
constexpr std::array<Lant, 4> kLanturi{{
    {kTipAmplasare, kPasiAmplasare,
     "Avizul de amplasare a fost deja emis. Modificati actul existent.",
     "Urmatorul act obligatoriu in dosarul Aviz de amplasare este "},
    {kTipAvizPrimar, kPasiAvizPrimar, "Avizul primarului a fost emis. Modificati actul existent.",
     kMesajUrmatorulGeneric},
    {kTipRegularizare, kPasiRegularizare, "Autorizatia de regularizare a fost deja emisa.",
     kMesajUrmatorulGeneric},
    {kTipConstructii, kPasiConstructii,
     "Autorizatia a fost emisa. Dosarul poate fi finalizat prin transmiterea actului.",
     kMesajUrmatorulGeneric},
}};

/// A certificate that needs its request, or a request; each exists once in a dossier.
struct RegulaCerere {
  std::string_view cod;
  std::string_view cerereNecesara;  // empty for a request
  std::string_view mesajFaraCerere;
  std::string_view mesajExista;
};

// A certificate is refused when its request is missing from the dossier. A request has an empty
// cerereNecesara, so only its duplicate is checked.
constexpr std::array<RegulaCerere, 4> kReguliCerere{{
    {"F_CU_05", "F_CU_01", "Primul act al dosarului Informare trebuie sa fie cererea F_CU_01.",
     "Certificatul F_CU_05 exista deja. Modificati actul existent."},
    {"F_CU_06", "F_CU_02", "Primul act al dosarului cadastral trebuie sa fie cererea F_CU_02.",
     "Certificatul F_CU_06 exista deja. Modificati actul existent."},
    {"F_CU_01", "", "", "Cererea F_CU_01 este deja inregistrata in acest dosar."},
    {"F_CU_02", "", "", "Cererea F_CU_02 este deja inregistrata in acest dosar."},
}};

[[noreturn]] void refuza(std::string_view mesaj) { throw EroareRegistru(std::string(mesaj)); }

// This is a linear scan of every chain's type names. It returns nullptr for a type that has no
// fixed chain, and VerificaSuccesiune then tests the remaining types by name.
const Lant* lantulTipului(std::string_view tipDos) {
  for (const auto& lant : kLanturi) {
    for (auto tip : lant.tipuri) {
      if (EgalFaraCaz(tip, tipDos)) return &lant;
    }
  }
  return nullptr;
}

// Only the dossier's last act (acte is in increasing IDACT) decides the step. An empty dossier
// matches the step whose `ultimul` is "". Example: a Construire dossier ending in F_CU_07_0 with a
// DATATRANS, given F_A_04, is refused with "...este F_A_01.". A last code that no step names, such
// as F_A_04, throws mesajIncheiat.
void verificaLant(const Lant& lant, const ActeDosar& acte, std::string_view cod) {
  const ActDosar* ultimul = acte.empty() ? nullptr : &acte.back();
  std::string_view codUltim = ultimul ? std::string_view(ultimul->TIPACT) : std::string_view();
  for (const auto& pas : lant.pasi) {
    if (pas.ultimul != codUltim) continue;
    // In these tables, mesajNetransmis is set only on a step with a non-empty `ultimul`, so
    // `ultimul` points at an act here.
    if (!pas.mesajNetransmis.empty() && !ultimul->DATATRANS.isValid()) refuza(pas.mesajNetransmis);
    if (cod != pas.urmatorul) {
      refuza(std::string(lant.mesajUrmatorul) + std::string(pas.urmatorul) + ".");
    }
    return;
  }
  refuza(lant.mesajIncheiat);
}

bool esteUnulDin(std::string_view cod, std::initializer_list<std::string_view> coduri) {
  for (auto c : coduri) {
    if (c == cod) return true;
  }
  return false;
}

/// The state of a works notification, from its acts other than the status extracts.
struct StareNotificare {
  // This views the TIPACT of an act in the walked list, so it is valid only while that list lives.
  std::string_view ultimul;  // empty: no act
  db::Date baza;             // the notification date, or the latest clarification date
  bool inClarificare = false;
};

// The walk goes through every act in order but skips the F_NOT_06 extracts, so `ultimul` is the
// last act of any other code. F_NOT_01 sets the base to its own date. F_NOT_03 with a NOTRESP
// moves the base to that date and ends clarification; without one, it starts clarification and
// keeps the old base.
StareNotificare parcurgeNotificarea(const ActeDosar& acte) {
  StareNotificare stare;
  for (const auto& act : acte) {
    if (act.TIPACT == "F_NOT_06") continue;
    stare.ultimul = act.TIPACT;
    if (act.TIPACT == "F_NOT_01") {
      stare.baza = act.DATAACT;
      stare.inClarificare = false;
    } else if (act.TIPACT == "F_NOT_03") {
      if (act.NOTRESP.isValid()) {
        stare.baza = act.NOTRESP;
        stare.inClarificare = false;
      } else {
        stare.inClarificare = true;
      }
    }
  }
  return stare;
}

/// The act the notification's succession expects next; throws when it is closed.
std::string_view codAsteptatNotificare(std::string_view ultimul, std::string_view cod) {
  // When a code is allowed, it is returned as given, so the caller's comparison passes. Example:
  // after F_NOT_02, F_NOT_04 returns F_NOT_04, while F_NOT_01 returns F_NOT_06 and is refused.
  // After F_NOT_04 or F_NOT_05, only F_NOT_06 matches.
  if (ultimul.empty()) return "F_NOT_01";
  if (ultimul == "F_NOT_01") return "F_NOT_02";
  if (ultimul == "F_NOT_02" || ultimul == "F_NOT_03") {
    return esteUnulDin(cod, {"F_NOT_03", "F_NOT_04", "F_NOT_05", "F_NOT_07"}) ? cod : "F_NOT_06";
  }
  if (ultimul == "F_NOT_07") refuza("Notificarea lucrarilor este inchisa prin inregistrarea finalizarii.");
  return "F_NOT_06";
}

/// True when the date is before the base date plus 15 working days (and `zileInPlus` days).
bool inainteDeTermen(db::Date data, db::Date baza, int zileInPlus) {
  // With no base date, the term counts as not yet reached, so the checks that call this refuse.
  if (!baza.isValid()) return true;
  // The limit is the 15th working day after the base, plus `zileInPlus` calendar days. A date
  // strictly before it is refused, and the limit day itself passes.
  return data < AdaugaZile(Termen15ZileLucratoare(baza), zileInPlus);
}

// The order of the checks is: the succession, the clarification block on F_NOT_04/F_NOT_05, the
// conditions of a tacit-agreement extract, then the conditions for F_NOT_07.
void verificaNotificare(const ActeDosar& acte, const ActNou& act) {
  StareNotificare stare = parcurgeNotificarea(acte);
  std::string_view cod = act.TIPACT;
  if (cod != codAsteptatNotificare(stare.ultimul, cod)) {
    refuza("Actul selectat nu este disponibil in succesiunea notificarii.");
  }
  if (stare.inClarificare && esteUnulDin(cod, {"F_NOT_04", "F_NOT_05"})) {
    refuza("Inregistrati mai intai data primirii clarificarilor solicitate.");
  }
  const ActDosar* extras = UltimulActDeTip(acte, "F_NOT_06");
  std::string_view fazaExtras = extras ? std::string_view(extras->NOTFAZA) : std::string_view();
  if (cod == "F_NOT_06" && Taie(act.NOTFAZA) == "ACORD_TACIT") {
    // A last act of F_NOT_04 or F_NOT_05 means the notification ended without agreement, so no
    // tacit agreement can follow it.
    if (esteUnulDin(stare.ultimul, {"F_NOT_04", "F_NOT_05"})) {
      refuza("Aceasta notificare este inchisa fara acord pentru executie.");
    }
    if (stare.inClarificare) {
      refuza("Procedura este in clarificare; inregistrati data primirii completarilor inainte de "
             "a consemna acordul tacit.");
    }
    if (inainteDeTermen(act.DATAACT, stare.baza, 0)) {
      refuza("Termenul de 15 zile lucratoare pentru analiza nu s-a implinit.");
    }
  }
  // Starting the works needs the F_NOT_06 act that UltimulActDeTip returns to have the ACORD_TACIT
  // phase. It also needs no open clarification and the extra 15 calendar days past the analysis
  // term.
  if (cod == "F_NOT_07") {
    if (Taie(fazaExtras) != "ACORD_TACIT") {
      refuza("Emiteti mai intai F_NOT_06 cu stadiul de acord tacit.");
    }
    if (stare.inClarificare) {
      refuza("Notificarea este in clarificare. Inregistrati primirea completarilor si "
             "reverificati dosarul.");
    }
    if (inainteDeTermen(act.DATAACT, stare.baza, 15)) {
      refuza("Lucrarile pot incepe numai dupa termenul de analiza si cele 15 zile calendaristice "
             "suplimentare.");
    }
  }
}

bool areActDeTip(const ActeDosar& acte, std::string_view cod) {
  return UltimulActDeTip(acte, cod) != nullptr;
}

}  // namespace

// Closed stages are refused before any check by type. Chained types follow their chain. Control si
// contraventii refuses only a second F_03. Notifications run their own checks. Any other type is
// refused only at the stage "Certificat emis".
void VerificaSuccesiune(const DosarPentruReguli& dosar, const ActNou& act) {
  if (EgalFaraCaz(dosar.ETAPA, "Dosar inchis") || EgalFaraCaz(dosar.ETAPA, "Finalizat")) {
    refuza("Dosarul este finalizat sau inchis.");
  }
  if (const Lant* lant = lantulTipului(dosar.TIPDOS)) {
    verificaLant(*lant, dosar.acte, act.TIPACT);
  } else if (EgalFaraCaz(dosar.TIPDOS, "Control si contraventii")) {
    if (areActDeTip(dosar.acte, "F_03")) {
      refuza("Procesul-verbal F_03 exista deja. Modificati actul existent.");
    }
  } else if (EgalFaraCaz(dosar.TIPDOS, "Lucrari prin notificare")) {
    verificaNotificare(dosar.acte, act);
  } else if (EgalFaraCaz(dosar.ETAPA, "Certificat emis")) {
    refuza("Certificatul a fost deja emis. Modificati actul existent.");
  }
}

// Every rule whose code matches is applied, and codes outside the table pass. The missing request
// is checked before the duplicate, so F_CU_05 in a dossier without F_CU_01 gets mesajFaraCerere.
void VerificaCerereCertificat(const DosarPentruReguli& dosar, std::string_view cod) {
  for (const auto& regula : kReguliCerere) {
    if (regula.cod != cod) continue;
    if (!regula.cerereNecesara.empty() && !areActDeTip(dosar.acte, regula.cerereNecesara)) {
      refuza(regula.mesajFaraCerere);
    }
    if (areActDeTip(dosar.acte, cod)) refuza(regula.mesajExista);
  }
}

}  // namespace zav::registry
