#pragma once
// The dossier list's acts: the act editor adds and changes them; printing lists them.

#include "IActeEvidenta.h"

namespace zav::registry {

class IMesaje;
class TAddAct;

class ActeEvidenta : public IActeEvidenta {
 public:
  ActeEvidenta(TAddAct& editor, IMesaje& mesaje) : editor_(editor), mesaje_(mesaje) {}

  void PregatesteActNou(db::Query& Ds) override;
  void PregatesteModificare(db::Query& Ac) override;
  bool Executa(const QString& titlu) override;
  double IdActSalvat() const override;
  void ListeazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   db::Query& Ac) override;

 private:
  TAddAct& editor_;
  IMesaje& mesaje_;
};

}  // namespace zav::registry
