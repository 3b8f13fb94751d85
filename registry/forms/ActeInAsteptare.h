#pragma once
// Stands in for the act editor and act printing until they are part of the program: each call
// that would open them says so in the message box, and no act is saved.

#include "IActeEvidenta.h"

namespace zav::registry {

class IMesaje;

class ActeInAsteptare : public IActeEvidenta {
 public:
  explicit ActeInAsteptare(IMesaje& mesaje) : mesaje_(mesaje) {}

  void PregatesteActNou(db::Query&) override {}
  void PregatesteModificare(db::Query&) override {}
  /// Says that the editor comes later; false (nothing saved).
  bool Executa(const QString& titlu) override;
  double IdActSalvat() const override { return 0; }
  /// Says that printing comes later.
  void ListeazaAct(ServiciiProgram&, const std::filesystem::path&, db::Query&) override;

 private:
  IMesaje& mesaje_;
};

}  // namespace zav::registry
