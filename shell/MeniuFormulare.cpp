/*
 * Holds the catalogue of form codes behind the main window's menus. It has one lookup table from
 * code to title and two group trees built from those codes: one for editable document models and
 * one for blank forms. Both trees begin with the same requests group, built by a single function,
 * and both use the same notifications list. The table and the trees are built on first use and
 * kept for the program's lifetime, so the references they return stay valid.
 */
#include "MeniuFormulare.h"

#include <map>

namespace zav::shell {

namespace {

// As a function-local static, the table is built on its first call, whichever caller comes first.
const std::map<QString, QString>& titluri() {
  // Each code appears once; with a duplicate key, this initialiser list would keep only the first
  // title.
  static const std::map<QString, QString> t = {
      {"F_CU_01", "Cerere certificat de urbanism de informare"},
      {"F_CU_02", "Cerere certificat de urbanism pentru operatiuni cadastrale"},
      {"F_CU_04", "Cerere certificat de urbanism pentru construire/desfiintare"},
      {"F_CU_03", "Cerere prelungire certificat de urbanism"},
      {"F_A_01", "Cerere autorizatie de construire/desfiintare"},
      {"F_A_02", "Cerere prelungire autorizatie / durata de executie"},
      {"F_AM_01", "Cerere autorizatie de modificare"},
      {"F_AR_01", "Cerere autorizatie de regularizare"},
      {"F_A_05", "Cerere pentru emiterea avizului primarului"},
      {"F_05", "Cerere aviz de amplasare"},
      {"F_CU_05", "Certificat de urbanism de informare"},
      {"F_CU_06", "Certificat de urbanism pentru operatiuni cadastrale"},
      {"F_CU_07_0", "Certificat de urbanism pentru construire/desfiintare"},
      {"F_CU_07_1", "Anexa de completare a certificatului de urbanism"},
      {"F_A_04", "Autorizatie de construire/desfiintare"},
      {"F_AM_02", "Autorizatie de modificare"},
      {"F_AR_02", "Autorizatie de regularizare"},
      {"F_A_06", "Avizul primarului"},
      {"F_06", "Aviz de amplasare"},
      {"F_A_03", "Declaratie pe propria raspundere pentru aprobarea tacita"},
      {"F_A_08", "Instiintare incepere lucrari - autoritatea locala"},
      {"F_A_09", "Instiintare incepere lucrari - ISC"},
      {"F_A_10", "Instiintare incheiere lucrari - autoritatea locala"},
      {"F_A_11", "Instiintare incheiere lucrari - ISC"},
      {"F_NOT_01", "Notificare executare lucrari"},
      {"F_NOT_02", "Confirmare inregistrare notificare"},
      {"F_NOT_03", "Solicitare clarificari si completari notificare"},
      {"F_NOT_04", "Informare privind necesitatea autorizatiei"},
      {"F_NOT_05", "Informare privind respingerea notificarii"},
      {"F_NOT_06", "Extras stadiu si termene notificare"},
      {"F_NOT_07", "Instiintare finalizare lucrari notificate si receptie"},
      {"F_03", "Proces-verbal de constatare si sanctionare a contraventiilor - autoritatea locala"},
      {"F_04", "Proces-verbal contraventii - ISC"},
      {"F_01", "Cartus pentru planse"},
      {"F_02", "Panou de identificare a investitiei / lucrarilor"},
      {"F_A_07", "Modele stampile - vizat spre neschimbare / anexa CU"},
  };
  return t;
}

// Both trees list the seven notification forms in this order.
const std::vector<QString> kNotificari = {"F_NOT_01", "F_NOT_02", "F_NOT_03", "F_NOT_04",
                                          "F_NOT_05", "F_NOT_06", "F_NOT_07"};

// The requests group holds no codes of its own, only three subgroups with 10 codes in all; it
// heads both trees.
GrupFormulare cereri() {
  return {"Cereri",
          {},
          {{"Certificate de urbanism", {"F_CU_01", "F_CU_02", "F_CU_04", "F_CU_03"}, {}},
           {"Autorizatii", {"F_A_01", "F_A_02", "F_AM_01", "F_AR_01"}, {}},
           {"Avize", {"F_A_05", "F_05"}, {}}}};
}

}  // namespace

// An unknown code gives an empty title rather than failing.
QString TitluFormular(const QString& cod) {
  auto it = titluri().find(cod);
  return it == titluri().end() ? QString() : it->second;
}

// e.g. an unknown code X gives "X - " with nothing after the dash.
QString EtichetaFormular(const QString& cod) { return cod + " - " + TitluFormular(cod); }

// Compared with the blank forms, this tree leaves out F_A_09, F_A_11, F_04 and the whole technical
// models group, which leaves 30 codes.
const std::vector<GrupFormulare>& GrupeModele() {
  static const std::vector<GrupFormulare> grupe = {
      cereri(),
      {"Certificate de urbanism", {"F_CU_05", "F_CU_06", "F_CU_07_0", "F_CU_07_1"}, {}},
      {"Autorizatii", {"F_A_04", "F_AM_02", "F_AR_02"}, {}},
      {"Avize", {"F_A_06", "F_06"}, {}},
      {"Declaratii si instiintari", {"F_A_03", "F_A_08", "F_A_10"}, {}},
      {"Notificarea lucrarilor", kNotificari, {}},
      {"Control si contraventii", {"F_03"}, {}},
  };
  return grupe;
}

// Every code of the title table appears here exactly once: 10 request codes, then 4, 3, 2, 5, 7, 2
// and 3 in the following groups, 36 in all.
const std::vector<GrupFormulare>& GrupeFormulare() {
  static const std::vector<GrupFormulare> grupe = {
      cereri(),
      {"Certificate de urbanism", {"F_CU_05", "F_CU_06", "F_CU_07_0", "F_CU_07_1"}, {}},
      {"Autorizatii", {"F_A_04", "F_AM_02", "F_AR_02"}, {}},
      {"Avize", {"F_A_06", "F_06"}, {}},
      {"Declaratii si instiintari", {"F_A_03", "F_A_08", "F_A_09", "F_A_10", "F_A_11"}, {}},
      {"Notificarea lucrarilor", kNotificari, {}},
      {"Control si contraventii", {"F_03", "F_04"}, {}},
      {"Modele tehnice si stampile", {"F_01", "F_02", "F_A_07"}, {}},
  };
  return grupe;
}

}  // namespace zav::shell
