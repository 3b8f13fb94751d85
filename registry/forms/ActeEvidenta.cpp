#include "ActeEvidenta.h"

#include "ListareAct.h"
#include "TAddAct.h"

namespace zav::registry {

void ActeEvidenta::PregatesteActNou(db::Query& Ds) { editor_.PregatesteActNou(Ds); }

void ActeEvidenta::PregatesteModificare(db::Query& Ac) { editor_.PregatesteModificare(Ac); }

bool ActeEvidenta::Executa(const QString& titlu) { return editor_.Executa(titlu); }

double ActeEvidenta::IdActSalvat() const { return editor_.IdActSalvat(); }

void ActeEvidenta::ListeazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                               db::Query& Ac) {
  ListareActCurenta listare(servicii, dataDir, Ac, launcher_);
  if (listare.DocumentRedeschis()) return;
  // The act's row is written while the document is stored; the list reloads its acts after.
  Ac.close();
  listare.Listeaza();
}

}  // namespace zav::registry
