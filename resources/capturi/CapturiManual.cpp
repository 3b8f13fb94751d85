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
#include <QComboBox>
#include "ZvDateEdit.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "ActeEvidenta.h"
#include "AlegereFisiere.h"
#include "Aplicatie.h"
#include "Connection.h"
#include "DateDosar.h"
#include "DepozitActe.h"
#include "DialoguriFisiere.h"
#include "Launcher.h"
#include "ListaCampuriAct.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "Resurse.h"
#include "SecventaPornire.h"
#include "SalvareDosar.h"
#include "ServiciiProgram.h"
#include "TAddAct.h"
#include "TAddDosar.h"
#include "TAlegeRegim.h"
#include "TContor.h"
#include "TEditPassF.h"
#include "TEvidenta.h"
#include "TFisiereDosar.h"
#include "TErori.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TNetF.h"
#include "TRaportSelect.h"
#include "TSugestii.h"
#include "TXLSAdapter.h"
#include "TZvProgressBar.h"
#include "ValidationBalloon.h"

using namespace zav;
using namespace zav::shell;

namespace {

// Every file or folder dialog answers an empty string at once and shows no window, so a form built
// for a picture never waits on a choice.
class FaraDialoguri : public registry::IDialoguriFisiere {
 public:
  QString AlegeFolder(QWidget*, const QString&) override { return {}; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return {}; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return {}; }
};

// A start-up display that drops every status text and progress step; only the splash's start-up
// sequence gets it.
class AfisareNula : public IAfisarePornire {
 public:
  void Stare(const QString&) override {}
  void Progres(int, int) override {}
  void Proceseaza() override {}
};

// A launcher that opens nothing, so a form asked to open a file or link leaves the desktop alone.
class FaraDeschidere : public os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

// Finds no existing files for any pattern.
class FaraAlegere : public registry::IAlegereFisiere {
 public:
  QStringList FisiereExistente(QWidget*, const QString&, const QString&) override { return {}; }
};

/// The day of the pictures, so that they come out the same at every run.
registry::MomentLocal ziuaCapturilor() { return {{2026, 3, 16}, 10, 30, 0, 0}; }

/// The ids of the dossiers and acts the pictures stand on.
struct Registru {
  // Both stay 0 until umpleRegistrul returns the ids; they are doubles as AdaugaDosar and
  // SalveazaAct return them, and later go to setFloat and db::Value.
  double construire = 0;
  // The id of the F_CU_07_0 act, the one the "editor-act-certificat" picture opens.
  double certificat = 0;
};

/// The program's forms over a data folder of an imagined town hall.
struct Mediu {
  registry::ServiciiProgram servicii;
  registry::MesajeInregistrate mesaje;
  registry::ProblemeInregistrate baloane;
  FaraDialoguri dialoguri;
  FaraDeschidere deschidere;
  FaraAlegere alegere;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{servicii, mesaje, deschidere, form4, form5, form6, logView, contor}};
  TEditPassF editPass{baloane};
  // Asks form4 each time it is called rather than once here, so it reads form4 only after the
  // constructor has loaded the settings.
  const SursaLocalitate localitate = [this] { return form4.LocalitateSiJudet(); };
  TNetF netF{{servicii, mesaje, baloane, localitate, form6, editPass}};
  TSugestii sugestii{servicii, mesaje, baloane, localitate, contor};
  registry::TAddDosar addDosar{servicii, mesaje, baloane};
  registry::TAddAct addAct{servicii, mesaje, baloane};
  registry::ActeEvidenta acte{addAct, deschidere};
  registry::TEvidenta evidenta{{servicii, mesaje, addDosar, acte, alegere, deschidere}};
  registry::TFisiereDosar fisiere{servicii, mesaje, alegere, deschidere};
  /// Where the pictures go.
  QString iesire;
  Registru registru;

  // servicii gets ziuaCapturilor as its clock, so every date the program stamps is the fixed
  // picture day.
  explicit Mediu(registry::FoldereRulare foldere)
      : servicii(std::move(foldere), ziuaCapturilor) {
    // The folders come first, then the tables, then the settings written into them.
    servicii.Foldere().creeaza();
    servicii.CreeazaTabele();
    servicii.ScrieSetare("CONST", "UNITATE", "PRIMARIA COMUNEI VALEA VERDE");
    servicii.ScrieSetare("CONST", "LOCALIT", "COMUNA VALEA VERDE");
    // The county is stored as a number, through ScrieSetareNum, unlike the text settings around
    // it.
    servicii.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
    servicii.ScrieSetare("CONST", "PRIMAR", "ION POPESCU");
    servicii.ScrieSetare("CONST", "SECRETAR", "MARIA IONESCU");
    servicii.ScrieSetare("CONST", "CODFISCAL", "18547290");
    servicii.ScrieSetare("CONST", "ADRESA", "Str. Principala nr. 1");
    servicii.ScrieSetare("CONST", "TELEFON", "0264 123 456");
    servicii.ScrieSetare("CONST", "EMAIL", "urbanism@valeaverde.ro");
    servicii.ScrieSetareLocala("CONST", "OPERATOR", "ANA POP");
    servicii.ScrieSetareMasina("CALESALVARI", "/home/ana/Salvari_Date");
    servicii.Foldere().LogUser = "PC1 - ana";
    servicii.Jurnal("Pornire program");
    // Called last, after every setting above is written.
    form4.LoadSettings();
  }

  // The data folder every table path below is built from.
  const std::filesystem::path& date() const { return servicii.Foldere().DataDir; }
};

// --- The registry of the pictures: six dossiers of a spring month, with their acts ---

struct Persoana {
  // A 13-character code marks a person; a shorter one, as with the two companies, marks a firm.
  const char* nume;
  const char* cod;
  const char* strada;
  const char* numar;
};

// With kAlfa's 8-character code, firma is true: only the ID date and CUISol are set and TitRepSol
// is false; with kPopescu's 13 characters the identity card series, number and office are filled
// and TitRepSol is true.
registry::DateDosar dosarNou(const char* tip, db::Date data, const Persoana& p) {
  registry::DateDosar d;
  d.DATADOS = data;
  d.TIPDOS = tip;
  d.ETAPA = "Dosar nou";
  d.NUMESOL = p.nume;
  d.CNPSOL = p.cod;
  const bool firma = std::string(p.cod).size() < 13;
  if (!firma) {
    d.CISeriaSol = "CJ";
    d.CINrSol = "482913";
    d.CIPolSol = "SPCLEP VALEA VERDE";
    d.CIDataSol = {2021, 5, 10};
  } else {
    d.CIDataSol = {2021, 3, 16};
    d.CUISol = p.cod;
  }
  d.JudSol = "CLUJ";
  d.LocSol = "VALEA VERDE";
  d.StrSol = p.strada;
  d.NrSol = p.numar;
  d.CodSol = "407280";
  d.TaraSol = "ROMANIA";
  d.TelSol = "0744123456";
  d.TitRepSol = !firma;
  return d;
}

/// The fields an act takes from its dossier's applicant, and the property.
registry::ListaCampuriAct campuriAct(const Persoana& p, const char* stradaImobil, const char* supraf) {
  // Only the property's street and surface change between persons; its county, town, number and
  // cadastral fields are the same for every act.
  registry::ListaCampuriAct c;
  c.Seteaza("NUMESOL", p.nume);
  c.Seteaza("CNPSOL", p.cod);
  // Tests for exactly 13 characters where dosarNou tests for fewer than 13; for the six persons
  // here, with codes of 8 or 13 characters, both pick the same branch.
  if (std::string(p.cod).size() == 13) {
    c.Seteaza("CISERIASOL", "CJ");
    c.Seteaza("CINRSOL", "482913");
    c.Seteaza("CIPOLSOL", "SPCLEP VALEA VERDE");
    c.SeteazaData("CIDATASOL", {2021, 5, 10});
    c.SeteazaBifa("TITREPSOL", true);
  } else {
    c.Seteaza("CUISOL", p.cod);
  }
  c.Seteaza("JUDSOL", "CLUJ");
  c.Seteaza("LOCSOL", "VALEA VERDE");
  c.Seteaza("STRSOL", p.strada);
  c.Seteaza("NRSOL", p.numar);
  c.Seteaza("CODSOL", "407280");
  c.Seteaza("TARASOL", "ROMANIA");
  c.Seteaza("TELSOL", "0744123456");
  c.Seteaza("JUDIMOB", "CLUJ");
  c.Seteaza("LOCIMOB", "VALEA VERDE");
  c.Seteaza("STRIMOB", stradaImobil);
  c.Seteaza("NRIMOB", "7A");
  c.Seteaza("NRCADIMOB", "51234");
  c.Seteaza("CARTEIMOB", "51234 Valea Verde");
  c.Seteaza("SUPIMOB", supraf);
  c.SeteazaBifa("TEREN", true);
  c.Seteaza("COMUNICARE", "1");
  return c;
}

// Four persons with 13-digit codes and two companies with 8-digit codes, so both branches of
// dosarNou and campuriAct show up in the pictures.
constexpr Persoana kPopescu{"POPESCU MARIA", "2850315121234", "EROILOR", "12"};
constexpr Persoana kIonescu{"IONESCU VASILE", "1791120123457", "LIBERTATII", "3"};
constexpr Persoana kGeorgescu{"GEORGESCU ANA", "1960508124566", "TEILOR", "21"};
constexpr Persoana kAlfa{"SC ALFA CONSTRUCT SRL", "18547290", "INDUSTRIEI", "5"};
constexpr Persoana kDumitrescu{"DUMITRESCU ION", "1800203120016", "MORII", "8"};
constexpr Persoana kBeta{"SC BETA COMERT SRL", "31104559", "GARII", "2"};

// Adds six dossiers, then nine acts numbered "1" to "9"; only the ids of the Construire dossier
// and of its certificate are returned, and every other id stays local.
Registru umpleRegistrul(Mediu& m) {
  auto& sv = m.servicii;
  const auto& dd = m.date();
  auto dosar = [&](const char* tip, db::Date data, const Persoana& p) {
    return registry::AdaugaDosar(sv, dd, dosarNou(tip, data, p));
  };
  // The fields are taken by value, so passing constructie copies it and leaves it whole for the
  // certificate and the authorisation built from it further down.
  auto act = [&](double idDos, const char* cod, const char* nr, db::Date data,
                 registry::ListaCampuriAct c) {
    return registry::SalveazaAct(
        sv, dd,
        {.tipAct = cod, .numar = nr, .idDos = idDos, .dataAct = data, .campuri = std::move(c)});
  };
  Registru r;
  const double informare = dosar("Informare", {2026, 3, 2}, kPopescu);
  r.construire = dosar("Construire", {2026, 2, 10}, kIonescu);
  const double notificare = dosar("Lucrari prin notificare", {2026, 2, 16}, kGeorgescu);
  const double control = dosar("Control si contraventii", {2026, 3, 9}, kAlfa);
  const double intarziat = dosar("Informare", {2026, 3, 2}, kDumitrescu);
  const double amplasare = dosar("Aviz de amplasare", {2026, 3, 12}, kBeta);

  auto constructie = campuriAct(kIonescu, "LIBERTATII", "620");
  constructie.Seteaza("SCOPINV", "Construire locuinta unifamiliala P+1E, imprejmuire si bransamente");
  constructie.Seteaza("TIPLUCRARE", "Lucrari de constructii noi");
  act(r.construire, "F_CU_04", "1", {2026, 2, 10}, constructie);

  auto notif = campuriAct(kGeorgescu, "TEILOR", "300");
  notif.Seteaza("NOTCAT", "|B.1|");
  notif.Seteaza("SCOPINV", "Imprejmuire din panouri metalice, inaltime 1,80 m");
  notif.Seteaza("DENPROIECT", "Imprejmuire teren");
  notif.Seteaza("NRPROIECT", "12/2026");
  notif.Seteaza("PROIECTANT", "ARH. ION RUS");
  act(notificare, "F_NOT_01", "2", {2026, 2, 16}, notif);

  // Starts from the construction act's fields, so the certificate repeats its applicant and
  // property and adds the request, regime and fee fields.
  auto certificat = constructie;
  certificat.Seteaza("NRCERERE", "1");
  certificat.SeteazaData("DATACERERE", {2026, 2, 10});
  certificat.Seteaza("DOCURB", "PUG comuna Valea Verde");
  certificat.Seteaza("HOTARARE", "HCL nr. 45 / 20.05.2015");
  registry::SeteazaValoareRegim(certificat, "JURIDIC",
                                "Imobilul se afla in intravilanul comunei Valea Verde.\r\n"
                                "Proprietate privata a persoanelor fizice, fara sarcini.");
  registry::SeteazaValoareRegim(certificat, "ECONOM",
                                "Folosinta actuala: teren arabil.\r\nDestinatia stabilita prin PUG: "
                                "zona de locuinte.");
  certificat.Seteaza("ACTREGE", "RLU aferent PUG, HCL 45/2015");
  registry::SeteazaValoareRegim(certificat, "TEHNIC",
                                "POT maxim 35%, CUT maxim 0,9; regim de inaltime P+1E+M.");
  registry::SeteazaValoareRegim(certificat, "RETELE",
                                "Retele de apa, canalizare si energie electrica pe str. Libertatii.");
  certificat.Seteaza("TAXA", "45");
  certificat.Seteaza("CHITANTA", "1207");
  certificat.SeteazaData("DATACHIT", {2026, 2, 10});
  certificat.SeteazaData("DATATRANS", {2026, 2, 23});
  certificat.Seteaza("ARHSEF", "ARH. DAN MURESAN");
  // The only act whose id is kept.
  r.certificat = act(r.construire, "F_CU_07_0", "3", {2026, 2, 20}, certificat);

  act(informare, "F_CU_01", "4", {2026, 3, 2}, campuriAct(kPopescu, "CETATII", "500"));
  act(intarziat, "F_CU_01", "5", {2026, 3, 2}, campuriAct(kDumitrescu, "MORII", "430"));

  // Another copy of constructie, extended with the certificate's number 3 and date so the
  // authorisation points back to it.
  auto autorizatie = constructie;
  autorizatie.Seteaza("NRCU", "3");
  autorizatie.SeteazaData("DATACU", {2026, 2, 20});
  autorizatie.Seteaza("CUEMITENT", "PRIMARIA COMUNEI VALEA VERDE");
  autorizatie.Seteaza("NRPROIECT", "PAC 12/2026");
  autorizatie.SeteazaData("DATAPROIECT", {2026, 2, 26});
  autorizatie.Seteaza("PROIECTANT", "SC PROIECT CASA SRL");
  autorizatie.Seteaza("VALOAREINV", "350000");
  autorizatie.Seteaza("DURATAINV", "24 luni");
  act(r.construire, "F_A_01", "6", {2026, 3, 2}, autorizatie);

  auto raspuns = campuriAct(kPopescu, "CETATII", "500");
  raspuns.Seteaza("NRCERERE", "4");
  raspuns.SeteazaData("DATACERERE", {2026, 3, 2});
  raspuns.SeteazaData("DATATRANS", {2026, 3, 6});
  act(informare, "F_CU_05", "7", {2026, 3, 5}, raspuns);

  auto pv = campuriAct(kAlfa, "INDUSTRIEI", "1200");
  pv.Seteaza("CTRLAGENT", "POP ANDREI");
  pv.Seteaza("CTRLROLE", "inspector urbanism");
  pv.Seteaza("CTRLFAPTA", "Hala executata fara autorizatie de construire.");
  pv.Seteaza("CTRL570", "art. 570 alin. (1) lit. a)");
  pv.Seteaza("CTRLAM570", "5000");
  pv.Seteaza("CTRLORG", "1");
  act(control, "F_03", "8", {2026, 3, 9}, pv);

  auto aviz = campuriAct(kBeta, "GARII", "12");
  aviz.Seteaza("AVIZCAT", "|f|");
  act(amplasare, "F_05", "9", {2026, 3, 12}, aviz);
  return r;
}

/// A row of a dossier or an act, as the dossier list stands on it.
struct Rand {
  // conexiune is declared before query, so the connection exists when the query is built on it.
  db::Connection conexiune;
  db::Query query{conexiune};
  Rand(const std::filesystem::path& date, const char* tabel, const char* coloana, double id)
      : conexiune(date) {
    // The table path is quoted and the column name is put into the text as given, while the id
    // goes in as a parameter; Rand(dd, "Acte.dbf", "IDACT", id) selects the rows of Acte.dbf whose
    // IDACT equals id.
    query.setSql("SELECT * FROM \"" + (date / tabel).string() + "\" WHERE " + coloana + "=:ID");
    query.params().setFloat("ID", id);
    query.open();
  }
};

/// Links of a dossier to files of the office's computer (only the links matter here).
void legaturi(Mediu& m, double idDos, std::initializer_list<const char*> cai) {
  // Inserts one DosLink row per path, with IDLINK counting from 1 on each call and CALE2 empty.
  db::Connection conexiune(m.date());
  db::Query q(conexiune);
  double id = 0;
  for (const char* cale : cai) {
    q.setSql("INSERT INTO \"" + (m.date() / "DosLink.dbf").string() +
             "\" (IDLINK,IDDOS,CALE,CALE2) VALUES (:IDLINK,:IDDOS,:CALE,'')");
    q.params().setFloat("IDLINK", ++id);
    q.params().setFloat("IDDOS", idDos);
    q.params().setText("CALE", cale);
    q.execSql();
  }
}

/// Runs `arata`, which shows a modal window, and saves that window as <nume>.png once it shows.
QWidget* capturaModala(Mediu& m, const char* nume, const std::function<void()>& arata,
                       const std::function<void(QWidget&)>& pregateste = {}) {
  // The timer is set before arata because arata blocks in the modal window's loop; 300 ms later,
  // inside that loop, the active modal window is prepared, saved and closed, and closing it lets
  // arata return.
  QTimer::singleShot(300, [&m, nume, pregateste] {
    QWidget* fereastra = QApplication::activeModalWidget();
    // When no modal window is up by then, nothing is saved.
    if (!fereastra) return;
    if (pregateste) pregateste(*fereastra);
    // Five passes of the event queue let the window lay itself out and paint before it is grabbed.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    fereastra->grab().save(m.iesire + "/" + nume + ".png");
    fereastra->close();
  });
  arata();
  // nullptr tells main that the picture is already saved, so main only prints its name.
  return nullptr;
}

using Fereastra = std::function<QWidget*(Mediu&)>;

// One picture: its file name and the function that builds and returns the window to grab.
struct Captura {
  const char* nume;  // the picture's file name, without ".png"
  Fereastra fereastra;
};

// The status text, the date label and the 900-pixel width are fixed so the picture is the same at
// every run.
QWidget* ferestraPrincipala(Mediu& m, bool autentificat) {
  m.form3.SeteazaStare("Lucru local.");
  m.form3.DataAzi->setText(QDate(2026, 3, 16).toString("dd.MM.yyyy"));
  m.form3.setFixedWidth(900);
  // The plain main window comes first in kCapturi, before any entry that enters administration on
  // the same form3.
  if (autentificat) m.form3.IntraAdministrare();
  return &m.form3;
}

// Shows the main window in administration, pops the menu at the screen's corner and returns the
// menu alone, so main grabs just the menu.
QWidget* meniu(Mediu& m, QMenu* meniu) {
  ferestraPrincipala(m, true);
  meniu->popup(QPoint(0, 0));
  return meniu;
}

// Every window of the program, in the order of the manual.
const std::vector<Captura> kCapturi = {
    {"pornire", [](Mediu& m) -> QWidget* {
       // Static, because main shows and grabs the window after the lambda returns; the splash and
       // the sequence it keeps must outlive the call.
       static registry::MesajeInregistrate mesaje;
       static AfisareNula afisare;
       static SecventaPornire secventa(ParametriPornire{}, mesaje, afisare);
       static TForm1 splash(secventa, mesaje);
       // A fixed status and 40 of 100 steps, so the bar shows part-way.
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
       // Static for the same reason as the splash: the box must still exist when main grabs it.
       static registry::TErori box;
       box.Pregateste("Administrare", "\r    ATENTIE!\r\nNu aveti nici o parola!", registry::ButonOK,
                      registry::TipAtentie);
       return &box;
     }},
    {"copie-restaurare", [](Mediu& m) -> QWidget* { return &m.form6; }},
    {"progres", [](Mediu& m) -> QWidget* {
       // The bar stands at 60 of 100 with the saving text.
       m.contor.Descr->setText("Salvez datele...");
       m.contor.Bar->setMaximum(100);
       m.contor.Bar->setPosition(60);
       return &m.contor;
     }},
    {"istoric", [](Mediu& m) -> QWidget* {
       // Opens the log of the data folder, where the constructor wrote its "Pornire program" line;
       // main closes it at the end.
       m.logView.DeschideJurnal(m.servicii.Foldere().DataDir);
       return &m.logView;
     }},
    {"evidenta", [](Mediu& m) -> QWidget* {
       // Opens the dossier list, then moves its current row to the Construire dossier.
       m.evidenta.Deschide();
       m.evidenta.Ds()->locate("IDDOS", db::Value(m.registru.construire));
       return &m.evidenta;
     }},
    {"dosar", [](Mediu& m) -> QWidget* {
       // Emptied first, then filled from the Construire dossier, whose id is passed as text.
       m.addDosar.Goleste();
       m.addDosar.Pregateste(QString::number(m.registru.construire));
       return &m.addDosar;
     }},
    {"fisiere-atasate", [](Mediu& m) -> QWidget* {
       // The links are written before Deschide, so the three rows exist when the list is opened;
       // the paths are only text in the table.
       legaturi(m, m.registru.construire,
                {"/home/ana/Documente/Urbanism/2026/Ionescu - extras CF.pdf",
                 "/home/ana/Documente/Urbanism/2026/Ionescu - plan de situatie.pdf",
                 "/home/ana/Documente/Urbanism/2026/Ionescu - ridicare topografica.dwg"});
       m.fisiere.Deschide(m.date(), "IONESCU VASILE", m.registru.construire);
       return &m.fisiere;
     }},
    {"editor-act", [](Mediu& m) -> QWidget* {
       // The dossier row is read into the query for PregatesteActNou; Rand and its query are
       // destroyed when the lambda returns, before main shows the form.
       Rand dosar(m.date(), "Dosare.dbf", "IDDOS", m.registru.construire);
       m.addAct.PregatesteActNou(dosar.query);
       m.addAct.setWindowTitle("Adaugare act - Construire");
       return &m.addAct;
     }},
    {"editor-act-certificat", [](Mediu& m) -> QWidget* {
       // Opens the certificate act for change and turns to its certificate page for the picture.
       Rand act(m.date(), "Acte.dbf", "IDACT", m.registru.certificat);
       m.addAct.PregatesteModificare(act.query);
       m.addAct.setWindowTitle("Modificare act");
       m.addAct.PageControl1->setCurrentWidget(m.addAct.Pagina("CertificatTab"));
       return &m.addAct;
     }},
    {"alege-text", [](Mediu& m) -> QWidget* {
       // AlegeRegim runs inside capturaModala, whose timer saves and closes the chooser; the
       // chosen act and text are not used.
       return capturaModala(m, "alege-text", [&m] {
         registry::TAlegeRegim alegere(m.servicii, m.mesaje);
         std::string actReg, text;
         alegere.AlegeRegim(m.date(), "ECONOM", actReg, text);
       });
     }},
    {"raport-cu", [](Mediu& m) -> QWidget* {
       // Static, so the adapter and the report window outlive the lambda; the environment lambda
       // holds m by reference, and mediu in main outlives the loop.
       static xls::TXLSAdapter adapter;
       static TRaportSelect raport({m.mesaje, m.baloane, adapter, m.deschidere, [&m] {
                                     const registry::FoldereRulare& f = m.servicii.Foldere();
                                     return MediuRaport{f.ProgDir, f.DataDir, f.TempSistem,
                                                        "PRIMARIA COMUNEI VALEA VERDE", "CLUJ"};
                                   }});
       // The CU report over the year's start up to the picture day.
       raport.Pregateste("CU");
       raport.DeLaData->setDate(QDate(2026, 1, 1));
       raport.PanaLaData->setDate(QDate(2026, 3, 16));
       return &raport;
     }},
    {"backup", [](Mediu& m) -> QWidget* {
       // The same netF serves two pictures, each setting its own fields and passing its own string
       // to ShowPanels.
       m.netF.Email->setText("urbanism@valeaverde.ro");
       m.netF.Pass->setText("PAROLA");
       m.netF.MemoCheck->setChecked(true);
       m.netF.ShowPanels("1");
       return &m.netF;
     }},
    {"backup-cont", [](Mediu& m) -> QWidget* {
       m.netF.EmailL->setText("urbanism@valeaverde.ro");
       m.netF.DataInL->setText("01.02.2024");
       m.netF.DataExpL->setText("31.12.2027");
       m.netF.ShowPanels("0011");
       return &m.netF;
     }},
    {"schimbare-parola", [](Mediu& m) -> QWidget* {
       // The new-password field filled so the picture shows text in it.
       m.editPass.PassN->setText("PRIMAVARA2026");
       return &m.editPass;
     }},
    {"sugestii", [](Mediu& m) -> QWidget* {
       // Every field of the suggestion form is filled before the grab.
       m.sugestii.EtichetaSugestie->setText("Sugestia dvs.");
       m.sugestii.nume->setText("Ana Pop");
       m.sugestii.comuna->setText("VALEA VERDE / CLUJ");
       m.sugestii.telefon_fax->setText("0744123456");
       m.sugestii.mail->setText("urbanism@valeaverde.ro");
       m.sugestii.produs->setPlainText(
           "Ar fi de folos o lista a avizelor de amplasare emise intr-o perioada.");
       return &m.sugestii;
     }},
};

}  // namespace

int main(int argc, char* argv[]) {
  // Without an output folder the program prints its usage and ends with code 2.
  if (argc < 2) {
    std::fprintf(stderr, "folosire: capturi_manual <folder>\n");
    return 2;
  }
  // Each of the five variables points to its own folder inside a temporary folder, set before the
  // application object exists, so the program's settings and caches go there; QTemporaryDir
  // removes it when main returns.
  QTemporaryDir acasa;
  for (const char* nume : {"ZAV4_HOME", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = acasa.path() + "/" + nume;
    QDir().mkpath(folder);
    qputenv(nume, folder.toLocal8Bit());
  }
  QApplication app(argc, argv);
  // Resources are registered before ConfigureazaAplicatia, which loads its translations and icon
  // from them.
  IncarcaResurse();
  ConfigureazaAplicatia();
  const QString iesire = QString::fromLocal8Bit(argv[1]);
  // The output folder is created when missing.
  QDir().mkpath(iesire);
  Mediu mediu(registry::FoldereRulare::initiale());
  mediu.iesire = iesire;
  // Filled before the loop, since the entries look up the returned ids.
  mediu.registru = umpleRegistrul(mediu);
  for (const Captura& captura : kCapturi) {
    QWidget* fereastra = captura.fereastra(mediu);
    if (!fereastra) {  // a modal window, saved while it showed
      std::printf("%s.png\n", captura.nume);
      continue;
    }
    // Each window is shown, given five passes of the event queue, grabbed into <name>.png and
    // hidden before the next; each name is printed on its own line.
    fereastra->show();
    // The splash would start the start-up sequence one second after it shows.
    if (auto* splash = qobject_cast<TForm1*>(fereastra)) splash->Timer1.stop();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    fereastra->grab().save(iesire + "/" + captura.nume + ".png");
    fereastra->hide();
    std::printf("%s.png\n", captura.nume);
  }
  // Closes what the entries opened: the log, the dossier list, the dossier form and the file list,
  // before mediu is destroyed.
  mediu.logView.InchideJurnal();
  mediu.evidenta.Inchide();
  mediu.addDosar.Inchide();
  mediu.fisiere.Inchide();
  return 0;
}
