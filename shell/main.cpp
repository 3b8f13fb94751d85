// The program: one copy per user, the splash that runs the start-up sequence, and the forms of
// the run.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include "ActeEvidenta.h"
#include "AducereInFata.h"
#include "AlegereFisiere.h"
#include "Aplicatie.h"
#include "AsociereExtensie.h"
#include "DialoguriFisiere.h"
#include "ErrorReport.h"
#include "InstantaUnica.h"
#include "Launcher.h"
#include "Resurse.h"
#include "SecventaPornire.h"
#include "TAddAct.h"
#include "TAddDosar.h"
#include "TContor.h"
#include "TEditPassF.h"
#include "TErori.h"
#include "TEvidenta.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TNetF.h"
#include "TPerSelect.h"
#include "TRaportSelect.h"
#include "TSugestii.h"
#include "TXLSAdapter.h"
#include "TZvSpeedButton.h"
#include "ValidationBalloon.h"

using namespace zav;

// Builds the application, the services of the start-up sequence and every form on this stack
// frame, wires them together through callbacks, then runs the event loop from the splash.
int main(int argc, char* argv[]) {
  shell::Aplicatie app(argc, argv);
  shell::InstantaUnica instanta(shell::InstantaUnica::NumeImplicit());
  // When Porneste fails, the program ends at once with status 0, before any resource is loaded or
  // any form is built.
  if (!instanta.Porneste()) return 0;
  shell::IncarcaResurse();
  shell::ConfigureazaAplicatia();

  shell::ParametriPornire parametri;
  // Arguments are taken from argv[1] on, leaving out the program's own name; the program's path
  // comes from Qt instead.
  for (int i = 1; i < argc; ++i) parametri.argumente.emplace_back(argv[i]);
  parametri.program = QCoreApplication::applicationFilePath().toStdString();
  parametri.folderDateXdg = shell::FolderDateXdg();

  registry::MesajeTErori mesaje;
  // The reporter holds `mesaje` by reference; `mesaje` lives on main's stack, so reports reach it
  // only while main runs.
  widgets::setErrorReporter([&mesaje](QWidget*, const QString& text) {
    mesaje.Mesaj("Eroare", text, registry::ButonOK, registry::TipEroare);
  });
  registry::BalonProblema balon;
  registry::DialoguriQt dialoguri;
  shell::TForm1* form1 = nullptr;
  // The sequence reports to the splash, which exists only after it; forward through a pointer.
  struct AfisareSplash : shell::IAfisarePornire {
    shell::TForm1** splash;
    void Stare(const QString& t) override { (*splash)->Stare(t); }
    void Progres(int p, int m) override { (*splash)->Progres(p, m); }
    void Proceseaza() override { (*splash)->Proceseaza(); }
    void Lucreaza(const std::function<void(const shell::ProgresArhiva&)>& lucru) override {
      (*splash)->Lucreaza(lucru);
    }
  } afisare;
  // `form1` is still null here and gets the splash only further down, so the sequence must not
  // report anything before then.
  afisare.splash = &form1;
  shell::SecventaPornire secventa(parametri, mesaje, afisare);
  auto& servicii = secventa.Servicii();
  // Cleared again after the event loop returns, before `secventa`, which owns these services, is
  // destroyed.
  registry::ServiciiProgram::seteazaCurent(&servicii);
  servicii.SeteazaAvertizor([&mesaje](const std::string& text) {
    mesaje.Mesaj("Atentie", QString::fromStdString(text), registry::ButonOK, registry::TipAtentie);
  });

  // The CALESALVARI machine setting is used only when it is not empty, is not "-" and names an
  // existing folder; in any other case, "-" included, the data folder is used.
  dialoguri.FolderInitial = [&servicii]() {
    const QString salvari = QString::fromStdString(servicii.CitesteSetareMasina("CALESALVARI", ""));
    if (!salvari.isEmpty() && salvari != "-" && QDir(salvari).exists()) return salvari;
    return QString::fromStdString(servicii.Foldere().DataDir.string());
  };

  shell::TForm1 splash(secventa, mesaje);
  form1 = &splash;
  shell::TContor contor;
  shell::TForm4 form4(servicii, mesaje, balon, dialoguri);
  shell::TForm5 form5;
  shell::TForm6 form6(servicii, mesaje, dialoguri, contor);
  shell::TLogView logView;
  // Reads form4 each time it is called, so the suggestions and the network form see the place as
  // it stands at that moment.
  const shell::SursaLocalitate localitate = [&form4] { return form4.LocalitateSiJudet(); };
  shell::TSugestii sugestii(servicii, mesaje, balon, localitate, contor);
  shell::TPerSelect perSelect(balon);
  shell::TForm3 form3({servicii, mesaje, os::defaultLauncher(), form4, form5, form6, logView, contor});
  form3.setWindowTitle(QStringLiteral("ZAVOTA IV  ver.") + shell::kVersiune);
  shell::TEditPassF editPass(balon);
  shell::TNetF netF({servicii, mesaje, balon, localitate, form6, editPass});
  form6.SeteazaBackupOnline([&netF](const std::filesystem::path& fisier) { netF.Execute(fisier); });
  form3.SeteazaSugestii(sugestii);
  registry::TAddDosar addDosar(servicii, mesaje, balon);
  registry::TAddAct addAct(servicii, mesaje, balon);
  registry::ActeEvidenta acte(addAct, os::defaultLauncher());
  registry::AlegereFisiereQt alegereFisiere;
  registry::TEvidenta evidenta({servicii, mesaje, addDosar, acte, alegereFisiere, os::defaultLauncher()});
  form3.SeteazaEvidenta(&evidenta);
  xls::TXLSAdapter adapterXls;
  // A new report dialog, parented to form3, is built for each request; its environment is read
  // from form4's fields only when the dialog asks for it.
  form3.SeteazaRapoarte([&](const std::string& tip) {
    shell::TRaportSelect dialog({mesaje, balon, adapterXls, os::defaultLauncher(), [&] {
                                   const registry::FoldereRulare& f = servicii.Foldere();
                                   return shell::MediuRaport{f.ProgDir, f.DataDir, f.TempSistem,
                                                             form4.UnitateE->text().toStdString(),
                                                             form4.JudetC->currentText().toStdString()};
                                 }},
                                &form3);
    dialog.Executa(tip);
  });
  // The button is hidden before form3 is closed.
  form4.SeteazaInchideProgramul([&form3] {
    form3.MBut1->setVisible(false);
    form3.close();
  });
  // A second start is sent to form3 once it shows, and to the splash until then.
  shell::AducereInFata aducere([&form3, &splash]() -> QWidget* {
    return form3.isVisible() ? static_cast<QWidget*>(&form3) : &splash;
  });
  QObject::connect(&instanta, &shell::InstantaUnica::AduInFata, &aducere, &shell::AducereInFata::Adu);

  // The first step loads form4's settings; the second fills in the server path only when the run
  // is not local, then hands the state text to form3 and starts it.
  splash.SeteazaPasi(
      [&] { form4.LoadSettings(); },
      [&] {
        if (!secventa.RulareLocala()) form4.CaleServer->setText(QString::fromStdString(servicii.Foldere().DataDir.string()));
        form3.SeteazaStare(secventa.TextStare());
        form3.Ruleaza();
      });
  splash.show();
  // The locals are destroyed in reverse order of their construction after the current services are
  // cleared.
  int rezultat = app.exec();
  registry::ServiciiProgram::seteazaCurent(nullptr);
  return rezultat;
}
