#pragma once
// What the act editor shows, held without any widget: one value per control of the control table
// (ControaleAct), which pages are shown and which is current, the title, and the editor's own
// state (the act being edited, its dossier, the number proposed). The form copies these values
// into its widgets and back; the editor's rules work on them alone.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ControaleAct.h"
#include "Value.h"

namespace zav::registry {

struct ValoareControl {
  std::string text;                  // edits, combo boxes, memos (lines end in CR LF)
  bool bifat = false;                // check box, radio button; an optional date that is set
  int index = -1;                    // chosen entry of a list or radio group; -1 for none
  std::vector<bool> bife;            // check list, one per entry
  db::Date data;                     // dates
  std::vector<std::string> alegeri;  // entries of lists and combo boxes
  bool activ = true;
  bool vizibil = true;
  bool doarCitire = false;  // an edit that shows its text but cannot be changed
  bool nesalvat = false;    // its value is not saved for the current act: shown disabled
  // A text's or a list's value as the act had it stored, and the entry that shows a list's: while
  // the text stays as it was, or that entry stays chosen, the act keeps the stored text byte for
  // byte (blanks around it, a decimal comma, another letter case, other diacritics).
  std::string textStocat;
  int indexStocat = -1;

  /// The chosen entry's text; empty for none.
  std::string TextAles() const;
  /// What the act keeps of a list: the stored text while its entry stays chosen, else the chosen
  /// entry's text.
  std::string TextDeSalvat() const;
  /// What the act keeps of a text that is stored trimmed: the stored text while the text is
  /// unchanged, else the text without surrounding blanks.
  std::string TextTaiatDeSalvat() const;
};

struct StareEditorAct {
  StareEditorAct();

  ValoareControl& operator[](std::string_view nume) { return controale[IndexControlAct(nume)]; }
  const ValoareControl& operator[](std::string_view nume) const {
    return controale[IndexControlAct(nume)];
  }

  bool PaginaVizibila(std::string_view pagina) const;
  void ArataPagina(std::string_view pagina, bool vizibila);

  /// Puts a control back to its default from the table (its entries included).
  void Reseteaza(std::size_t index, db::Date azi);

  std::vector<ValoareControl> controale;  // parallel to ControaleAct()
  std::vector<bool> paginiVizibile;       // parallel to PaginiAct()
  std::string paginaActiva = "Solicitant";
  std::string NumeAct;            // the title of the act code
  std::string titluInvestitie;    // the investment page's caption, by dossier type

  std::string TipAct;
  std::string TipDos;
  double IdDos = 0;
  double IdAct = 0;  // 0 for a new act
  std::string CaleDocx;
  std::string NrPropus;
  bool Incarcare = false;
  bool Salvat = false;
  double IdActSalvat = 0;
  std::vector<std::string> ListaHotarari;  // parallel to the entries of DocUrb
};

}  // namespace zav::registry
