// The keywords of a control report: the offender by kind, the fine and its amount in words, the
// articles and the communication mode as check marks.

#include <array>
#include <optional>
#include <utility>

#include "ComunicareControl.h"
#include "CuvinteCheieIntern.h"
#include "EroareRegistru.h"
#include "SumaBani.h"
#include "SumaInLitere.h"
#include "TextRegistru.h"
#include "VerificariCampuri.h"

namespace zav::registry::cuvinte {

namespace {

/// A fine as typed, by the program's rule for sums of money.
Bani citesteAmenda(std::string_view text) {
  // CitesteSuma gives no value for text that is not a sum; the message then quotes the typed fine
  // without its end blanks.
  if (const std::optional<Bani> suma = CitesteSuma(text)) return *suma;
  throw EroareRegistru("Amenda \"" + std::string(Taie(text)) +
                       "\" nu este o suma. Scrieti suma in cifre, cu cel mult doua zecimale.");
}

// The total is the only filled fine as typed, TextSuma of the sum when both are filled, or empty
// when neither is. For example, CTRLAM144 "100" alone gives "100", while "100" and "50" give
// TextSuma of 150.
void amenda(const RandAct& act, ListaCuvinteCheie& v) {
  const std::string art144 = act.Taiat("CTRLAM144");
  const std::string art570 = act.Taiat("CTRLAM570");
  std::string total = art144.empty() ? art570 : art570.empty() ? art144 : std::string();
  if (!art144.empty() && !art570.empty()) {
    total = TextSuma(citesteAmenda(art144) + citesteAmenda(art570));
  }
  // An empty total removes the key's first line or adds none, so CTRL_AMENDA_TOTALA can be absent.
  v.Seteaza("CTRL_AMENDA_TOTALA", CuVirgulaZecimala(total));
  // The empty line makes CTRL_AMENDA_LITERE present even without a total; the Seteaza below then
  // changes the key's first line.
  v.Adauga("CTRL_AMENDA_LITERE", {});
  // The words name the lei of the amount the total prints, written with "." before its
  // decimals so that they are not spelled ("50,5" is "cincizeci").
  if (!total.empty()) {
    // A single fine reaches this parse unchecked, so this is where a lone fine that is no amount
    // throws.
    v.Seteaza("CTRL_AMENDA_LITERE", SumaInLitere(TextSuma(citesteAmenda(total)), 1));
  }
}

// The offender counts as a legal entity only when CTRLORG is "1" and CUISOL passes VerificaCUI. A
// report marked as an organisation with a failing CUI therefore fills the PF_ keys while
// CTRL_CHECK_PJ is still ticked.
void contravenient(const RandAct& act, ListaCuvinteCheie& v) {
  const bool juridica =
      act.Text("CTRLORG") == "1" && VerificaCUI(act.Taiat("CUISOL"));
  // SeteazaValoare keeps every key present, with an empty value for the kind the offender is not,
  // so each PF_ and PJ_ key below is always in the list.
  auto seteaza = [&](std::string_view cheie, std::string_view coloana, bool dinTip) {
    v.SeteazaValoare(cheie, dinTip ? act.Text(coloana) : std::string());
  };
  seteaza("PF_NUMESOL", "NUMESOL", !juridica);
  seteaza("PJ_NUMESOL", "NUMESOL", juridica);
  for (std::string_view coloana : {"CUISOL", "REPREZSOL", "STRSOL", "NRSOL", "SCSOL", "ETSOL",
                                   "APSOL", "JUDSOL", "LOCSOL"}) {
    seteaza("PJ_" + std::string(coloana), coloana, juridica);
  }
  for (std::string_view coloana : {"LOCSOL", "CNPSOL", "CISERIASOL", "CINRSOL", "CIPOLSOL",
                                   "CIDATASOL", "STRSOL", "NRSOL", "SCSOL", "ETSOL", "APSOL",
                                   "JUDSOL"}) {
    seteaza("PF_" + std::string(coloana), coloana, !juridica);
  }
}

}  // namespace

void CuvinteControl(const RandAct& act, const DateAutoritate& autoritate, ListaCuvinteCheie& v) {
  const bool organizatie = act.Text("CTRLORG") == "1";
  v.Seteaza("CTRL_CONTRAVENIENT_TIP", organizatie ? "persoana juridica" : "persoana fizica");
  static constexpr std::pair<std::string_view, std::string_view> kDinColoane[] = {
      {"CTRL_NR_ACT", "NRACT"},           {"CTRL_DATA_ACT", "DATAACT"},
      {"CTRL_DATA_COMUNICARE", "DATATRANS"}, {"CTRL_JUDET", "JUDIMOB"},
      {"CTRL_LOCALITATE", "LOCIMOB"},     {"CTRL_ART144", "CTRL144"},
      {"CTRL_ART570", "CTRL570"},         {"CTRL_AMENDA_ACHITATA", "CTRLPLATA"},
      {"CTRL_DATA_ACHITARE", "CTRLDATPL"}, {"CTRL_MASURI", "CTRLMEAS"},
      {"CTRL_TERMEN_MASURI", "CTRLTERM"}, {"CTRL_DOVADA_COMUNICARE", "CTRLREC"},
      {"CTRL_AGENT", "CTRLAGENT"},        {"CTRL_FUNCTIE", "CTRLROLE"},
      {"CTRL_LEGITIMATIE", "CTRLLEGIT"},  {"CTRL_EMITENT_LEGITIMATIE", "CTRLEMIT"},
      {"CTRL_ORA", "CTRLORA"},            {"CTRL_FAPTA", "CTRLFAPTA"},
      {"CTRL_MARTOR", "CTRLWIT"},         {"CTRL_OBIECTIUNI", "CTRLOBIEC"},
      {"CTRL_MENTIUNI", "CTRLNOTE"},      {"CTRL_AVERTISMENT", "CTRLAV144"}};
  for (const auto& [cheie, coloana] : kDinColoane) v.Seteaza(cheie, act.Tiparit(coloana));
  const std::string mod = act.ComunicareControl();
  v.Seteaza("CTRL_COMUNICARE", mod);
  v.Seteaza("CTRL_UNITATE", std::string(Taie(autoritate.Unitate)));
  v.Seteaza("CTRL_ADRESA_IMOBIL", AdresaImobil(act));
  amenda(act, v);
  // The article and fine checks are ticked by any non-blank text, while the warning check needs
  // the column to be exactly "X".
  v.SeteazaBifa("CTRL_CHECK_ART144", !act.Taiat("CTRL144").empty());
  v.SeteazaBifa("CTRL_CHECK_ART570", !act.Taiat("CTRL570").empty());
  v.SeteazaBifa("CTRL_CHECK_AVERTISMENT", act.Bifat("CTRLAV144"));
  v.SeteazaBifa("CTRL_CHECK_AMENDA144", !act.Taiat("CTRLAM144").empty());
  v.SeteazaBifa("CTRL_CHECK_AMENDA570", !act.Taiat("CTRLAM570").empty());
  v.SeteazaBifa("CTRL_CHECK_PF", !organizatie);
  v.SeteazaBifa("CTRL_CHECK_PJ", organizatie);
  static constexpr std::array<std::string_view, 3> kBifeComunicare{
      "CTRL_CHECK_COM_PERSONAL", "CTRL_CHECK_COM_AFISARE", "CTRL_CHECK_COM_POSTA"};
  for (std::size_t i = 0; i < kBifeComunicare.size(); ++i) {
    // Each mode check is ticked only when the mode text equals the entry of
    // ModuriComunicareControl at the same index, so that array and these keys must list the modes
    // in the same order.
    v.SeteazaBifa(kBifeComunicare[i], mod == ModuriComunicareControl[i]);
  }
  contravenient(act, v);
}

}  // namespace zav::registry::cuvinte
