#pragma once
// The act editor's pages and controls as one table: page, name, kind, label, limits, choices,
// default, the act column the control feeds and how its value is written, and the step of the
// field list that writes it. The table drives creating the widgets and their tab order, resetting
// them, loading an act into them and building the act's field list; the cases that follow no
// column of the table are written by hand beside it (EditorAct).

#include <span>
#include <string_view>

namespace zav::registry {

enum class TipControl : unsigned char {
  Edit,           // one line of text
  Numeric,        // a number: `limita` integer digits, `zecimale` decimals
  Cod,            // a code of at most `limita` digits, each kept as typed (a postal code)
  Combo,          // text, with earlier values to choose from
  Lista,          // a drop-down list that accepts only its entries
  Memo,           // several lines
  Bifa,           // a check box
  Radio,          // a radio button; the radio buttons of a page section exclude each other
  GrupRadio,      // a framed group of radio items
  ListaBife,      // a check box per entry, in `zecimale` columns
  DataOptionala,  // a date that may stay blank
  DataFixa,       // a date always set
  Lupa,           // a small button beside a memo that offers earlier texts
};

/// How a control's value is written under its key (and read back when an act is loaded).
enum class Codare : unsigned char {
  Nimic,            // feeds no key, or is written by hand
  CaText,           // the text as typed; memo lines end in CR LF
  CaTextTaiat,      // the text without surrounding blanks
  CaBifa,           // `valoareBifat` when checked; unchecked: the key absent (radio: untouched)
  CaData,           // "dd.MM.yyyy"; an optional date only when set
  CaIndex,          // the chosen entry's number from 0, "-1" for none
  CaIndexOptional,  // the same, the key absent for none
  CaTextAles,       // the chosen entry's text, the key absent for none
  CaListaIndexuri,  // "|0|2|": the numbers of the checked entries
  CaListaLitere,    // "|a|c|"
  CaListaCoduri,    // "|A.1|B.2|": each entry's text up to its first blank
  CaRegim,          // a regime text, under "REG_" + the regime name in `cheie`
};

/// The step of the field list that writes a control's key: by act code or by dossier type.
enum class Grup : unsigned char {
  FaraCheie,           // never written from the table
  Mereu,               // every act
  Investitie,          // F_CU_04, F_CU_07_0, F_A_01, F_A_04
  CerereInvestitie,    // F_CU_04, F_A_01, F_A_04 (a certificate writes its own number)
  Autorizatie,         // F_A_01, F_A_04
  Regularizare,        // F_AR_01, F_AR_02
  Certificat,          // F_CU_05, F_CU_06, F_CU_07_0, F_A_04, F_AR_02, F_06, F_A_06
  RegimCertificat,     // the same codes but F_AR_02
  Cadastral,           // F_CU_02, F_CU_06
  ConditiiCadastrale,  // F_CU_06
  Amplasare,           // dossier type "Aviz de amplasare"
  AvizPrimar,          // "Avizul primarului"
  Notificare,          // "Lucrari prin notificare"
  StadiuNotificare,    // F_NOT_06 (written by hand)
  Control,             // "Control si contraventii"
};

struct DescrierePagina {
  std::string_view nume;
  std::string_view titlu;   // the tab's caption
  std::string_view chenar;  // the title of the frame around the page's controls; empty for none
  bool derulare = false;    // the controls scroll inside the page
};

struct DescriereControl {
  std::string_view pagina;  // empty for the header above the pages
  std::string_view nume;
  TipControl tip;
  std::string_view eticheta;  // label; the text of a check box or radio button; a button's hint
  int limita = 0;             // most characters (0: none); integer digits of a numeric edit
  std::span<const std::string_view> alegeri = {};
  std::string_view implicit = {};  // text; "X" checked; the chosen entry's number
  std::string_view cheie = {};     // the act column; the regime name of a regime text
  Codare codare = Codare::Nimic;
  Grup grup = Grup::FaraCheie;
  std::string_view sectiune = {};  // a heading shown before the control
  int zecimale = 0;                // decimals of a numeric edit; columns of a check list
  std::string_view valoareBifat = "X";
  std::string_view alaturi = {};   // the control it stands beside (a button beside its memo)
};

/// The pages in their order: the four fixed pages, then the procedure pages.
std::span<const DescrierePagina> PaginiAct();
const DescrierePagina& PaginaAct(std::string_view nume);

/// The controls, header first, then page by page in tab order.
std::span<const DescriereControl> ControaleAct();
/// The control of that name; throws std::out_of_range for an unknown name.
const DescriereControl& ControlAct(std::string_view nume);
/// Its position in ControaleAct().
std::size_t IndexControlAct(std::string_view nume);

/// The most characters the text of an edit, combo box, numeric edit or memo may hold: the least of
/// the control's own limit and the widths of the act columns its text goes to for any act, those
/// the field list writes by hand included; 0 for no limit (a regime text). What its box takes for
/// the act being edited is LimitaCaseta (EditorAct.h).
int LimitaControl(const DescriereControl& control);

/// Whether the field list of an act of the code, in a dossier of the type, holds the keys of
/// the step.
bool GrupScris(Grup grup, std::string_view tipAct, std::string_view tipDos);

/// The categories of works of the investment page: construction, or demolition.
std::span<const std::string_view> AlegeriLucrariConstructie();
std::span<const std::string_view> AlegeriLucrariDesfiintare();

}  // namespace zav::registry
