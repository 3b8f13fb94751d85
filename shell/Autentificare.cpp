/*
 * Handles the click on the administration button. It compares the scrambled form of the typed
 * password with the INIT/WIN setting. Depending on the result, it either switches the main window
 * into administrator mode through the intra callback or opens the administration form through the
 * deschide callback. The AdminMode flag in the shared folders object and verificata_ together
 * decide which of the two happens. Once the password has been verified in administrator mode,
 * later clicks open the form without asking again.
 */
#include "Autentificare.h"

#include "CodeazaStr.h"
#include "Cp1250.h"
#include "TextRegistru.h"
#include "TextStocabil.h"

namespace zav::shell {

using namespace registry;

std::string ParolaCodata(const QString& parola) {
  return cp1250::toUtf8(CodeazaStr(cp1250::fromUtf8(parola.toStdString())));
}

Autentificare::Autentificare(ServiciiProgram& servicii, IMesaje& mesaje, CererParola cererParola,
                             IntraAdministrare intra, DeschideAdministrarea deschide)
    : servicii_(servicii),
      mesaje_(mesaje),
      cererParola_(std::move(cererParola)),
      intra_(std::move(intra)),
      deschide_(std::move(deschide)) {}

// Sets AdminMode before calling the callback, and only when it was off, so repeated calls switch
// the window only once.
void Autentificare::intra() {
  if (!servicii_.Foldere().AdminMode) {
    servicii_.Foldere().AdminMode = true;
    intra_();
  }
}

void Autentificare::Click() {
  const bool dejaInAdministrare = servicii_.Foldere().AdminMode;
  // A verified session that is already in administrator mode skips the prompt entirely.
  if (dejaInAdministrare && verificata_) {
    deschide_();
    return;
  }
  // When no password is stored, the click counts as verified after a warning.
  if (servicii_.CitesteSetare("INIT", "WIN", "").empty()) {
    mesaje_.Mesaj("Administrare", "\r    ATENTIE!\r\nNu aveti nici o parola!", ButonOK, TipAtentie);
    verificata_ = true;
    if (dejaInAdministrare) {
      deschide_();
    } else {
      intra();
    }
    return;
  }
  QString parola;
  if (!cererParola_(parola)) return;
  // An empty entry that was not cancelled enters administrator mode but leaves verificata_ false,
  // so the next click asks again and the form stays closed.
  if (parola.isEmpty()) {
    intra();
    mesaje_.Mesaj("Bine ati venit!", "Nu aveti dreptul sa modificati datele!", ButonOK, TipAtentie);
    return;
  }
  // Such a password could never be set: say which character it holds instead of comparing.
  const std::string refuz = MesajParolaNestocabila(parola.toStdString());
  if (!refuz.empty()) {
    mesaje_.Mesaj("Greseala!", QString::fromStdString(refuz), ButonOK, TipEroare);
    return;
  }
  // The settings reader trims values, so compare the trimmed forms.
  const std::string stocata = servicii_.CitesteSetare("INIT", "WIN", "");
  if (Taie(ParolaCodata(parola)) != Taie(stocata)) {
    mesaje_.Mesaj("Greseala!", "PAROLA INCORECTA !", ButonOK, TipEroare);
    return;
  }
  verificata_ = true;
  if (dejaInAdministrare) {
    deschide_();
  } else {
    intra();
  }
}

}  // namespace zav::shell
