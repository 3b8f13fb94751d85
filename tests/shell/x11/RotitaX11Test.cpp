// The wheel over a drop-down list the clerk never opened, turned by the real pointer through the X
// server, as a clerk scrolls a page: the list stays as it was, the page under it scrolls, and
// "Memoreaza" stores what the list held. Over every list of every page of the act editor (every
// act code a clerk opens, and new notifications), the dossier dialog, "Administrare program" and
// the report window. A list the clerk works in (it has the focus) still changes by the wheel.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EvidentaTestSupport.h"
#include "ListWheel.h"
#include "ShellTestSupport.h"
#include "TAddActTestSupport.h"
#include "TForm4.h"
#include "TRaportSelect.h"
#include "TXLSAdapter.h"
#include "ZvDateEdit.h"
#include "TestEnv.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

/// What a list shows: its entry and its text.
struct Aratat {
  int index;
  QString text;
  bool operator==(const Aratat&) const = default;
};
Aratat aratat(const QComboBox* lista) { return {lista->currentIndex(), lista->currentText()}; }

std::string nume(const QWidget* w) { return w->objectName().toStdString(); }

/// The real pointer moved over the middle of `w` and one notch of the wheel, down or up: the X
/// server takes the move and the turn in turn, so the turn is made where the pointer went.
void notchPeste(const QWidget* w, bool jos) {
  const QPoint centru = w->mapToGlobal(w->rect().center());
  const QString buton = jos ? QStringLiteral("5") : QStringLiteral("4");
  QProcess::execute(ZAV4_XDOTOOL, {"mousemove", QString::number(centru.x()), QString::number(centru.y()),
                                   "mousedown", buton, "mouseup", buton});
}

/// One notch of the wheel over `w`, and then Shift, which changes nothing; true once the program
/// has seen the Shift, and with it the wheel before it: the X server delivers them in turn.
bool notchVazutPeste(const QWidget* w, bool jos) {
  struct Shift : QObject {
    bool vazut = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift) vazut = true;
      return false;
    }
  } shift;
  qApp->installEventFilter(&shift);
  notchPeste(w, jos);
  QProcess::execute(ZAV4_XDOTOOL, {"key", "shift"});
  const bool vazut = QTest::qWaitFor([&] { return shift.vazut; }, 5000);
  qApp->removeEventFilter(&shift);
  return vazut;
}

/// The wheel over a list without the focus, on a page that scrolls: the list keeps what it
/// showed, the page moves the way the wheel turned, the focus stays where it was.
void rotitaPesteListaPeDerulare(QComboBox* lista, QScrollArea* derulare) {
  SCOPED_TRACE(nume(lista));
  QScrollBar* bara = derulare->verticalScrollBar();
  ASSERT_GT(bara->maximum(), 0) << "the page does not scroll: make the window lower (it shows "
                                << derulare->viewport()->height() << " of "
                                << derulare->widget()->height() << ")";
  // The list near the top of what the page shows; at the page's end, as low as the page goes.
  bara->setValue(bara->value() + lista->mapTo(derulare->viewport(), QPoint(0, 0)).y() - 10);
  QApplication::processEvents();
  const QRect loc(lista->mapTo(derulare->viewport(), QPoint(0, 0)), lista->size());
  ASSERT_TRUE(derulare->viewport()->rect().contains(loc)) << "the list is not in sight";
  const bool jos = bara->value() < bara->maximum();
  QWidget* focus = QApplication::focusWidget();
  const Aratat inainte = aratat(lista);
  const int pozitie = bara->value();
  notchPeste(lista, jos);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bara->value() != pozitie || !(aratat(lista) == inainte); }, 5000))
      << "the wheel reached neither the list nor the page";
  EXPECT_EQ(aratat(lista).index, inainte.index) << "the list changed to " << aratat(lista).text.toStdString();
  EXPECT_EQ(aratat(lista).text, inainte.text);
  EXPECT_TRUE(jos ? bara->value() > pozitie : bara->value() < pozitie) << "the page did not scroll";
  EXPECT_EQ(QApplication::focusWidget(), focus) << "the wheel moved the focus";
}

/// A window at the top left of the screen, shown and active, the keys in `focus`.
void arataActiva(QWidget& fereastra, QWidget* focus) {
  fereastra.move(0, 0);
  fereastra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fereastra));
  fereastra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fereastra));
  focus->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([focus] { return focus->hasFocus(); }, 5000));
}

class RotitaX11Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")); }
};

// A page of three lists and a field that holds the keys: a list without the behaviour changes by
// the wheel (the wheel reaches the lists as a clerk turns it); one with it leaves the wheel to the
// page, an editable one too; a list the clerk clicked into changes.
TEST_F(RotitaX11Test, AListWithoutTheFocusLeavesTheWheelToThePage) {
  QWidget fereastra;
  fereastra.resize(400, 300);
  auto* derulare = new QScrollArea(&fereastra);
  (new QVBoxLayout(&fereastra))->addWidget(derulare);
  auto* continut = new QWidget;
  auto* coloana = new QVBoxLayout(continut);
  auto* camp = new QLineEdit(continut);
  coloana->addWidget(camp);
  auto lista = [&](bool editabila) {
    auto* l = new QComboBox(continut);
    l->setEditable(editabila);
    l->addItems({"ALBA", "ARAD", "ARGES", "BACAU"});
    coloana->addWidget(l);
    return l;
  };
  QComboBox* obisnuita = lista(false);
  QComboBox* judet = lista(false);
  QComboBox* tara = lista(true);
  for (QComboBox* l : {judet, tara}) zav::widgets::wheelOnlyWhenFocused(l);
  for (int i = 0; i < 30; ++i) coloana->addWidget(new QLabel("rand", continut));
  derulare->setWidget(continut);
  derulare->setWidgetResizable(true);
  ASSERT_NO_FATAL_FAILURE(arataActiva(fereastra, camp));

  notchPeste(obisnuita, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return obisnuita->currentIndex() == 1; }, 5000))
      << "the wheel does not reach a list as the X server delivers it";
  derulare->verticalScrollBar()->setValue(0);
  for (QComboBox* l : {judet, tara}) rotitaPesteListaPeDerulare(l, derulare);

  derulare->verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  QTest::mouseClick(tara->lineEdit(), Qt::LeftButton);
  ASSERT_TRUE(tara->hasFocus());
  notchPeste(tara, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tara->currentIndex() == 1; }, 5000))
      << "a list the clerk works in does not change by the wheel";
}

/// The act editor at 1000 x 400, so that every page of lists scrolls.
class RotitaEditorX11Test : public TAddActTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TAddActTest::SetUp();
  }

  /// Runs the editor at the top left, the keys in the act's number, while `fapte` acts on it.
  bool executaSus(const std::function<void()>& fapte) {
    return executa([&] {
      form->setGeometry(0, 0, 1000, 300);
      form->Control("NrAct")->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([&] { return form->Control("NrAct")->hasFocus(); }, 5000));
      fapte();
    });
  }

  /// The wheel over every list of every page the act shows; the pages walked are named.
  std::vector<std::string> rotitaPesteListe() {
    std::vector<std::string> pagini;
    for (int p = 0; p < form->PageControl1->count(); ++p) {
      if (!form->PageControl1->isTabVisible(p)) continue;
      QWidget* pagina = form->PageControl1->widget(p);
      form->PageControl1->setCurrentWidget(pagina);
      auto* derulare = pagina->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
      bool areListe = false;
      for (const auto& d : ControaleAct()) {
        const bool lista = d.tip == TipControl::Lista || d.tip == TipControl::Combo;
        auto* combo = qobject_cast<QComboBox*>(form->Control(d.nume));
        if (!lista || d.pagina != pagina->objectName().toStdString() || !combo->isVisibleTo(pagina)) continue;
        areListe = true;
        rotitaPesteListaPeDerulare(combo, derulare);
        if (::testing::Test::HasFatalFailure()) return pagini;
      }
      if (areListe) pagini.push_back(pagina->objectName().toStdString());
    }
    return pagini;
  }
};

// Every act code a clerk opens again, each loaded with every field its code keeps: after the wheel
// over each list of each of its pages, "Memoreaza" writes nothing, the act table stays byte for
// byte.
TEST_F(RotitaEditorX11Test, EveryListOfEveryActLeavesTheWheelToItsPage) {
  std::set<std::string> pagini;
  for (const ActEditabil& a : acteEditabile()) {
    SCOPED_TRACE(a.cod);
    form->PregatesteModificare(randAct(actComplet(a)));
    const std::string inainte = continutFisier(date() / "Acte.dbf");
    EXPECT_TRUE(executaSus([&] {
      for (const std::string& p : rotitaPesteListe()) pagini.insert(p);
      form->SaveBut->click();
    }));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(continutFisier(date() / "Acte.dbf") == inainte) << "the wheel changed what is stored";
  }
  EXPECT_EQ(pagini, (std::set<std::string>{"Solicitant", "TabSheet1", "CertificatTab", "DetaliiCertTab",
                                           "OperatiuneTab", "InvestitieTab", "RegularizareTab",
                                           "AmplasareTab", "AvizPrimarTab", "ControlTab"}));
}

// A new notification, where the act's list offers the five acts that may follow F_NOT_02: the
// wheel over it leaves the act the clerk has, which is the one stored; a new placement request,
// whose list is enabled.
TEST_F(RotitaEditorX11Test, TheActListOfANewActLeavesTheWheelToThePage) {
  const double notificare = dosarCuSolicitant("Lucrari prin notificare");
  lant(notificare, {"F_NOT_01", "F_NOT_02"});
  form->PregatesteActNou(randDosar(notificare));
  ASSERT_EQ(w<QComboBox>("ActNotificare")->count(), 5);
  static_cast<MemoText*>(form->Control("NotClar"))->SeteazaTextAct("Lipseste planul de situatie");
  w<QLineEdit>("SupImob")->setText("250");
  w<QLineEdit>("CNPSol")->setText("2850315125434");  // the request's applicant had none
  EXPECT_TRUE(executaSus([&] {
    EXPECT_EQ(rotitaPesteListe(), (std::vector<std::string>{"Solicitant", "TabSheet1", "NotificareTab"}));
    form->SaveBut->click();
  })) << (balon.probleme.empty() ? mesaje.apeluri.empty() ? std::string() : mesaje.apeluri[0].text.toStdString()
                                 : balon.probleme[0].mesaj.toStdString());
  EXPECT_EQ(coloanaBruta(date(), "Acte.dbf", "IDACT", form->IdActSalvat(), "TIPACT").substr(0, 8), "F_NOT_03");

  const double aviz = dosarCuSolicitant("Aviz de amplasare");
  form->PregatesteActNou(randDosar(aviz));
  executaSus([&] {
    EXPECT_EQ(rotitaPesteListe(), (std::vector<std::string>{"Solicitant", "TabSheet1", "AmplasareTab"}));
  });
  EXPECT_EQ(form->Editor().Stare().TipAct, "F_05");
}

// The dossier dialog, low enough to scroll: the wheel over the type, the county and the country
// leaves them, and "Memoreaza" writes nothing.
TEST_F(RotitaX11Test, TheDossierDialogsListsLeaveTheWheelToItsFields) {
  EvidentaDeTest t;
  executa(t.date(),
          "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA, NUMESOL, CNPSOL, JudSol, "
          "TaraSol) VALUES (1, :D, 'Regularizare', 'Dosar nou', 'IONESCU MARIA', '2850315125434', "
          "'BIHOR', 'ROMANIA')",
          {{"D", zav::db::Date{2024, 1, 10}}});
  t.evidenta.Deschide();
  ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(1.0)));
  const std::string inainte = DosareDeTest::continut(t.date() / "Dosare.DBF");
  bool vazut = false;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    vazut = true;
    d.resize(d.width(), 300);
    arataActiva(d, d.NumeSol);
    auto* derulare = d.findChild<QScrollArea*>("DerulareCampuri");
    for (QComboBox* lista : {d.TipDos, d.JudSol, d.TaraSol}) {
      rotitaPesteListaPeDerulare(lista, derulare);
      if (::testing::Test::HasFatalFailure()) break;
    }
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    if (d.isVisible()) d.reject();
  });
  t.evidenta.EditDosarBClick();
  EXPECT_TRUE(vazut);
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  EXPECT_TRUE(DosareDeTest::continut(t.date() / "Dosare.DBF") == inainte) << "the wheel changed the dossier";
  t.evidenta.Inchide();
}

// "Administrare program": the wheel over the county the clerk did not open leaves it, and
// "Memoreaza" stores that county.
TEST_F(RotitaX11Test, TheAdministrationsCountyLeavesTheWheel) {
  zav::test::IsolatedEnv env;
  ServiciiDeTest s;
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  zav::test::DialoguriInregistrate dialoguri;
  s.servicii.ScrieSetare("CONST", "UNITATE", "PRIMARIA DEJ");
  s.servicii.ScrieSetare("CONST", "LOCALIT", "DEJ");
  s.servicii.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
  zav::shell::TForm4 form4(s.servicii, mesaje, baloane, dialoguri);
  form4.LoadSettings();
  ASSERT_EQ(form4.JudetC->currentText(), "CLUJ");
  QTimer::singleShot(0, &form4, [&] {
    arataActiva(form4, form4.UnitateE);
    const Aratat inainte = aratat(form4.JudetC);
    EXPECT_TRUE(notchVazutPeste(form4.JudetC, true)) << "the wheel did not reach the program";
    EXPECT_EQ(aratat(form4.JudetC), inainte) << "the county changed by the wheel";
    EXPECT_TRUE(form4.UnitateE->hasFocus());
    QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
    if (form4.isVisible()) form4.reject();
  });
  EXPECT_TRUE(form4.Execute());
  EXPECT_EQ(s.servicii.CitesteSetareNum("CONST", "JUDET"), 12 * 10000);
}

class LauncherNefolosit : public zav::os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

// "Raportare CU": the wheel over the purpose and the applicant the clerk did not open leaves them.
TEST_F(RotitaX11Test, TheReportWindowsListsLeaveTheWheel) {
  DosareDeTest date;
  date.dosar(1, "Informare");
  executa(date.date(),
          "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, NUMESOL) VALUES (1, 1, 'F_CU_05', 'Albu Ana')");
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  zav::xls::TXLSAdapter adapter;
  LauncherNefolosit launcher;
  zav::shell::TRaportSelect dialog{{mesaje, baloane, adapter, launcher, [&] {
                                      return zav::shell::MediuRaport{{}, date.date(), {}, {}, {}};
                                    }}};
  dialog.Pregateste("CU");
  ASSERT_EQ(dialog.Solicitant->count(), 2);
  ASSERT_NO_FATAL_FAILURE(arataActiva(dialog, dialog.DeLaData));
  for (QComboBox* lista : {dialog.Scop, dialog.Solicitant}) {
    const Aratat inainte = aratat(lista);
    EXPECT_TRUE(notchVazutPeste(lista, true)) << "the wheel did not reach the program";
    EXPECT_EQ(aratat(lista), inainte) << nume(lista) << " changed by the wheel";
    EXPECT_TRUE(dialog.DeLaData->hasFocus());
  }
}

}  // namespace
