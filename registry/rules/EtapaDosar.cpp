/*
 * Derives a dossier's stage and deadline from its acts. CalculeazaEtapaDosar picks one rule set by
 * dossier type. Each rule set uses Cautare to look up the newest act of each relevant code, then
 * tests the furthest stage first, so a later step outranks an earlier one. Deadlines are calendar
 * or working days added to an act's date. A deadline counted from an unset date stays unset.
 */
#include "EtapaDosar.h"

#include "CalendarLucru.h"
#include "ReguliActe.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

constexpr std::string_view kInchis = "Dosar inchis";
constexpr std::string_view kFinalizat = "Finalizat";

// An invalid date passes through as an invalid date, which keeps a deadline built on an unset date
// unset.
db::Date plusZileLucratoare(db::Date data, int zile) {
  return data.isValid() ? AdaugaZileLucratoare(data, zile) : db::Date{};
}

db::Date plusZile(db::Date data, int zile) {
  return data.isValid() ? AdaugaZile(data, zile) : db::Date{};
}

/// The latest act of a code, as the stage rules read it.
struct Cautare {
  const ActDosar* act;
  // Each accessor gives false or an invalid date when the dossier has no act of the code, so the
  // rules below need no null checks.
  explicit Cautare(const ActeDosar& acte, std::string_view cod) : act(UltimulActDeTip(acte, cod)) {}
  bool exista() const { return act != nullptr; }
  bool transmis() const { return act && act->DATATRANS.isValid(); }
  db::Date data() const { return act ? act->DATAACT : db::Date{}; }
  db::Date dataTransmiterii() const { return act ? act->DATATRANS : db::Date{}; }
};

/// Placement notice and mayor's notice: a request and the notice itself.
EtapaSiTermen etapaAviz(const ActeDosar& acte, std::string_view etapa, std::string_view cerere,
                        std::string_view raspuns) {
  // A handed-over notice finishes the dossier, with its hand-over date as TERMEN. The other stages
  // carry no deadline, and with neither act the current stage is kept.
  Cautare r(acte, cerere), s(acte, raspuns);
  if (s.transmis()) return {std::string(kFinalizat), s.dataTransmiterii()};
  if (s.exista()) return {"Aviz emis", {}};
  if (r.exista()) return {"Cerere aviz inregistrata", {}};
  return {std::string(etapa), {}};
}

EtapaSiTermen etapaControl(const ActeDosar& acte, std::string_view etapa) {
  Cautare r(acte, "F_03");
  if (!r.exista()) return {std::string(etapa), {}};
  const ActDosar& pv = *r.act;
  EtapaSiTermen rezultat{"Proces-verbal intocmit", {}};
  bool comunicat = pv.DATATRANS.isValid();
  // A communicated report's deadline is 15 calendar days from hand-over, unless the measures carry
  // their own CTRLTERM.
  if (comunicat) {
    rezultat = {"Proces-verbal comunicat", plusZile(pv.DATATRANS, 15)};
    if (pv.CTRLTERM.isValid()) rezultat.TERMEN = pv.CTRLTERM;
  }
  // FINALIZAT, in any letter case, finishes the dossier even before the report is communicated. If
  // no deadline is set yet, it becomes 15 days from hand-over or, failing that, the report's own
  // date. "IN CURS" only counts once the report is communicated.
  if (EgalFaraCaz(pv.CTRLSTAD, "FINALIZAT")) {
    rezultat.ETAPA = kFinalizat;
    if (!rezultat.TERMEN.isValid()) {
      rezultat.TERMEN = comunicat ? plusZile(pv.DATATRANS, 15) : r.data();
    }
  } else if (comunicat && EgalFaraCaz(pv.CTRLSTAD, "IN CURS")) {
    rezultat.ETAPA = "Masuri in curs";
  }
  return rezultat;
}

EtapaSiTermen etapaExtrasNotificare(const ActeDosar& acte, const ActDosar& extras,
                                    db::Date dataNotificarii) {
  db::Date baza = dataNotificarii;
  // Scanning from the newest act, the first F_NOT_03 with NOTRESP set gives the base. Rows without
  // NOTRESP are passed over, and with none found the notification date stays.
  for (auto it = acte.rbegin(); it != acte.rend(); ++it) {
    if (it->TIPACT == "F_NOT_03" && it->NOTRESP.isValid()) {
      baza = it->NOTRESP;
      break;
    }
  }
  std::string_view faza = Taie(extras.NOTFAZA);
  if (faza == "ACORD_TACIT") {
    // Tacit consent: 15 working days from the base, then 15 calendar days more.
    return {"Acord tacit - poate incepe dupa termen", plusZile(plusZileLucratoare(baza, 15), 15)};
  }
  if (faza == "IN_CLARIFICARE") return {"In clarificare", plusZileLucratoare(baza, 15)};
  if (faza == "NECESITA_AUTORIZATIE") return {"Necesita autorizatie", {}};
  if (faza == "RESPINSA") return {"Notificare respinsa", {}};
  return {"Notificare inregistrata", {}};
}

EtapaSiTermen etapaNotificare(const ActeDosar& acte, std::string_view etapa) {
  if (acte.empty()) return {std::string(etapa), {}};
  Cautare notificare(acte, "F_NOT_01");
  // Only the act with the greatest IDACT decides, not the newest act of each code.
  const ActDosar& ultimul = acte.back();
  const std::string& cod = ultimul.TIPACT;
  if (cod == "F_NOT_04") return {"Necesita autorizatie", {}};
  if (cod == "F_NOT_05") return {"Notificare respinsa", {}};
  if (cod == "F_NOT_07") {
    return {"Lucrari finalizate - receptie notificata",
            ultimul.NOTRECEP.isValid() ? ultimul.NOTRECEP : ultimul.NOTFINAL};
  }
  if (cod == "F_NOT_06") return etapaExtrasNotificare(acte, ultimul, notificare.data());
  if (cod == "F_NOT_03") {
    db::Date baza = ultimul.NOTRESP.isValid() ? ultimul.NOTRESP : notificare.data();
    return {"In clarificare", plusZileLucratoare(baza, 15)};
  }
  // F_NOT_01, F_NOT_02 and any other code end here, with 15 working days from the notification, or
  // from the last act's date when there is no F_NOT_01.
  db::Date baza = notificare.exista() ? notificare.data() : ultimul.DATAACT;
  return {"Notificare inregistrata", plusZileLucratoare(baza, 15)};
}

EtapaSiTermen etapaRegularizare(const ActeDosar& acte, std::string_view etapa) {
  Cautare r(acte, "F_AR_01"), s(acte, "F_AR_02");
  db::Date termen = r.exista() ? plusZile(r.data(), 30) : db::Date{};
  // A handed-over permit outranks a closed dossier. A closed dossier keeps its stage but still
  // gets the 30 days counted from the request.
  if (s.transmis()) return {std::string(kFinalizat), s.dataTransmiterii()};
  if (EgalFaraCaz(etapa, kInchis)) return {std::string(kInchis), termen};
  if (s.exista()) return {"Autorizatie regularizare emisa", termen};
  if (r.exista()) return {"Cerere regularizare inregistrata", termen};
  return {std::string(etapa), termen};
}

/// Information and cadastral certificates: a request, answered within working days.
EtapaSiTermen etapaCertificat(const ActeDosar& acte, std::string_view etapa,
                              std::string_view cerere, std::string_view raspuns, int zile) {
  Cautare r(acte, cerere), s(acte, raspuns);
  // zile is 5 for information certificates and 10 for cadastral ones, counted in working days from
  // the request.
  db::Date termen = r.exista() ? plusZileLucratoare(r.data(), zile) : db::Date{};
  if (s.transmis()) return {std::string(kFinalizat), s.dataTransmiterii()};
  if (EgalFaraCaz(etapa, kInchis)) return {std::string(kInchis), termen};
  if (s.exista()) return {"Certificat emis", termen};
  if (r.exista()) return {"Cerere inregistrata", termen};
  return {std::string(etapa), termen};
}

/// Building and demolition: certificate, then permit.
EtapaSiTermen etapaConstructii(const ActeDosar& acte, std::string_view etapa) {
  Cautare r(acte, "F_CU_04"), s(acte, "F_CU_07_0"), a1(acte, "F_A_01"), a4(acte, "F_A_04");
  // A permit request replaces the certificate deadline of 15 working days with 30 calendar days
  // from the permit request's own date.
  db::Date termen = r.exista() ? plusZileLucratoare(r.data(), 15) : db::Date{};
  if (a1.exista()) termen = plusZile(a1.data(), 30);
  if (a4.transmis()) return {std::string(kFinalizat), a4.dataTransmiterii()};
  if (EgalFaraCaz(etapa, kInchis)) return {std::string(kInchis), termen};
  if (a4.exista()) return {"Autorizatie emisa", termen};
  if (a1.exista()) return {"Cerere autorizatie inregistrata", termen};
  // A handed-over certificate with no permit act yet clears the deadline.
  if (s.transmis()) return {"Certificat transmis", {}};
  if (s.exista()) return {"Certificat emis", termen};
  if (r.exista()) return {"Cerere inregistrata", termen};
  return {std::string(etapa), termen};
}

}  // namespace

EtapaSiTermen CalculeazaEtapaDosar(std::string_view tipDos, std::string_view etapaCurenta,
                                   const ActeDosar& acte) {
  // The type is trimmed and compared without letter case. Any type not named here, including the
  // building and demolition types and an empty one, follows the construction rules.
  tipDos = Taie(tipDos);
  if (EgalFaraCaz(tipDos, "Aviz de amplasare")) return etapaAviz(acte, etapaCurenta, "F_05", "F_06");
  if (EgalFaraCaz(tipDos, "Avizul primarului")) {
    return etapaAviz(acte, etapaCurenta, "F_A_05", "F_A_06");
  }
  if (EgalFaraCaz(tipDos, "Control si contraventii")) return etapaControl(acte, etapaCurenta);
  if (EgalFaraCaz(tipDos, "Lucrari prin notificare")) return etapaNotificare(acte, etapaCurenta);
  if (EgalFaraCaz(tipDos, "Regularizare")) return etapaRegularizare(acte, etapaCurenta);
  if (EgalFaraCaz(tipDos, "Informare")) {
    return etapaCertificat(acte, etapaCurenta, "F_CU_01", "F_CU_05", 5);
  }
  if (EgalFaraCaz(tipDos, "Operatiuni cadastrale")) {
    return etapaCertificat(acte, etapaCurenta, "F_CU_02", "F_CU_06", 10);
  }
  return etapaConstructii(acte, etapaCurenta);
}

}  // namespace zav::registry
