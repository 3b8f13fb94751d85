// Makes the manual's screenshots: each window of the program, built by the program's own forms
// over a small made-up data folder and drawn offscreen, saved as <name>.png in the folder given as
// the argument. A window added later gets its picture from one more entry of kCapturi.
//
//   cmake --build build --target capturi_manual
//   QT_QPA_PLATFORM=offscreen ./build/capturi/capturi_manual resources/manual/capturi

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Aplicatie.h"
#include "DialoguriFisiere.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "Resurse.h"
#include "SecventaPornire.h"
#include "ServiciiProgram.h"
#include "TContor.h"
#include "TErori.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TZvProgressBar.h"
#include "ValidationBalloon.h"

using namespace zav;
using namespace zav::shell;

namespace {

class FaraDialoguri : public IDialoguriFisiere {
 public:
  QString AlegeFolder(QWidget*, const QString&) override { return {}; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return {}; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return {}; }
};

class AfisareNula : public IAfisarePornire {
 public:
  void Stare(const QString&) override {}
  void Progres(int, int) override {}
  void Proceseaza() override {}
};

class FaraDeschidere : public os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

/// The program's forms over a data folder of an imagined town hall.
struct Mediu {
  registry::ServiciiProgram servicii;
  registry::MesajeInregistrate mesaje;
  registry::ProblemeInregistrate baloane;
  FaraDialoguri dialoguri;
  FaraDeschidere deschidere;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{servicii, mesaje, deschidere, form4, form5, form6, logView, contor}};

  explicit Mediu(registry::FoldereRulare foldere) : servicii(std::move(foldere)) {
    servicii.Foldere().creeaza();
    servicii.CreeazaTabele();
    servicii.ScrieSetare("CONST", "UNITATE", "PRIMARIA COMUNEI VALEA VERDE");
    servicii.ScrieSetare("CONST", "LOCALIT", "COMUNA VALEA VERDE");
    servicii.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
    servicii.ScrieSetare("CONST", "PRIMAR", "ION POPESCU");
    servicii.ScrieSetare("CONST", "SECRETAR", "MARIA IONESCU");
    servicii.ScrieSetare("CONST", "CODFISCAL", "18547290");
    servicii.ScrieSetare("CONST", "ADRESA", "Str. Principala nr. 1");
    servicii.ScrieSetare("CONST", "TELEFON", "0264 123 456");
    servicii.ScrieSetare("CONST", "EMAIL", "urbanism@valeaverde.ro");
    servicii.ScrieSetareLocala("CONST", "OPERATOR", "ANA POP");
    for (const char* actiune : {"Pornire program", "Adaugare dosar 1 - Construire",
                                "Adaugare act F_CU_01 nr. 1 la dosarul 1",
                                "Adaugare act F_CU_07_0 nr. 2 la dosarul 1", "Inchidere Program."}) {
      servicii.Jurnal(actiune);
    }
    form4.LoadSettings();
  }
};

using Fereastra = std::function<QWidget*(Mediu&)>;

struct Captura {
  const char* nume;  // the picture's file name, without ".png"
  Fereastra fereastra;
};

QWidget* ferestraPrincipala(Mediu& m, bool autentificat) {
  m.form3.SeteazaStare("Lucru local.");
  m.form3.DataAzi->setText(QDate(2026, 3, 16).toString("dd.MM.yyyy"));
  m.form3.setFixedWidth(900);
  if (autentificat) m.form3.IntraAdministrare();
  return &m.form3;
}

QWidget* meniu(Mediu& m, QMenu* meniu) {
  ferestraPrincipala(m, true);
  meniu->popup(QPoint(0, 0));
  return meniu;
}

// Every window of the program, in the order of the manual.
const std::vector<Captura> kCapturi = {
    {"pornire", [](Mediu& m) -> QWidget* {
       static registry::MesajeInregistrate mesaje;
       static AfisareNula afisare;
       static SecventaPornire secventa(ParametriPornire{}, mesaje, afisare);
       static TForm1 splash(secventa, mesaje);
       splash.Stare("Verific baza de date ...");
       splash.Progres(40, 100);
       (void)m;
       return &splash;
     }},
    {"fereastra-principala", [](Mediu& m) { return ferestraPrincipala(m, false); }},
    {"fereastra-principala-administrator", [](Mediu& m) { return ferestraPrincipala(m, true); }},
    {"meniu-rapoarte", [](Mediu& m) { return meniu(m, m.form3.PopupMenu1); }},
    {"meniu-utilitare", [](Mediu& m) { return meniu(m, m.form3.PopupMenu2); }},
    {"autentificare", [](Mediu& m) -> QWidget* { return &m.form5; }},
    {"administrare", [](Mediu& m) -> QWidget* { return &m.form4; }},
    {"mesaj", [](Mediu&) -> QWidget* {
       static registry::TErori box;
       box.Pregateste("Administrare", "\r    ATENTIE!\r\nNu aveti nici o parola!", registry::ButonOK,
                      registry::TipAtentie);
       return &box;
     }},
    {"copie-restaurare", [](Mediu& m) -> QWidget* { return &m.form6; }},
    {"progres", [](Mediu& m) -> QWidget* {
       m.contor.Descr->setText("Salvez datele...");
       m.contor.Bar->setMaximum(100);
       m.contor.Bar->setPosition(60);
       return &m.contor;
     }},
    {"istoric", [](Mediu& m) -> QWidget* {
       m.logView.DeschideJurnal(m.servicii.Foldere().DataDir);
       return &m.logView;
     }},
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "folosire: capturi_manual <folder>\n");
    return 2;
  }
  QTemporaryDir acasa;
  for (const char* nume : {"ZAV4_HOME", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = acasa.path() + "/" + nume;
    QDir().mkpath(folder);
    qputenv(nume, folder.toLocal8Bit());
  }
  QApplication app(argc, argv);
  IncarcaResurse();
  ConfigureazaAplicatia();
  const QString iesire = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(iesire);
  Mediu mediu(registry::FoldereRulare::initiale());
  for (const Captura& captura : kCapturi) {
    QWidget* fereastra = captura.fereastra(mediu);
    fereastra->show();
    // The splash would start the start-up sequence one second after it shows.
    if (auto* splash = qobject_cast<TForm1*>(fereastra)) splash->Timer1.stop();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    fereastra->grab().save(iesire + "/" + captura.nume + ".png");
    fereastra->hide();
    std::printf("%s.png\n", captura.nume);
  }
  mediu.logView.InchideJurnal();
  return 0;
}
