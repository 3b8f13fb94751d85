#pragma once
// The administrator login of the main window. An empty password entry lets the operator work on
// the dossiers, but the administration form itself opens only after the password was given (or
// when no password is set).

#include <QString>
#include <functional>

#include "IMesaje.h"
#include "ServiciiProgram.h"

namespace zav::shell {

class Autentificare {
 public:
  /// Asks for the password; false when cancelled.
  using CererParola = std::function<bool(QString& parola)>;
  /// Switches the main window into administrator mode.
  using IntraAdministrare = std::function<void()>;
  /// Opens the administration form.
  using DeschideAdministrarea = std::function<void()>;

  Autentificare(registry::ServiciiProgram& servicii, registry::IMesaje& mesaje,
                CererParola cererParola, IntraAdministrare intra,
                DeschideAdministrarea deschide);

  /// The click on "Administrare".
  void Click();
  /// True when the password was given (or none is set) in this run.
  bool ParolaVerificata() const { return verificata_; }

 private:
  void intra();

  registry::ServiciiProgram& servicii_;
  registry::IMesaje& mesaje_;
  CererParola cererParola_;
  IntraAdministrare intra_;
  DeschideAdministrarea deschide_;
  bool verificata_ = false;
};

/// The stored form of a password: CodeazaStr over its code page 1250 bytes, as UTF-8.
std::string ParolaCodata(const QString& parola);

}  // namespace zav::shell
