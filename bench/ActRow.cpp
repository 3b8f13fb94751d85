/*
 * Fills one act row through a RowWriter in a fixed sequence: a new row, identity, the applicant
 * and contact, the property, the pages for the act's code, then the regime ids, previous stage and
 * document path. The dossier is reached through the act's dossier index into plan.dossiers.
 * Earlier acts of the same dossier are reached through the dossier's act list by sequence. Every
 * column value comes from the plan or from the shared Random, drawn in call order. Reordering the
 * writers, or adding or removing a draw, therefore changes every later value in this row and in
 * the rows after it.
 */
#include "ActRow.h"

#include <string_view>

#include "ActChains.h"

namespace zav::bench {

namespace {

using namespace std::string_view_literals;

// Where the office's documents were printed: a fixed folder, so the files depend only on the seed.
constexpr std::string_view kOfficeDataFolder = "/home/urbanism/.local/share/zav4/Data";

// Works on day numbers so month and year boundaries fall out of the conversion; negative days go
// back in time.
db::Date daysAfter(db::Date date, int days) {
  return db::Date::fromDayNumber(date.toDayNumber() + days);
}

std::string yearText(db::Date date) { return std::to_string(date.year); }

// The dossier's act just before this one, or null for the first act.
const ActPlan* previousAct(const DataPlan& plan, const ActPlan& act) {
  // sequence is the act's position in its dossier's act list, whose entries are indexes into
  // plan.acts.
  if (act.sequence == 0) return nullptr;
  return &plan.acts[plan.dossiers[act.dossier].acts[act.sequence - 1]];
}

void writeIdentity(RowWriter& row, const DossierPlan& dossier, const ActPlan& act) {
  row.number("IDACT", act.id);
  row.number("IDDOS", dossier.id);
  row.number("ANACT", act.date.year);
  row.text("TIPACT", std::string(act.code));
  // For the building chain codes the title varies with the dossier type; see actTitle.
  row.text("DENACT", actTitle(act.code, dossier.type));
  row.text("NRACT", act.number);
  row.text("NRKEY", act.key);
  row.date("DATAACT", act.date);
}

void writeApplicant(RowWriter& row, const DossierPlan& dossier) {
  const Person& p = dossier.applicant;
  const Address& a = dossier.address;
  row.text("NUMESOL", p.name);
  row.text("CNPSOL", p.cnp);
  row.text("CISERIASOL", p.idSeries);
  row.text("CINRSOL", p.idNumber);
  row.text("CIPOLSOL", p.idIssuer);
  row.date("CIDATASOL", p.idDate);
  row.text("JUDSOL", a.county);
  row.text("LOCSOL", a.locality);
  row.text("SATSOL", a.village);
  row.text("STRSOL", a.street);
  row.text("NRSOL", a.number);
  row.text("SCSOL", a.block);
  row.text("ETSOL", a.floor);
  row.text("APSOL", a.flat);
  row.text("CODSOL", a.postalCode);
  row.text("TARASOL", "România");
  row.text("REPREZSOL", p.representative);
  row.text("CUISOL", p.cui);
  // Set exactly when a representative name is present.
  row.flag("TITREPSOL", !p.representative.empty());
}

// Phone and email are drawn independently, 0.7 and 0.3, so a row may carry both, one or neither.
void writeContact(RowWriter& row, Random& random, const DossierPlan& dossier) {
  if (random.chance(0.7)) row.text("TELSOL", randomPhone(random));
  if (random.chance(0.3)) row.text("EMAILSOL", randomEmail(random, dossier.applicant.name));
}

// Uses the dossier's property address, not the applicant's. The cadastral number, land book and
// surface are drawn for each row rather than taken from the plan.
void writeProperty(RowWriter& row, Random& random, const DossierPlan& dossier) {
  const Address& a = dossier.property;
  row.text("JUDIMOB", a.county);
  row.text("LOCIMOB", a.locality);
  row.text("SATIMOB", a.village);
  row.text("STRIMOB", a.street);
  row.text("NRIMOB", a.number);
  row.text("SCIMOB", a.block);
  row.text("ETIMOB", a.floor);
  row.text("APIMOB", a.flat);
  row.text("CODIMOB", a.postalCode);
  row.text("NRCADIMOB", randomCadastralNumber(random));
  row.text("CARTEIMOB", randomLandBook(random, a));
  row.text("SUPIMOB", randomSurface(random));
}

void writeFee(RowWriter& row, Random& random, const ActPlan& act) {
  // A multiple of 5 lei.
  row.text("TAXA", std::to_string(random.between(1, 40) * 5) + " lei");
  row.text("CHITANTA", "Chitanța nr. " + std::to_string(random.between(1000, 99999)));
  // The receipt is dated on the act's date or shortly before it.
  row.date("DATACHIT", daysAfter(act.date, -random.between(0, 2)));
}

// Shared by the three certificate requests (F_CU_01, F_CU_02, F_CU_04).
void writeCertificateRequest(RowWriter& row, Random& random, const ActPlan& act) {
  row.flag("TEREN", true);
  row.flag("CONSTR", random.chance(0.4));
  row.flag("EXTRASCF", true);
  row.flag("PLANST70", random.chance(0.8));
  row.flag("COMUNICARE", random.chance(0.3));
  row.text("SCOPINV", purposeText(random, random.between(60, 250)));
  writeFee(row, random, act);
}

// request is the dossier's preceding act, which in every fixed chain is the certificate's own
// request, e.g. F_CU_01 before F_CU_05. When null the request columns are left out.
void writeCertificate(RowWriter& row, Random& random, const ActPlan& act,
                      const ActPlan* request) {
  if (request != nullptr) {
    row.text("NRCERERE", request->number);
    row.date("DATACERERE", request->date);
  }
  row.text("DOCURB", planningDocumentation(random, act.date.year));
  row.text("HOTARARE", councilDecision(random, act.date.year));
  row.flag("ANEXAGIS", random.chance(0.5));
  row.flag("ANEXAPLAN", true);
  writeFee(row, random, act);
  // The transmission date falls after the act, and only in some rows.
  if (random.chance(0.85)) row.date("DATATRANS", daysAfter(act.date, random.between(1, 10)));
  row.text("ACTREGE", "Avizele și acordurile necesare se vor obține înainte de depunerea "
                      "documentației: " + purposeText(random, random.between(80, 150)));
  row.text("ACTREGT", "Se va prezenta documentația tehnică DTAC întocmită conform Legii "
                      "nr. 50/1991, cu avizele solicitate prin prezentul certificat");
  row.text("SCOPINV", purposeText(random, random.between(60, 250)));
  row.text("ARHSEF", "arh. " + randomOfficial(random));
  // Only the cadastral-operations certificate carries the operation columns.
  if (act.code == "F_CU_06") {
    row.text("OPERATIUNE", random.chance(0.5) ? "Dezmembrare teren" : "Alipire terenuri");
    row.text("DESCR_OP", purposeText(random, random.between(80, 200)));
    row.flag("ANEXADOC", true);
    row.flag("ANEXAPROP", true);
    row.flag("ANEXAPROC", random.chance(0.4));
    row.flag("REZULTAT", random.chance(0.9));
  }
}

// certificate is the dossier's urbanism certificate found by the caller, or null when none
// precedes the act.
void writePermit(RowWriter& row, Random& random, const DossierPlan& dossier, const ActPlan& act,
                 const ActPlan* certificate) {
  row.text("SCOPINV", purposeText(random, random.between(80, 254)));
  // Only a pure demolition dossier is labelled as such; the combined type is written as
  // construction.
  row.text("TIPLUCRARE", dossier.type == "Desfiintare" ? "Desființare" : "Construire");
  row.text("TIPOBIECT", random.chance(0.8) ? "Locuință" : "Anexă gospodărească");
  // Any type other than plain "Construire", in practice the two demolition types, gets a
  // demolition kind.
  if (dossier.type != "Construire") row.text("TIPDEMOL", "Desființare totală");
  row.text("NRPROIECT", std::to_string(random.between(1, 400)) + "/" + yearText(act.date));
  row.date("DATAPROIECT", daysAfter(act.date, -random.between(20, 120)));
  row.text("PROIECTANT", randomDesigner(random));
  row.text("VALOAREINV", std::to_string(random.between(20, 900) * 1000) + " lei");
  row.text("DURATAINV", std::to_string(random.between(6, 36)) + " luni");
  row.text("ANEXEPROIECT", "Plan de încadrare în zonă, plan de situație, planuri de arhitectură, "
                           "structură și instalații, memoriu tehnic, extras CF, avize: " +
                               purposeText(random, 40));
  if (certificate != nullptr) {
    row.text("NRCU", certificate->number);
    row.date("DATACU", certificate->date);
    row.text("CUEMITENT", "Primăria municipiului Bârlad");
  }
  // Only the issued permit gets the chief architect, fee and transmission date; the request F_A_01
  // stops above.
  if (act.code == "F_A_04") {
    row.text("ARHSEF", "arh. " + randomOfficial(random));
    writeFee(row, random, act);
    if (random.chance(0.8)) row.date("DATATRANS", daysAfter(act.date, random.between(1, 10)));
  }
}

void writeRegularisation(RowWriter& row, Random& random, const ActPlan& act) {
  row.text("SITREG", random.chance(0.5) ? "Lucrări executate fără AC" : "Lucrări neconforme AC");
  row.text("INCART", random.chance(0.5) ? "Intravilan" : "Extravilan");
  // A prior permit is cited in some rows, dated between 400 and 3000 days before the act.
  if (random.chance(0.4)) {
    row.text("NRAUTV", std::to_string(random.between(1, 300)));
    row.date("DATAAUTV", daysAfter(act.date, -random.between(400, 3000)));
    row.text("EMITAUTV", "Primăria municipiului Bârlad");
  }
  row.text("DENPROIECT", "Intrare în legalitate " + purposeText(random, 40));
  row.text("SCOPINV", purposeText(random, random.between(60, 200)));
  // Only the issued regularisation permit is charged a fee.
  if (act.code == "F_AR_02") writeFee(row, random, act);
}

void writeNotification(RowWriter& row, Random& random, const ActPlan& act) {
  // Only the closing act F_NOT_07 is in the completion phase.
  row.text("NOTFAZA", act.code == "F_NOT_07" ? "Finalizare" : "Execuție");
  row.text("NOTCAT", "Lucrări de reparații curente, înlocuire învelitoare și tâmplărie, " +
                         purposeText(random, random.between(20, 90)));
  row.text("NOTANEXE", std::to_string(random.between(1, 6)) + " anexe");
  row.text("NOTREAS", random.chance(0.3) ? "Reașezare" : "");
  if (act.code == "F_NOT_03") {
    row.text("NOTCLAR", "Se solicită completarea documentației cu: " + purposeText(random, 150));
    if (random.chance(0.6)) row.date("NOTRESP", daysAfter(act.date, random.between(3, 20)));
  }
  if (act.code == "F_NOT_04" || act.code == "F_NOT_05")
    row.text("NOTMOTIV", "Lucrările notificate depășesc categoria lucrărilor fără autorizație: " +
                             purposeText(random, 120));
  // Start falls 5–30 days after the act and the end 60–200 days after, so the end always follows
  // the start.
  row.date("NOTINCEP", daysAfter(act.date, random.between(5, 30)));
  row.date("NOTFINAL", daysAfter(act.date, random.between(60, 200)));
  if (act.code == "F_NOT_07") row.date("NOTRECEP", daysAfter(act.date, random.between(1, 15)));
}

// Neither notice depends on the act; both only consume draws from the generator.
void writePlacementNotice(RowWriter& row, Random& random) {
  row.text("AVIZCAT", random.chance(0.5) ? "Rețele edilitare" : "Construcții provizorii");
  row.text("AVIZANEX", "Plan de situație 1:500");
  row.text("AVIZCOND", random.chance(0.5) ? "Da" : "Nu");
  row.text("AVIZALTE", "Se vor respecta condițiile din avizele deținătorilor de rețele; " +
                           purposeText(random, 120));
  row.text("AVIZVAL", "12 luni de la emitere");
  row.text("AVIZPER", "Pe durata executării lucrărilor, cu readucerea terenului la starea inițială");
}

void writeMayorNotice(RowWriter& row, Random& random) {
  row.text("AVPRBAZA", "Art. 43 lit. a)");
  row.text("AVPRINST", "Consiliul Județean Vaslui, Direcția de Urbanism și Amenajarea Teritoriului");
  row.text("AVPROBIECT", purposeText(random, random.between(80, 254)));
  row.flag("AVPRREZ", random.chance(0.9));
  if (random.chance(0.3)) row.text("AVPRMOD", "Cu modificările: " + purposeText(random, 100));
  row.flag("AVPRANEX", true);
}

void writeControlReport(RowWriter& row, Random& random, const ActPlan& act) {
  row.text("CTRLAGENT", randomOfficial(random));
  row.text("CTRLROLE", "inspector, Compartimentul Disciplina în Construcții");
  row.text("CTRLLEGIT", "Legitimația nr. " + std::to_string(random.between(10, 99)));
  row.text("CTRLEMIT", "Primăria municipiului Bârlad");
  // Minutes start at 10, so they always print with two digits; the hour is not padded.
  row.text("CTRLORA", std::to_string(random.between(8, 15)) + ":" +
                          std::to_string(random.between(10, 59)));
  row.text("CTRLFAPTA", findingText(random, random.between(120, 254)));
  row.text("CTRL144", "Art. 26 alin. (1) lit. a) din Legea nr. 50/1991, republicată");
  if (random.chance(0.5)) row.text("CTRL570", "Art. 26 alin. (1) lit. b) din Legea nr. 50/1991");
  row.text("CTRLAM144", std::to_string(random.between(1, 10) * 1000) + " lei");
  row.flag("CTRLAV144", random.chance(0.3));
  row.text("CTRLMEAS", "Oprirea lucrărilor și intrarea în legalitate prin obținerea autorizației "
                       "de construire sau desființarea lucrărilor executate");
  // A fixed 60-day deadline that takes no draw.
  row.date("CTRLTERM", daysAfter(act.date, 60));
  if (random.chance(0.4)) row.text("CTRLWIT", randomOfficial(random));
  row.text("CTRLOBIEC", random.chance(0.7) ? "Contravenientul nu a formulat obiecțiuni." : "");
  row.text("CTRLCOM", "Înmânat personal");
  row.text("CTRLREC", "Trezoreria municipiului Bârlad, cont RO" + std::to_string(random.between(10, 99)));
  row.text("CTRLPLATA", "15 zile");
  row.flag("CTRLORG", random.chance(0.1));
  if (random.chance(0.5)) row.date("CTRLDATPL", daysAfter(act.date, random.between(5, 15)));
  row.text("CTRLSTAD", random.chance(0.5) ? "Fundație" : "Structură");
}

// Dispatches on the act code. Every code in the catalogue falls into one branch, and a code
// outside them gets no pages.
void writeCodePages(RowWriter& row, Random& random, const DataPlan& plan, const ActPlan& act) {
  const DossierPlan& dossier = plan.dossiers[act.dossier];
  const ActPlan* previous = previousAct(plan, act);
  std::string_view code = act.code;
  if (code == "F_CU_01" || code == "F_CU_02" || code == "F_CU_04") {
    writeCertificateRequest(row, random, act);
  } else if (isCertificate(code)) {
    writeCertificate(row, random, act, previous);
  } else if (code == "F_A_01" || code == "F_A_04") {
    // Walks back over earlier acts to the urbanism certificate. For F_A_04 in F_CU_04, F_CU_07_0,
    // F_A_01, F_A_04 the walk skips F_A_01 and stops at F_CU_07_0; it ends at null if none
    // precedes the act.
    const ActPlan* certificate = previous;
    while (certificate != nullptr && certificate->code != "F_CU_07_0")
      certificate = previousAct(plan, *certificate);
    writePermit(row, random, dossier, act, certificate);
  } else if (code == "F_AR_01" || code == "F_AR_02") {
    writeRegularisation(row, random, act);
  } else if (code.starts_with("F_NOT_")) {
    writeNotification(row, random, act);
  } else if (code == "F_05" || code == "F_06") {
    writePlacementNotice(row, random);
  } else if (code == "F_A_05" || code == "F_A_06") {
    writeMayorNotice(row, random);
  } else if (code == "F_03") {
    writeControlReport(row, random, act);
  }
}

void writeTail(RowWriter& row, Random& random, const ActPlan& act, const RegimeIds& regimes) {
  if (random.chance(0.15))
    row.text("OBSERVATII", "Dosarul a fost completat la " +
                               daysAfter(act.date, random.between(1, 20)).toString() +
                               " cu documentele solicitate.");
  // Column order matches RegimeIds; zero ids are still written as numbers.
  static constexpr std::array kRegimeColumns = {"IDJURIDIC"sv, "IDECONOM"sv, "IDTEHNIC"sv,
                                                "IDRETELE"sv};
  for (std::size_t i = 0; i < regimes.size(); ++i) row.number(kRegimeColumns[i], regimes[i]);
  row.text("ETAPAANT", act.stageBefore);
  // Only issued acts may point to a printed document, in 0.7 of rows. Act 12 with code F_CU_07_0
  // gives ".../Act_12_F_CU_07_0.docx".
  if (isIssuedAct(act.code) && random.chance(0.7))
    row.text("DOCX1", std::string(kOfficeDataFolder) + "/Act_" + std::to_string(act.id) + "_" +
                          std::string(act.code) + ".docx");
}

}  // namespace

void writeActRow(RowWriter& row, Random& random, const DataPlan& plan, const ActPlan& act,
                 const RegimeIds& regimes) {
  const DossierPlan& dossier = plan.dossiers[act.dossier];
  // Must come first so the column writes below land on the new row.
  row.newRow();
  writeIdentity(row, dossier, act);
  writeApplicant(row, dossier);
  writeContact(row, random, dossier);
  // Short-circuit: only control reports draw here, and they skip the property columns in 0.2 of
  // rows. Other codes consume no draw at this step.
  if (act.code != "F_03" || random.chance(0.8)) writeProperty(row, random, dossier);
  writeCodePages(row, random, plan, act);
  writeTail(row, random, act, regimes);
}

}  // namespace zav::bench
