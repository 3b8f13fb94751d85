/*
 * Holds one fixed set of values per group of fields, and a table that gives each act code its
 * dossier type, the codes saved before it and the groups of values it keeps.
 * ActeCompleteTest::actComplet reads one table entry. It makes a dossier with a whole applicant
 * and saves the earlier codes through lant. It then builds a single field list from the groups in
 * table order, adds the caller's changes last and saves the act with a running number. actEditabil
 * looks an entry up by code for tests that name one act.
 */
#pragma once
// Acts that pass every check of the editor, one of each code a clerk can open again, saved with
// every field the editor keeps for the code.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "EditorActTestSupport.h"

namespace zav::registry::test {

using Valori = std::vector<std::pair<const char*, std::string>>;

// What an act of each kind holds, by the step of the field list that writes it.
inline const Valori kMereu{
    {"NUMESOL", "Ionescu Maria"}, {"CNPSOL", "2850315125434"}, {"CISERIASOL", "CJ"},
    {"CINRSOL", "123456"}, {"CIPOLSOL", "SPCLEP Dej"}, {"CIDATASOL", "01.06.2019"},
    {"JUDSOL", "BIHOR"}, {"LOCSOL", "Oradea"}, {"SATSOL", "Episcopia"}, {"STRSOL", "Lunga"},
    {"NRSOL", "3"}, {"SCSOL", "A"}, {"ETSOL", "1"}, {"APSOL", "4"}, {"CODSOL", "410001"},
    {"TARASOL", "ROMANIA"}, {"TELSOL", "0744123456"}, {"EMAILSOL", "maria@exemplu.ro"},
    {"REPREZSOL", "SC Casa SRL"}, {"CUISOL", "18547290"}, {"TITREPSOL", "X"},
    {"JUDIMOB", "CLUJ"}, {"LOCIMOB", "Dej"}, {"SATIMOB", "Ocna"}, {"STRIMOB", "Garii"},
    {"NRIMOB", "9"}, {"SCIMOB", "B"}, {"ETIMOB", "2"}, {"APIMOB", "7"}, {"CODIMOB", "405200"},
    {"NRCADIMOB", "5001"}, {"CARTEIMOB", "CF 5001 Dej"}, {"SUPIMOB", "450.5"},
    {"CONSTR", "X"}, {"EXTRASCF", "X"}, {"PLANST70", "X"}, {"COMUNICARE", "2"}};
// The line break inside SCOPINV checks that multi-line text survives a save.
inline const Valori kInvestitie{
    {"SCOPINV", "Casa P+1\r\ncu garaj"}, {"TIPLUCRARE", "Amenajari"},
    {"TIPOBIECT", "Lucrari ingineresti"}, {"TIPDEMOL", "Desfiintare totala"},
    {"NRPROIECT", "P 12"}, {"PROIECTANT", "Arh. Pop"}, {"VALOAREINV", "250000"},
    {"DURATAINV", "12 luni"}, {"ANEXEPROIECT", "Aviz ISU"}, {"ANEXAPROC", "X"}};
// Applies only to codes that list it: the request for a certificate that a permit or demolition
// refers to.
inline const Valori kCerereInvestitie{{"NRCU", "33"}, {"CUEMITENT", "Primaria Gherla"}};
inline const Valori kAutorizatie{{"DATACU", "10.01.2024"}, {"DATAPROIECT", "11.01.2024"}};
// Several keys here (SCOPINV, NRPROIECT, PROIECTANT, VALOAREINV, DURATAINV) also appear in
// kInvestitie, but no entry in the table uses both groups.
inline const Valori kRegularizare{
    {"SITREG", "1"}, {"INCART", "3"}, {"NRAUTV", "4"}, {"DATAAUTV", "01.02.2020"},
    {"EMITAUTV", "Primaria Dej"}, {"SCOPINV", "Anexa gospodareasca"}, {"NRPROIECT", "PAC 7"},
    {"DATAPROIECT", "02.02.2024"}, {"DENPROIECT", "Regularizare anexa"},
    {"PROIECTANT", "Ing. Ilie"}, {"VALOAREINV", "5000"}, {"DURATAINV", "3 luni"},
    {"REG_JURIDIC", "Expertiza A\r\nExpertiza B"}, {"REG_TEHNIC", "Raport favorabil"}};
// Both ARHSEF and DATATRANS appear in other groups too. F_A_06 sets kPrimar after this group, so
// kPrimar's ARHSEF is the one saved.
inline const Valori kCertificat{
    {"NRCERERE", "7"}, {"DATACERERE", "04.03.2024"}, {"DOCURB", "PUG Dej"},
    {"HOTARARE", "HCL 1/2010"}, {"ACTREGE", "RLU art. 3"}, {"ACTREGT", "HCL 2/2012"},
    {"ANEXAGIS", "X"}, {"ANEXAPLAN", "X"}, {"TAXA", "35"}, {"CHITANTA", "CH 1"},
    {"DATACHIT", "05.03.2024"}, {"DATATRANS", "06.03.2024"}, {"ARHSEF", "Arh. Sef"}};
// Each regime text has its own column key; the juridic one holds a line break.
inline const Valori kRegimCertificat{
    {"REG_JURIDIC", "Intravilan\r\nproprietate privata"}, {"REG_ECONOM", "Curti-constructii"},
    {"REG_TEHNIC", "POT 40%, CUT 1,2"}, {"REG_RETELE", "Apa, canalizare, gaz"}};
inline const Valori kCadastral{{"OPERATIUNE", "Dezmembrare (dezlipire)"}, {"DESCR_OP", "In doua loturi"},
                        {"ANEXADOC", "X"}, {"ANEXAPROP", "X"}, {"ANEXAPROC", "X"}};
inline const Valori kConditii{{"REZULTAT", "2"}, {"MOTIVREF", "Lot sub suprafata minima"}};
// The values with bars are kept exactly as written, as the stored form of a set of ticks.
inline const Valori kAmplasare{{"AVIZCAT", "|a|i|"}, {"AVIZANEX", "|0|6|"}, {"AVIZCOND", "|0|1|"},
                        {"AVIZALTE", "Fara reclame"}, {"AVIZVAL", "12 luni"},
                        {"AVIZPER", "01.06 - 01.09"}};
inline const Valori kPrimar{{"AVPRINST", "Consiliul Judetean Cluj"}, {"AVPROBIECT", "PUZ Nord"},
                     {"AVPRMOD", "Cu respectarea PUG"}, {"AVPRANEX", "X"}, {"AVPRREZ", "1"},
                     {"AVPRBAZA", "|0|2|"}, {"ARHSEF", "Arh. Pop"}, {"NRCU", "CU 3"},
                     {"DATACU", "12.12.2023"}};
// The control act's group holds every CTRL column, including a non-ASCII value in CTRLCOM.
inline const Valori kControl{
    {"CTRLAGENT", "Pop Dan"}, {"CTRLROLE", "Inspector"}, {"CTRLLEGIT", "L 5"},
    {"CTRLEMIT", "Primar"}, {"CTRLORA", "10:30"}, {"CTRLFAPTA", "Constructie fara autorizatie"},
    {"CTRL144", "art. 144 lit. b"}, {"CTRL570", "art. 570 lit. a"}, {"CTRLAM144", "1000"},
    {"CTRLAM570", "2000"}, {"CTRLAV144", "X"}, {"CTRLMEAS", "Intrare in legalitate"},
    {"CTRLTERM", "01.07.2024"}, {"CTRLWIT", "Ion Ionescu"}, {"CTRLNOTE", "Fara"},
    {"CTRLOBIEC", "Nu are"}, {"CTRLCOM", "Poștă recomandată"}, {"CTRLREC", "RR 123"},
    {"CTRLPLATA", "500"}, {"CTRLDATPL", "03.05.2024"}, {"CTRLSTAD", "FINALIZAT"},
    {"CTRLORG", "1"}, {"ARHSEF", "Pop Dan"}, {"DATATRANS", "02.05.2024"}};

/// An act a clerk can open again: its code, its dossier's type, the acts before it, and what it
/// holds, by the steps of the field list.
struct ActEditabil {
  // The code the act is saved under; actEditabil matches on it.
  const char* cod;
  // The dossier type given to dosarCuSolicitant, so the act lies in a dossier of its own kind.
  const char* tipDosar;
  // Codes saved in this order through lant before the act itself, each with lant's ordinary field
  // list.
  std::vector<const char*> inainte;
  // Groups applied in this order. A key set by a later group replaces an earlier one, just as
  // schimbari replaces them all.
  std::vector<const Valori*> valori;
};

/// One act of every code the editor opens again (notifications are not), each with every field
/// its code keeps.
inline const std::vector<ActEditabil>& acteEditabile() {
  // Built once on the first call. The pointers refer to the inline globals above, so they stay
  // valid for the whole run.
  static const std::vector<ActEditabil> acte{
      {"F_CU_01", "Informare", {}, {&kMereu}},
      {"F_CU_05", "Informare", {"F_CU_01"}, {&kMereu, &kCertificat, &kRegimCertificat}},
      {"F_CU_02", "Operatiuni cadastrale", {}, {&kMereu, &kCadastral}},
      {"F_CU_06", "Operatiuni cadastrale", {"F_CU_02"},
       {&kMereu, &kCadastral, &kConditii, &kCertificat, &kRegimCertificat}},
      {"F_CU_04", "Construire si desfiintare", {}, {&kMereu, &kInvestitie, &kCerereInvestitie}},
      {"F_CU_07_0", "Construire si desfiintare", {"F_CU_04"},
       {&kMereu, &kInvestitie, &kCertificat, &kRegimCertificat}},
      {"F_A_01", "Construire si desfiintare", {"F_CU_04", "F_CU_07_0"},
       {&kMereu, &kInvestitie, &kCerereInvestitie, &kAutorizatie}},
      {"F_A_04", "Construire si desfiintare", {"F_CU_04", "F_CU_07_0", "F_A_01"},
       {&kMereu, &kInvestitie, &kCerereInvestitie, &kAutorizatie, &kCertificat,
        &kRegimCertificat}},
      {"F_AR_01", "Regularizare", {}, {&kMereu, &kRegularizare}},
      {"F_AR_02", "Regularizare", {"F_AR_01"}, {&kMereu, &kCertificat, &kRegularizare}},
      {"F_05", "Aviz de amplasare", {}, {&kMereu, &kAmplasare}},
      {"F_06", "Aviz de amplasare", {"F_05"},
       {&kMereu, &kAmplasare, &kCertificat, &kRegimCertificat}},
      {"F_A_05", "Avizul primarului", {}, {&kMereu, &kPrimar}},
      {"F_A_06", "Avizul primarului", {"F_A_05"},
       {&kMereu, &kCertificat, &kRegimCertificat, &kPrimar}},
      {"F_03", "Control si contraventii", {}, {&kMereu, &kControl}},
  };
  // Sixteen entries, with no F_NOT code among them.
  return acte;
}

// Looks an entry up by code with a linear search over the table.
inline const ActEditabil& actEditabil(std::string_view cod) {
  for (const ActEditabil& a : acteEditabile()) {
    if (a.cod == cod) return a;
  }
  // Thrown for any code not in the table, for example F_NOT_01 or a misspelt code.
  throw std::out_of_range("no editable act " + std::string(cod));
}

class ActeCompleteTest : public EditorActTest {
 protected:
  /// Saves the act in a dossier of its own after the acts before it, with `schimbari` written
  /// over what it holds (an empty value leaves the column empty); its id.
  double actComplet(const ActEditabil& a, const Valori& schimbari = {},
                    const db::Date& data = {2024, 4, 4}) {
    // Each call makes a new dossier, so acts of different tests never share one.
    double dos = dosarCuSolicitant(a.tipDosar);
    // The earlier acts get lant's numbers (101, 102, ...) and salveaza's default date of 4 March
    // 2024. That is before the default date of this act.
    for (const char* cod : a.inainte) lant(dos, {cod});
    ListaCampuriAct lista;
    for (const Valori* v : a.valori) {
      for (const auto& [cheie, valoare] : *v) lista.Seteaza(cheie, valoare);
    }
    // The act numbers start at 701 and rise by one per call within a test, so they never clash
    // with lant's numbers starting at 101.
    const std::string numar = std::to_string(++numarComplet_);
    // F_CU_07_0 keeps a reference to its own certificate. Its number, date and issuer are filled
    // from the act being saved and the test authority. They are set before schimbari, so a test
    // can still override them.
    if (std::string(a.cod) == "F_CU_07_0") {
      lista.Seteaza("NRCU", numar);
      lista.Seteaza("DATACU", data.toString());
      lista.Seteaza("CUEMITENT", kUnitate);
    }
    // An empty value in schimbari still replaces the earlier one, which leaves that column empty.
    for (const auto& [cheie, valoare] : schimbari) lista.Seteaza(cheie, valoare);
    return salveaza(a.cod, numar, dos, lista, data);
  }

 private:
  // Per fixture instance, so every test starts again from 700.
  int numarComplet_ = 700;
};

}  // namespace zav::registry::test
