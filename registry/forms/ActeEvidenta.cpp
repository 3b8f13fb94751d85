#include "ActeEvidenta.h"

#include "IMesaje.h"
#include "TAddAct.h"

namespace zav::registry {

void ActeEvidenta::PregatesteActNou(db::Query& Ds) { editor_.PregatesteActNou(Ds); }

void ActeEvidenta::PregatesteModificare(db::Query& Ac) { editor_.PregatesteModificare(Ac); }

bool ActeEvidenta::Executa(const QString& titlu) { return editor_.Executa(titlu); }

double ActeEvidenta::IdActSalvat() const { return editor_.IdActSalvat(); }

void ActeEvidenta::ListeazaAct(ServiciiProgram&, const std::filesystem::path&, db::Query&) {
  mesaje_.Mesaj(QStringLiteral("Listare act"),
                QStringLiteral("Listarea actelor va fi disponibila intr-o versiune urmatoare a "
                               "programului."),
                ButonOK, TipInformatie);
}

}  // namespace zav::registry
