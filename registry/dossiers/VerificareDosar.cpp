/*
 * Checks a dossier on confirmation and stops at the first failure, returning the column of the
 * control to point at and the message. The applicant's texts are cleaned in place as the checks
 * reach them. Both code checks go through CodSolicitantValid, which turns any exception into a
 * refusal.
 */
#include "VerificareDosar.h"

#include "PrelucrareText.h"
#include "SalvareDosar.h"
#include "TextRegistru.h"
#include "TextStocabil.h"
#include "VerificariCampuri.h"

namespace zav::registry {

namespace {

std::size_t caractere(std::string_view text) {
  std::size_t n = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Ș12" is the bytes C8 98 31
  // 32 and counts 3.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

void curata(std::string& text) { text = CurataText(text); }

}  // namespace

bool CodSolicitantValid(std::string_view cod) noexcept {
  try {
    return VerificaCNP(cod) || VerificaCUI(cod);
  } catch (...) {
    return false;
  }
}

std::optional<ProblemaDosar> VerificaDosar(DateDosar& dosar, bool areActe,
                                           std::string_view tipInitial) {
  // Runs before the empty-type check, so clearing the type of a dossier with acts reports the
  // lock.
  if (areActe && !EgalFaraCaz(dosar.TIPDOS, tipInitial)) {
    return ProblemaDosar{"TIPDOS", kTipDosarBlocat};
  }
  if (Taie(dosar.TIPDOS).empty()) return ProblemaDosar{"TIPDOS", "NU ati ales Tipul dosarului!"};
  curata(dosar.CNPSOL);
  if (caractere(dosar.CNPSOL) < 5 || !CodSolicitantValid(dosar.CNPSOL)) {
    return ProblemaDosar{"CNPSOL", "CNP / CUI lipsa sau incorect!"};
  }
  curata(dosar.NUMESOL);
  if (dosar.NUMESOL.empty()) return ProblemaDosar{"NUMESOL", "Lipseste Numele solicitantului!"};
  // CodSol and JudSol stay uncleaned; NUMESOL and CNPSOL were cleaned above.
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    if (camp.coloana == "NUMESOL" || camp.coloana == "CNPSOL" || camp.coloana == "CodSol" ||
        camp.coloana == "JudSol") {
      continue;
    }
    curata(dosar.*camp.camp);
  }
  if (!dosar.CUISol.empty() && !CodSolicitantValid(dosar.CUISol)) {
    return ProblemaDosar{"CUISol", "CNP / CUI incorect!"};
  }
  if (!dosar.EmailSol.empty() && !VerificaEmail(dosar.EmailSol)) {
    return ProblemaDosar{"EmailSol", "E-mail incorect!"};
  }
  // Last, a text the tables cannot hold, at its field and named by its label.
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    std::string mesaj = MesajTextNestocabil(camp.eticheta, dosar.*camp.camp);
    if (!mesaj.empty()) return ProblemaDosar{camp.coloana, std::move(mesaj)};
  }
  return std::nullopt;
}

}  // namespace zav::registry
