/*
 * Holds the fixed tables of act codes and dossier types and answers lookups on them. For each code
 * it gives the title and the stage it leads to. For each dossier type it gives the codes accepted
 * and the rejection message. Codes are matched exactly and dossier type names without letter case.
 * Unknown codes fall back to the current stage or an empty title, and unknown types fall back to
 * kTipNecunoscut.
 */
#include "ReguliActe.h"

#include <array>

#include "EroareRegistru.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

// Each entry gives the code, its title, and the stage a dossier takes after such an act (read by
// EtapaDupaAct). The four building and demolition codes have empty titles because DenumireAct
// finds them in kDenumiriConstructii first.
constexpr std::array<CodAct, 22> kCoduri{{
    {"F_CU_01", "Cerere certificat de urbanism de informare", "Cerere inregistrata"},
    {"F_CU_05", "Certificat de urbanism de informare", "Certificat emis"},
    {"F_CU_02", "Cerere certificat de urbanism pentru operatiuni cadastrale", "Cerere inregistrata"},
    {"F_CU_06", "Certificat de urbanism pentru operatiuni cadastrale", "Certificat emis"},
    {"F_CU_04", "", "Cerere inregistrata"},
    {"F_CU_07_0", "", "Certificat emis"},
    {"F_A_01", "", "Cerere autorizatie inregistrata"},
    {"F_A_04", "", "Autorizatie emisa"},
    {"F_AR_01", "Cerere autorizatie de regularizare", "Cerere regularizare inregistrata"},
    {"F_AR_02", "Autorizatie de regularizare", "Autorizatie regularizare emisa"},
    {"F_NOT_01", "Notificare executare lucrari", "Notificare inregistrata"},
    {"F_NOT_02", "Confirmare inregistrare notificare", "Notificare confirmata"},
    {"F_NOT_03", "Solicitare clarificari si completari notificare", "In clarificare"},
    {"F_NOT_04", "Informare privind necesitatea autorizatiei", "Necesita autorizatie"},
    {"F_NOT_05", "Informare privind respingerea notificarii", "Notificare respinsa"},
    {"F_NOT_06", "Extras stadiu si termene notificare", "Stadiu notificare actualizat"},
    {"F_NOT_07", "Instiintare finalizare lucrari notificate si receptie",
     "Lucrari finalizate - receptie notificata"},
    {"F_05", "Cerere aviz de amplasare", "Cerere aviz inregistrata"},
    {"F_06", "Aviz de amplasare", "Aviz emis"},
    {"F_A_05", "Cerere pentru emiterea avizului primarului", "Cerere aviz inregistrata"},
    {"F_A_06", "Avizul primarului", "Aviz emis"},
    {"F_03", "Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala",
     "Proces-verbal intocmit"},
}};

/// Titles of the building and demolition codes: for "Desfiintare", for "Construire si
/// desfiintare", and for any other type.
struct DenumireDupaTip {
  std::string_view cod;
  std::string_view desfiintare;
  std::string_view construireSiDesfiintare;
  std::string_view altul;
};

constexpr std::array<DenumireDupaTip, 4> kDenumiriConstructii{{
    {"F_CU_04", "Cerere certificat de urbanism pentru desfiintare",
     "Cerere certificat de urbanism pentru construire si desfiintare",
     "Cerere certificat de urbanism pentru construire/desfiintare"},
    {"F_CU_07_0", "Certificat de urbanism pentru desfiintare",
     "Certificat de urbanism pentru construire si desfiintare",
     "Certificat de urbanism pentru construire/desfiintare"},
    {"F_A_01", "Cerere autorizatie de desfiintare",
     "Cerere autorizatie de construire si desfiintare",
     "Cerere autorizatie de construire/desfiintare"},
    {"F_A_04", "Autorizatie de desfiintare", "Autorizatie de construire si desfiintare",
     "Autorizatie de construire/desfiintare"},
}};

constexpr std::array<std::string_view, 2> kInformare{"F_CU_01", "F_CU_05"};
constexpr std::array<std::string_view, 2> kCadastrale{"F_CU_02", "F_CU_06"};
constexpr std::array<std::string_view, 2> kAmplasare{"F_05", "F_06"};
constexpr std::array<std::string_view, 2> kAvizPrimar{"F_A_05", "F_A_06"};
constexpr std::array<std::string_view, 1> kControl{"F_03"};
constexpr std::array<std::string_view, 7> kNotificare{"F_NOT_01", "F_NOT_02", "F_NOT_03",
                                                      "F_NOT_04", "F_NOT_05", "F_NOT_06",
                                                      "F_NOT_07"};
constexpr std::array<std::string_view, 2> kRegularizare{"F_AR_01", "F_AR_02"};
constexpr std::array<std::string_view, 4> kConstructii{"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"};

constexpr std::string_view kMesajConstructii =
    "Tipul actului nu corespunde dosarului de construire/desfiintare.";

// Each type lists the only codes VerificaTipAct accepts and the message thrown for any other code.
// The three building and demolition types share one list and one message. The two single codes
// after the list are not read in this file.
const std::array<TipDosar, 10> kTipuri{{
    {"Informare", kInformare, "F_CU_01", "F_CU_05",
     "Tipul actului nu corespunde dosarului Informare."},
    {"Operatiuni cadastrale", kCadastrale, "F_CU_02", "F_CU_06",
     "Tipul actului nu corespunde dosarului de operatiuni cadastrale."},
    {"Aviz de amplasare", kAmplasare, "F_05", "F_06",
     "Tipul actului nu corespunde dosarului Aviz de amplasare."},
    {"Avizul primarului", kAvizPrimar, "F_A_05", "F_A_06",
     "Tipul actului nu corespunde dosarului Avizul primarului."},
    {"Control si contraventii", kControl, "F_03", "",
     "Dosarul Control si contraventii utilizeaza formularul F_03 al autoritatii locale."},
    {"Lucrari prin notificare", kNotificare, "F_NOT_01", "F_NOT_02",
     "Tipul actului nu corespunde dosarului de lucrari prin notificare."},
    {"Regularizare", kRegularizare, "F_AR_01", "F_AR_02",
     "Dosarul Regularizare accepta numai F_AR_01 si F_AR_02."},
    {"Construire", kConstructii, "F_CU_04", "F_CU_07_0", kMesajConstructii},
    {"Desfiintare", kConstructii, "F_CU_04", "F_CU_07_0", kMesajConstructii},
    {"Construire si desfiintare", kConstructii, "F_CU_04", "F_CU_07_0", kMesajConstructii},
}};

// Returned for a name that matches no type. Its code list is empty, so VerificaTipAct rejects
// every act of such a dossier with this message.
const TipDosar kTipNecunoscut{"", {}, "F_CU_04", "F_CU_07_0",
                              "Tipul actului nu este disponibil pentru acest tip de dosar."};

// Uses an exact, case-sensitive match; a code not in kCoduri gives nullptr.
const CodAct* cautaCod(std::string_view cod) {
  for (const auto& c : kCoduri) {
    if (c.cod == cod) return &c;
  }
  return nullptr;
}

}  // namespace

std::span<const CodAct> CoduriActe() { return kCoduri; }
std::span<const TipDosar> TipuriDosar() { return kTipuri; }

// The name is compared without letter case but is not trimmed here, so a name with a trailing
// blank matches no type.
const TipDosar& TipDosarDupaNume(std::string_view tipDos) {
  for (const auto& tip : kTipuri) {
    if (EgalFaraCaz(tip.nume, tipDos)) return tip;
  }
  return kTipNecunoscut;
}

bool EsteCodAct(std::string_view cod) { return cautaCod(cod) != nullptr; }

// An unknown code leaves the dossier at its current stage.
std::string EtapaDupaAct(std::string_view cod, std::string_view etapaCurenta) {
  const CodAct* c = cautaCod(cod);
  return std::string(c ? c->etapaDupa : etapaCurenta);
}

// For the building and demolition codes, the dossier type picks the title. For example, F_A_04 in
// a "Construire" dossier gives "Autorizatie de construire/desfiintare", and in "Desfiintare" gives
// "Autorizatie de desfiintare". Other codes take their kCoduri title, and an unknown code gives an
// empty string.
std::string DenumireAct(std::string_view cod, std::string_view tipDos) {
  for (const auto& d : kDenumiriConstructii) {
    if (d.cod != cod) continue;
    if (EgalFaraCaz(tipDos, "Desfiintare")) return std::string(d.desfiintare);
    if (EgalFaraCaz(tipDos, "Construire si desfiintare")) {
      return std::string(d.construireSiDesfiintare);
    }
    return std::string(d.altul);
  }
  const CodAct* c = cautaCod(cod);
  return c ? std::string(c->denumire) : std::string();
}

// The throw carries the type's own message. For example, F_NOT_01 in an "Informare" dossier gives
// "Tipul actului nu corespunde dosarului Informare."
void VerificaTipAct(std::string_view tipDos, std::string_view cod) {
  const TipDosar& tip = TipDosarDupaNume(tipDos);
  for (auto acceptat : tip.coduri) {
    if (acceptat == cod) return;
  }
  throw EroareRegistru(std::string(tip.mesajCodStrain));
}

}  // namespace zav::registry
