// Shows the act editor for one dossier or act of a data folder, as the dossier list calls it; for
// trying the editor by hand and driving it from scripts. Built with the tests, never installed.
//
//   zav4_arata_editor_act --fixture <folder>       a data folder with one dossier of each type
//   zav4_arata_editor_act <folder> <IDDOS>          a new act of the dossier
//   zav4_arata_editor_act <folder> <IDDOS> <IDACT>  the act, for editing
//
// Prints "salvat <IDACT>" or "renuntat" when the editor closes. With ZAV4_POZITII set it also
// prints, whenever a page comes to the front, where the shown controls, tabs and buttons stand on
// the screen ("POZ <name> <x> <y>"), so a script can click them.

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "Aplicatie.h"
#include "Connection.h"
#include "ControaleEditorAct.h"
#include "IMesaje.h"
#include "Query.h"
#include "ReguliActe.h"
#include "Resurse.h"
#include "ServiciiProgram.h"
#include "TAddAct.h"
#include "TErori.h"
#include "TextRegistru.h"
#include "ValidationBalloon.h"

using namespace zav;
using namespace zav::registry;

namespace {

ServiciiProgram servicii(const std::filesystem::path& date) {
  FoldereRulare foldere = FoldereRulare::initiale();
  foldere.DataDir = std::filesystem::absolute(date);
  foldere.creeaza();
  return ServiciiProgram(foldere);
}

int creeazaFixture(const std::filesystem::path& date) {
  std::filesystem::create_directories(date);
  ServiciiProgram s = servicii(date);
  ServiciiProgram::seteazaCurent(&s);
  s.CreeazaTabele();
  s.ScrieSetare("CONST", "UNITATE", "PRIMARIA MUNICIPIULUI DEJ");
  s.ScrieSetare("CONST", "LOCALIT", "DEJ");
  s.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
  db::Connection c(date);
  double id = 0;
  for (const TipDosar& tip : TipuriDosar()) {
    db::Query q(c);
    q.setSql("INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA, NUMESOL, CNPSOL, "
             "CISeriaSol, CINrSol, JudSol, LocSol, StrSol, NrSol, CodSol, TaraSol, TelSol) "
             "VALUES (:ID, :D, :T, 'Dosar nou', :N, '1800101123450', 'CJ', '123456', 'CLUJ', "
             "'Dej', 'Principala', '12', '405200', 'ROMANIA', '0744123456')");
    q.params().setFloat("ID", ++id);
    q.params().setDate("D", db::Date{2024, 1, 10});
    q.params().setText("T", std::string(tip.nume));
    q.params().setText("N", "Ionescu Maria - " + std::string(tip.nume));
    q.execSql();
    std::cout << static_cast<int>(id) << " " << tip.nume << "\n";
  }
  s.SeteazaID("IDDOS", static_cast<std::int64_t>(id) + 1);
  ServiciiProgram::seteazaCurent(nullptr);
  return 0;
}

void poz(const QString& nume, QWidget* w, const QRect& zona) {
  const QPoint centru = w->mapToGlobal(zona.center());
  std::cout << "POZ " << nume.toStdString() << " " << centru.x() << " " << centru.y() << "\n";
}

/// Where every shown control, tab and button of the editor stands on the screen.
void spunePozitiile(TAddAct& editor) {
  for (const auto& d : ControaleAct()) {
    QWidget* w = editor.Control(d.nume);
    if (!w->isVisible()) continue;
    // A check box or radio button is clicked on its box.
    const bool buton = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    poz(w->objectName(), w, buton ? QRect(8, w->height() / 2, 1, 1) : w->rect());
    for (int i = 0; i < static_cast<int>(d.alegeri.size()); ++i) {
      QWidget* intrare = nullptr;
      if (auto* grup = qobject_cast<GrupRadio*>(w)) intrare = grup->Intrare(i);
      if (auto* lista = qobject_cast<ListaBifata*>(w)) intrare = lista->Intrare(i);
      if (intrare) poz(w->objectName() + "_" + QString::number(i), intrare, QRect(8, intrare->height() / 2, 1, 1));
    }
  }
  QTabBar* taburi = editor.PageControl1->tabBar();
  for (int i = 0; i < editor.PageControl1->count(); ++i) {
    if (taburi->isTabVisible(i)) poz("TAB_" + editor.PageControl1->widget(i)->objectName(), taburi, taburi->tabRect(i));
  }
  for (QPushButton* b : {editor.SaveBut, editor.Button1, editor.CloseBut}) poz(b->objectName(), b, b->rect());
  std::cout << "GATA" << std::endl;
}

void urmaresteEcranul(TAddAct& editor) {
  if (qEnvironmentVariableIsEmpty("ZAV4_POZITII")) return;
  auto spune = [&editor] { QTimer::singleShot(300, &editor, [&editor] { spunePozitiile(editor); }); };
  QObject::connect(editor.PageControl1, &QTabWidget::currentChanged, &editor, spune);
  QTimer::singleShot(0, &editor, spune);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Romanian as the program has it: month names in the calendars, Qt's own texts.
  shell::IncarcaResurse();
  shell::ConfigureazaAplicatia();
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--fixture") return creeazaFixture(args[2].toStdString());
  if (args.size() < 3) {
    std::cerr << "zav4_arata_editor_act <folder> <IDDOS> [IDACT] | --fixture <folder>\n";
    return 2;
  }
  const std::filesystem::path date = std::filesystem::absolute(args[1].toStdString());
  ServiciiProgram s = servicii(date);
  ServiciiProgram::seteazaCurent(&s);
  MesajeTErori mesaje;
  BalonProblema balon;
  TAddAct editor(s, mesaje, balon);
  bool salvat = false;
  try {
    auto conexiune = std::make_unique<db::Connection>(date);
    auto rand = std::make_unique<db::Query>(*conexiune);
    QString titlu;
    if (args.size() > 3) {
      rand->setSql("SELECT * FROM \"" + (date / "Acte.dbf").string() + "\" WHERE IDACT=:ID");
      rand->params().setFloat("ID", args[3].toDouble());
      rand->open();
      if (rand->isEmpty()) throw std::runtime_error("Actul nu exista.");
      editor.PregatesteModificare(*rand);
      titlu = QStringLiteral("Modificare act");
    } else {
      rand->setSql("SELECT * FROM \"" + (date / "Dosare.dbf").string() + "\" WHERE IDDOS=:ID");
      rand->params().setFloat("ID", args[2].toDouble());
      rand->open();
      if (rand->isEmpty()) throw std::runtime_error("Dosarul nu exista.");
      editor.PregatesteActNou(*rand);
      titlu = QStringLiteral("Adaugare act - ") +
              QString::fromStdString(std::string(Taie(rand->fieldByName("TIPDOS").asString())));
    }
    urmaresteEcranul(editor);
    rand.reset();  // the list closes its queries, so the act store can lock the tables
    conexiune.reset();
    salvat = editor.Executa(titlu);
  } catch (const std::exception& e) {
    mesaje.Mesaj(QStringLiteral("Eroare"), QString::fromStdString(e.what()), ButonOK, TipEroare);
    std::cout << "eroare " << e.what() << "\n";
    return 1;
  }
  if (salvat) {
    std::cout << "salvat " << static_cast<long long>(editor.IdActSalvat()) << "\n";
  } else {
    std::cout << "renuntat\n";
  }
  ServiciiProgram::seteazaCurent(nullptr);
  return 0;
}
