#pragma once
// The dossier windows on a data folder with dossiers and acts, with their message box, balloon,
// file chooser, launcher and act editor replaced by recorders; and a helper that answers a modal
// window once it shows.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "AlegereFisiere.h"
#include "DosareTestSupport.h"
#include "IActeEvidenta.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "TAddDosar.h"
#include "TEvidenta.h"
#include "ValidationBalloon.h"

namespace zav::registry::test {

/// Runs `raspuns` on the first modal window of type W that shows, then stops looking.
template <typename W>
void LaFereastraModala(std::function<void(W&)> raspuns) {
  auto* cautare = new QTimer;
  QObject::connect(cautare, &QTimer::timeout, [cautare, raspuns] {
    auto* fereastra = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!fereastra || !fereastra->isVisible()) return;
    cautare->stop();
    cautare->deleteLater();
    raspuns(*fereastra);
  });
  cautare->start(10);
}

class LauncherInregistrat : public os::ILauncher {
 public:
  struct Deschidere {
    QString cale;
    QString folder;
  };
  std::vector<Deschidere> deschise;
  void open(const QString& path, const QString& workingFolder) override {
    deschise.push_back({path, workingFolder});
  }
};

class AlegereInregistrata : public IAlegereFisiere {
 public:
  QStringList raspuns;
  QString titlu, filtru;
  int apeluri = 0;
  QStringList FisiereExistente(QWidget*, const QString& t, const QString& f) override {
    ++apeluri;
    titlu = t;
    filtru = f;
    return raspuns;
  }
};

/// An act editor and printer that records what the list asks and does what the test tells it.
class ActeFalse : public IActeEvidenta {
 public:
  std::vector<std::string> apeluri;
  /// What Executa does besides recording; returns whether an act was saved.
  std::function<bool()> laExecuta = [] { return false; };
  std::function<void(db::Query&)> laListare = [](db::Query&) {};
  double idSalvat = 0;
  TEvidenta* lista = nullptr;
  bool listeleDeschiseLaExecuta = false;

  void PregatesteActNou(db::Query& Ds) override {
    apeluri.push_back("nou " + Ds.fieldByName("IDDOS").asString());
  }
  void PregatesteModificare(db::Query& Ac) override {
    apeluri.push_back("modificare " + Ac.fieldByName("IDACT").asString());
  }
  bool Executa(const QString& titlu) override {
    apeluri.push_back("executa " + titlu.toStdString());
    listeleDeschiseLaExecuta = lista && (lista->Ds()->isOpen() || lista->Ac()->isOpen());
    return laExecuta();
  }
  double IdActSalvat() const override { return idSalvat; }
  void ListeazaAct(ServiciiProgram&, const std::filesystem::path&, db::Query& Ac) override {
    apeluri.push_back("listeaza " + Ac.fieldByName("IDACT").asString());
    laListare(Ac);
  }
};

struct EvidentaDeTest : DosareDeTest {
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  ActeFalse acte;
  AlegereInregistrata alegere;
  LauncherInregistrat launcher;
  TAddDosar addDosar{servicii, mesaje, baloane};
  TEvidenta evidenta{{servicii, mesaje, addDosar, acte, alegere, launcher}};

  EvidentaDeTest() { acte.lista = &evidenta; }

  /// A dossier with what the list shows of it.
  void dosarComplet(double id, db::Date data, const char* tip, const char* etapa,
                    const char* nume, const char* cnp = "1800101221144",
                    db::Date termen = {}) {
    executa(date(),
            "INSERT INTO \"Dosare.dbf\" (IDDOS,DATADOS,TIPDOS,ETAPA,TERMEN,NUMESOL,CNPSOL) "
            "VALUES (:ID,:DATA,:TIP,:ETAPA,:TERMEN,:NUME,:CNP)",
            {{"ID", id},
             {"DATA", data},
             {"TIP", tip},
             {"ETAPA", etapa},
             {"TERMEN", termen.isValid() ? db::Value(termen) : db::Value::null()},
             {"NUME", nume},
             {"CNP", cnp}});
  }

  /// An act with its number and date.
  void actNumerotat(double id, double idDos, const char* numar, db::Date data) {
    executa(date(),
            "INSERT INTO \"Acte.dbf\" (IDACT,IDDOS,TIPACT,NRACT,DATAACT,DENACT) "
            "VALUES (:ID,:DOS,'F_CU_01',:NR,:DATA,'Cerere')",
            {{"ID", id}, {"DOS", idDos}, {"NR", numar}, {"DATA", data}});
  }

  /// The values of one column of the list's dossiers, in the order shown.
  std::vector<std::string> coloana(const char* camp) const {
    std::vector<std::string> valori;
    db::Query* ds = evidenta.Ds();
    const int indice = ds->fieldIndex(camp);
    for (int r = 0; r < ds->recordCount(); ++r) valori.push_back(ds->valueAt(r, indice).asText());
    return valori;
  }
  std::vector<std::string> acteAfisate() const {
    std::vector<std::string> valori;
    db::Query* ac = evidenta.Ac();
    if (!ac->isOpen()) return valori;
    const int indice = ac->fieldIndex("IDACT");
    for (int r = 0; r < ac->recordCount(); ++r) valori.push_back(ac->valueAt(r, indice).asText());
    return valori;
  }
};

}  // namespace zav::registry::test
