#pragma once
// The dossier list's acts: the act editor adds and changes them; printing lists them.

#include "IActeEvidenta.h"

namespace zav::os {
class ILauncher;
}

namespace zav::registry {

class TAddAct;

class ActeEvidenta : public IActeEvidenta {
 public:
  ActeEvidenta(TAddAct& editor, os::ILauncher& launcher) : editor_(editor), launcher_(launcher) {}

  void PregatesteActNou(db::Query& Ds) override;
  void PregatesteModificare(db::Query& Ac) override;
  bool Executa(const QString& titlu) override;
  double IdActSalvat() const override;
  void ListeazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   db::Query& Ac) override;

 private:
  TAddAct& editor_;
  os::ILauncher& launcher_;
};

}  // namespace zav::registry
