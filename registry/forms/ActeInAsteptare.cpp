/*
 * Answers the act editor and printing calls with an information box saying they come later.
 */
#include "ActeInAsteptare.h"

#include "IMesaje.h"

namespace zav::registry {

bool ActeInAsteptare::Executa(const QString& titlu) {
  // The box carries the caller's title, so it names the window that asked.
  mesaje_.Mesaj(titlu,
                QStringLiteral("Editorul de acte va fi disponibil intr-o versiune urmatoare a "
                               "programului.\r\nDeocamdata actele nu pot fi adaugate sau modificate."),
                ButonOK, TipInformatie);
  return false;
}

void ActeInAsteptare::ListeazaAct(ServiciiProgram&, const std::filesystem::path&, db::Query&) {
  mesaje_.Mesaj(QStringLiteral("Listare act"),
                QStringLiteral("Listarea actelor va fi disponibila intr-o versiune urmatoare a "
                               "programului."),
                ButonOK, TipInformatie);
}

}  // namespace zav::registry
