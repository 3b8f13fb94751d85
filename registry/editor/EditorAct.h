#pragma once
// The act editor's rules, without widgets: which pages and controls an act shows, preparing a new
// act of a dossier or loading an act, the handlers of its lists, the checks before saving, the
// act's field list and the save through the act store. The form TAddAct shows the state these
// work on (StareEditorAct) and forwards its events here.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EditorActMemorie.h"
#include "ListaCampuriAct.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "StareEditorAct.h"

namespace zav::registry {

/// The first check that failed: its message and the page and control to point at.
struct ProblemaAct {
  std::string mesaj;
  std::string pagina;
  std::string control;
};

struct RezultatSalvareAct {
  double idAct = 0;
  std::vector<std::string> avertismente;  // work that went through with a note
};

/// The request and response acts the editor starts a dossier type with.
struct PerecheActe {
  std::string_view cerere;
  std::string_view raspuns;
};
PerecheActe PerecheActeDosar(std::string_view tipDos);

/// The title the editor shows for an act code in a dossier of the type.
std::string TitluAct(std::string_view tipAct, std::string_view tipDos);

/// The editor's checks in the order they run: the message, page and control of each.
std::vector<ProblemaAct> VerificariAct();

/// The most characters the control's box takes for the act the editor holds: none (0) for a text
/// whose length the checks before saving limit with a message of their own for this act, so that
/// a long paste is kept whole and the save says what is too long; else LimitaControl.
int LimitaCaseta(const DescriereControl& control, const StareEditorAct& stare);

/// The message the act store gives a number already taken in its year begins with this.
inline constexpr std::string_view kMesajNumarDuplicat = "Exista deja un act cu numarul ";

class EditorAct {
 public:
  explicit EditorAct(ServiciiProgram& servicii);

  StareEditorAct& Stare() { return stare_; }
  const StareEditorAct& Stare() const { return stare_; }
  std::filesystem::path DataDir() const { return servicii_.Foldere().DataDir; }

  // --- pages and controls ---
  /// Keeps the trimmed dossier type and adapts the investment page to it.
  void SeteazaTipDosar(std::string_view tipDos);
  /// Title, pages and control states for the current act code and dossier type; for a new act
  /// also the last fee of its code.
  void ActualizeazaTitlu();
  /// The page after the current one among those shown, wrapping to the first.
  void PaginaUrmatoare();

  // --- handlers (silent while the editor fills itself) ---
  /// An entry of DocUrb was chosen: its decision goes into Hotarare.
  void DocUrbSelect(int index);
  /// One of the two capacity check boxes was checked: the other one is cleared.
  void CalitateSolClick(std::string_view bifa);
  /// The entry of the notification or placement act list changed: it gives the act code.
  void ActNotificareChange();
  void ActAmplasareChange();
  /// The act date changed: a new act gets the number proposed for the date's year, unless the
  /// operator typed a number of his own.
  void DataActChange();
  /// A text chosen among earlier ones for the memo of the regime button `tag` (0 JURIDIC,
  /// 1 ECONOM, 2 TEHNIC, 3 RETELE); the economic and technical ones bring their regulation.
  void AplicaTextRegim(int tag, const std::string& text, const std::string& actReg);
  /// The regime name of a regime button's tag; empty for any other tag.
  static std::string_view RegimButon(int tag);

  // --- preparing ---
  /// A new act of the dossier on the query's current row (a row of Dosare.dbf, which gives its
  /// IDDOS), from the dossier as it is stored now. Throws EroareRegistru when it is gone.
  void PregatesteActNou(const db::Query& dosar);
  /// The act of the query's current row (a row of Acte.dbf, which gives its IDACT and IDDOS),
  /// for editing, as it is stored now. Throws EroareRegistru when it is gone.
  void PregatesteModificare(const db::Query& act);

  // --- checking and saving ---
  /// Trims the act number, then runs the checks in order; the first that fails, or none.
  std::optional<ProblemaAct> Valideaza();
  /// The act's field list, as the act store takes it.
  void CompleteazaValori(ListaCampuriAct& lista) const;
  /// Whether to ask if the act's document is to be deleted: an edited act that has one.
  bool AreDocumentDeIntrebat() const { return stare_.IdAct != 0 && !stare_.CaleDocx.empty(); }
  /// Saves through the act store; on success marks the act saved and keeps its id. The store's
  /// refusals pass on as EroareRegistru; an edited act that changed on another computer since it
  /// was loaded is refused with the fields named by their labels.
  RezultatSalvareAct Salveaza(bool stergeDocx);

 private:
  db::Date azi() const { return servicii_.Acum().data; }
  /// The field list; with `textTastat` the texts stored trimmed are written as typed, as the
  /// checks judge them.
  void scrieValori(ListaCampuriAct& lista, bool textTastat) const;
  /// The act list's chosen entry begins with the act code: it becomes the act's code.
  void ActDinLista(std::string_view lista, std::size_t lungimeCod);

  ServiciiProgram& servicii_;
  StareEditorAct stare_;
  MemorieEditorAct memorie_;  // what the editor read for earlier openings
  ActIncarcat incarcat_;      // the edited act as it was loaded
};

/// The changes of an act's columns as the editor names them: by the label of the control that
/// shows the column for the act's code and dossier type (else by the column), with the values as
/// that control shows them.
std::vector<CampModificat> CampuriActModificate(const std::vector<ModificareColoana>& modificari,
                                                std::string_view tipAct, std::string_view tipDos);

}  // namespace zav::registry
