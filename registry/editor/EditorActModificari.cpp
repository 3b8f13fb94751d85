// Naming the columns of an act that changed on another computer as the editor shows them: by the
// label of the control that shows the column, with the value as that control shows it.

#include <algorithm>
#include <charconv>

#include "EditorAct.h"
#include "EditorActIntern.h"
#include "RegimuriText.h"

namespace zav::registry {

using namespace editor;

namespace {

/// The columns the act store writes itself, which no control of the table feeds.
struct EtichetaStocare {
  std::string_view coloana;
  std::string_view eticheta;
};
constexpr EtichetaStocare kEticheteStocare[] = {{"NRACT", "Numarul actului"},
                                               {"NRKEY", "Numarul actului"},
                                               {"DATAACT", "Data actului"},
                                               {"ANACT", "Anul actului"},
                                               {"DENACT", "Denumirea actului"}};

/// The column a control's value is stored in: a regime text is stored as the id of its text.
std::string coloanaControl(const DescriereControl& d) {
  return d.codare == Codare::CaRegim ? CampIdRegim(d.cheie) : std::string(d.cheie);
}

/// The control that shows the column for an act of the code in a dossier of the type.
const DescriereControl* controlColoana(std::string_view coloana, std::string_view tipAct,
                                       std::string_view tipDos) {
  for (const auto& d : ControaleAct()) {
    if (d.codare == Codare::Nimic || d.eticheta.empty() || !GrupScris(d.grup, tipAct, tipDos)) {
      continue;
    }
    if (EgalFaraCaz(coloanaControl(d), coloana)) return &d;
  }
  return nullptr;
}

std::string eticheta(const DescriereControl* d, std::string_view coloana) {
  for (const auto& e : kEticheteStocare) {
    if (e.coloana == coloana) return std::string(e.eticheta);
  }
  if (d == nullptr) return std::string(coloana);
  // Radio buttons that share a column stand under the section's heading.
  std::string text(d->tip == TipControl::Radio && !d->sectiune.empty() ? d->sectiune : d->eticheta);
  // Several pages have a field of the same label ("Strada"): the page tells which.
  if (!d->pagina.empty()) text += " (pagina " + std::string(Taie(PaginaAct(d->pagina).titlu)) + ")";
  return text;
}

/// The stored value as the control shows it.
std::string textValoare(const DescriereControl* d, const db::Value& valoare) {
  if (d == nullptr || valoare.isNull()) return TextValoareModificata(valoare);
  const std::string text(Taie(valoare.asText()));
  if (d->codare == Codare::CaBifa && d->tip == TipControl::Radio) {
    for (const auto& radio : ControaleAct()) {
      if (radio.tip == TipControl::Radio && radio.cheie == d->cheie && radio.valoareBifat == text) {
        return "\"" + std::string(radio.eticheta) + "\"";
      }
    }
  } else if (d->codare == Codare::CaBifa) {
    return text == d->valoareBifat ? "bifat" : "nebifat";
  } else if (d->codare == Codare::CaIndex || d->codare == Codare::CaIndexOptional) {
    int index = -1;
    auto [capat, eroare] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (eroare == std::errc() && capat == text.data() + text.size() && index >= 0 &&
        index < static_cast<int>(d->alegeri.size())) {
      return "\"" + std::string(d->alegeri[static_cast<std::size_t>(index)]) + "\"";
    }
  }
  return TextValoareModificata(valoare);
}

bool areColoana(const std::vector<ModificareColoana>& modificari, std::string_view coloana) {
  return std::any_of(modificari.begin(), modificari.end(),
                     [coloana](const ModificareColoana& m) { return EgalFaraCaz(m.coloana, coloana); });
}

}  // namespace

std::vector<CampModificat> CampuriActModificate(const std::vector<ModificareColoana>& modificari,
                                                std::string_view tipAct, std::string_view tipDos) {
  std::vector<CampModificat> campuri;
  for (const auto& m : modificari) {
    // The key and the year follow the number and the date: one line says it.
    if ((m.coloana == "NRKEY" && areColoana(modificari, "NRACT")) ||
        (m.coloana == "ANACT" && areColoana(modificari, "DATAACT"))) {
      continue;
    }
    const DescriereControl* d = controlColoana(m.coloana, tipAct, tipDos);
    campuri.push_back({eticheta(d, m.coloana), textValoare(d, m.acum), textValoare(d, m.incarcat)});
  }
  return campuri;
}

}  // namespace zav::registry
