#pragma once
// The blank legal forms and the editable document models of the main window's menus: their
// codes, titles and the groups they are shown in.

#include <QString>
#include <vector>

namespace zav::shell {

/// A menu group: its caption, the codes listed directly in it, and its subgroups.
struct GrupFormulare {
  QString titlu;
  std::vector<QString> coduri;
  std::vector<GrupFormulare> subgrupe;
};

/// The title of a form code ("F_CU_01" gives "Cerere certificat de urbanism de informare").
QString TitluFormular(const QString& cod);
/// "F_CU_01 - Cerere certificat de urbanism de informare".
QString EtichetaFormular(const QString& cod);

/// The groups of the editable document models (30 codes).
const std::vector<GrupFormulare>& GrupeModele();
/// The groups of the blank forms (36 codes).
const std::vector<GrupFormulare>& GrupeFormulare();

}  // namespace zav::shell
