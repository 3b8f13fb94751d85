/*
 * Builds and updates the editor's per-control values. The constructor sizes them from the control
 * table and resets each one to its default. The page flags are found by page name, and the save
 * helpers choose between a value's stored text and its current one.
 */
#include "StareEditorAct.h"

#include <charconv>

#include "TextRegistru.h"

namespace zav::registry {

std::string ValoareControl::TextAles() const {
  // An index out of range, -1 included, gives empty text instead of reading past the entries.
  if (index < 0 || index >= static_cast<int>(alegeri.size())) return {};
  return alegeri[static_cast<std::size_t>(index)];
}

std::string ValoareControl::TextDeSalvat() const {
  // Requiring index >= 0 makes no choice give empty text even when a stored text exists, since
  // both indexes at -1 would otherwise match.
  if (index >= 0 && index == indexStocat) return textStocat;
  return TextAles();
}

std::string ValoareControl::TextTaiatDeSalvat() const {
  if (text == textStocat) return textStocat;
  return std::string(Taie(text));
}

StareEditorAct::StareEditorAct()
    : controale(ControaleAct().size()), paginiVizibile(PaginiAct().size(), true) {
  for (std::size_t i = 0; i < controale.size(); ++i) Reseteaza(i, {});
}

bool StareEditorAct::PaginaVizibila(std::string_view pagina) const {
  const auto pagini = PaginiAct();
  for (std::size_t i = 0; i < pagini.size(); ++i) {
    if (pagini[i].nume == pagina) return paginiVizibile[i];
  }
  return false;
}

void StareEditorAct::ArataPagina(std::string_view pagina, bool vizibila) {
  const auto pagini = PaginiAct();
  for (std::size_t i = 0; i < pagini.size(); ++i) {
    if (pagini[i].nume == pagina) paginiVizibile[i] = vizibila;
  }
}

void StareEditorAct::Reseteaza(std::size_t index, db::Date azi) {
  const DescriereControl& d = ControaleAct()[index];
  ValoareControl& v = controale[index];
  v.alegeri.assign(d.alegeri.begin(), d.alegeri.end());
  v.text.clear();
  v.bifat = false;
  v.index = -1;
  v.textStocat.clear();
  v.indexStocat = -1;
  v.bife.assign(d.alegeri.size(), false);
  v.data = azi;
  switch (d.tip) {
    case TipControl::Bifa:
    // Only an implicit value of exactly "X" ticks the control.
    case TipControl::Radio: v.bifat = d.implicit == "X"; break;
    case TipControl::Lista:
    case TipControl::GrupRadio:
      if (!d.implicit.empty()) {
        // A default of "2" chooses entry 2; an unparsable one leaves index at -1, since from_chars
        // writes nothing on failure.
        std::from_chars(d.implicit.data(), d.implicit.data() + d.implicit.size(), v.index);
      }
      break;
    default: v.text = std::string(d.implicit); break;
  }
}

}  // namespace zav::registry
