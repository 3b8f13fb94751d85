// Every window of the program on the screen of a small laptop, 1280 x 720, and on the same screen
// less a desktop panel of 40 (the offscreen platform is given the two screens, side by side, before
// the application starts): each opens within the screen, and every button it shows lies on the
// screen (one inside a scroll area: the area lies on the screen). The dossier dialog shows every
// field across at every stage a dossier can be in, and on a screen as tall as a desktop's (a third
// screen, 1280 x 1024) every field without scrolling.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActeEvidenta.h"
#include "Aplicatie.h"
#include "AlegereFisiere.h"
#include "DialoguriFisiere.h"
#include "DosareTestSupport.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "Resurse.h"
#include "SecventaPornire.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TAddAct.h"
#include "TAddDosar.h"
#include "TAlegeRegim.h"
#include "TContor.h"
#include "TEditPassF.h"
#include "TErori.h"
#include "TEvidenta.h"
#include "TFisiereDosar.h"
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
#include "TestEnv.h"
#include "ValidationBalloon.h"
#include "TZvSpeedButton.h"
#include "ZvBlobEditor.h"

namespace {

using namespace zav;
using namespace zav::registry;
using namespace zav::shell;

constexpr int kLatime = 1280;
constexpr int kInaltime = 720;
constexpr int kPanou = 40;
constexpr int kInaltimeDesktop = 1024;

// Every stage the rules give a dossier, and one as long as the stage's column holds.
const char* const kEtape[] = {"Dosar nou", "Cerere inregistrata", "Certificat emis", "Certificat transmis",
                              "Cerere autorizatie inregistrata", "Autorizatie emisa",
                              "Cerere regularizare inregistrata", "Autorizatie regularizare emisa",
                              "Cerere aviz inregistrata", "Aviz emis", "Notificare inregistrata",
                              "In clarificare", "Acord tacit - poate incepe dupa termen",
                              "Necesita autorizatie", "Notificare respinsa",
                              "Lucrari finalizate - receptie notificata", "Proces-verbal intocmit",
                              "Proces-verbal comunicat", "Masuri in curs", "Finalizat", "Dosar inchis",
                              // as long as the column holds, in the widest letters
                              "WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWW"};

/// The screen of the offscreen platform given by its name in the configuration (the platform lists
/// the screens in an order of its own).
QScreen* ecranNumit(const char* nume) {
  for (QScreen* ecran : QGuiApplication::screens()) {
    if (ecran->name() == QLatin1String(nume)) return ecran;
  }
  return nullptr;
}

/// The laptop's screen (0) or the same less a panel (1).
QScreen* ecranLaptop(int cu_panou) { return ecranNumit(cu_panou == 0 ? "laptop" : "laptop-panou"); }

class LauncherInregistrat : public os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

class AlegereGoala : public IAlegereFisiere {
 public:
  QStringList FisiereExistente(QWidget*, const QString&, const QString&) override { return {}; }
};

/// Every window of the program, built as the program builds it.
class Ferestre {
 public:
  Ferestre() {
    splash.Timer1.stop();  // the start-up sequence is not what is looked at
    erori.Pregateste(QStringLiteral("Eroare"), QStringLiteral("Un mesaj scurt."), ButonOK, TipEroare);
    QString lung;  // a model with many unknown keywords
    for (int i = 0; i < 60; ++i) lung += QStringLiteral("#CUVANT_NECUNOSCUT_%1#\r\n").arg(i);
    eroriLungi.Pregateste(QStringLiteral("Eroare la listarea actului"),
                          QStringLiteral("Cuvinte-cheie necunoscute in model:\r\n") + lung, ButonOK,
                          TipEroare);
  }

  struct Fereastra {
    const char* nume;
    QWidget* fereastra;
    std::function<void()> pregateste = [] {};  // puts the window in the state it is shown in
  };
  std::vector<Fereastra> Toate() {
    // The backup window shows some of its panels: the login, or the account with its saves.
    auto panouri = [this](const char* masca) { return [this, masca] { netF.ShowPanels(masca); }; };
    return {{"TForm1 (pornire)", &splash},      {"TForm3 (fereastra principala)", &form3},
            {"TForm4 (administrare)", &form4}, {"TForm5 (autentificare)", &form5},
            {"TForm6 (copie si restaurare)", &form6}, {"TLogView (istoric)", &logView},
            {"TContor (progres)", &contor},     {"TSugestii", &sugestii},
            {"TPerSelect (perioada)", &perSelect}, {"TEditPassF (parola)", &editPass},
            {"TNetF (conectare)", &netF, panouri("1")},
            {"TNetF (contul si salvarile)", &netF, panouri("00101")},
            {"TNetF (contul)", &netF, panouri("00110")}, {"TRaportSelect", &raport},
            {"TEvidenta (dosare)", &evidenta},  {"TAddDosar (dosar)", &addDosar},
            {"TAddAct (editorul de acte)", &addAct}, {"TAlegeRegim", &regim},
            {"TFisiereDosar", &fisiere},        {"TErori", &erori},
            {"TErori cu un mesaj lung", &eroriLungi}, {"ZvBlobEditor", &blob}};
  }

 private:
  zav::test::IsolatedEnv env_;
  MesajeInregistrate mesaje_;
  ProblemeInregistrate balon_;
  zav::test::AfisareInregistrata afisare_;
  zav::test::DialoguriInregistrate dialoguri_;
  LauncherInregistrat launcher_;
  AlegereGoala alegere_;
  xls::TXLSAdapter adapter_;
  SecventaPornire secventa_{ParametriPornire{}, mesaje_, afisare_};
  ServiciiProgram& servicii_ = secventa_.Servicii();

 public:
  TForm1 splash{secventa_, mesaje_};
  TContor contor;
  TForm4 form4{servicii_, mesaje_, balon_, dialoguri_};
  TForm5 form5;
  TForm6 form6{servicii_, mesaje_, dialoguri_, contor};
  TLogView logView;
  TSugestii sugestii{servicii_, mesaje_, balon_, [] { return LocalitateAutoritate{"DEJ", "CLUJ"}; },
                     contor};
  TPerSelect perSelect{balon_};
  TForm3 form3{{servicii_, mesaje_, launcher_, form4, form5, form6, logView, contor}};
  TEditPassF editPass{balon_};
  TNetF netF{{servicii_, mesaje_, balon_, [] { return LocalitateAutoritate{"DEJ", "CLUJ"}; }, form6,
              editPass}};
  TRaportSelect raport{{mesaje_, balon_, adapter_, launcher_, [] { return MediuRaport{}; }}};
  TAddDosar addDosar{servicii_, mesaje_, balon_};
  TAddAct addAct{servicii_, mesaje_, balon_};
  ActeEvidenta acte{addAct, launcher_};
  TEvidenta evidenta{{servicii_, mesaje_, addDosar, acte, alegere_, launcher_}};
  TAlegeRegim regim{servicii_, mesaje_};
  TFisiereDosar fisiere{servicii_, mesaje_, alegere_, launcher_};
  TErori erori;
  TErori eroriLungi;
  widgets::ZvBlobEditor blob;
};

/// Where a button shows on the screen: its own rectangle, or for one inside a scroll area the
/// scroll area's, since the area scrolls it into view.
QRect undeSeVede(QWidget* buton) {
  QWidget* vazut = buton;
  for (QWidget* p = buton->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
    if (auto* derulare = qobject_cast<QScrollArea*>(p)) vazut = derulare->viewport();
  }
  return QRect(vazut->mapToGlobal(QPoint(0, 0)), vazut->size());
}

TEST(EcranMic, TheScreensAreTheLaptopsWithAndWithoutAPanelAndADesktops) {
  ASSERT_EQ(QGuiApplication::screens().size(), 3);
  ASSERT_TRUE(ecranLaptop(0) && ecranLaptop(1) && ecranNumit("desktop"));
  EXPECT_EQ(ecranLaptop(0)->availableGeometry(), QRect(0, 0, kLatime, kInaltime));
  EXPECT_EQ(ecranLaptop(1)->availableGeometry(), QRect(kLatime, 0, kLatime, kInaltime - kPanou));
  EXPECT_EQ(ecranNumit("desktop")->availableGeometry(),
            QRect(2 * kLatime, 0, kLatime, kInaltimeDesktop));
}

class EcranMic : public ::testing::TestWithParam<int> {};

TEST_P(EcranMic, EveryWindowOpensWithinTheScreenWithEveryButtonOnIt) {
  Ferestre ferestre;
  QScreen* ecranul = ecranLaptop(GetParam());
  const QRect ecran = ecranul->availableGeometry();
  int toateButoanele = 0;
  for (const auto& [nume, fereastra, pregateste] : ferestre.Toate()) {
    fereastra->setScreen(ecranul);
    pregateste();
    fereastra->move(ecran.topLeft() + QPoint(40, 40));
    fereastra->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fereastra)) << nume;
    EXPECT_TRUE(ecran.contains(fereastra->frameGeometry()))
        << nume << " lies at " << fereastra->frameGeometry().x() << "," << fereastra->frameGeometry().y()
        << " " << fereastra->frameGeometry().width() << " x " << fereastra->frameGeometry().height();
    int butoane = 0;
    for (QWidget* buton : fereastra->findChildren<QWidget*>()) {
      const bool esteButon = qobject_cast<QAbstractButton*>(buton) ||
                             qobject_cast<widgets::TZvSpeedButton*>(buton);
      if (!esteButon || !buton->isVisibleTo(fereastra)) continue;
      ++butoane;
      const QRect loc = undeSeVede(buton);
      EXPECT_TRUE(ecran.contains(loc)) << nume << ": " << buton->objectName().toStdString()
                                       << " lies at " << loc.x() << "," << loc.y() << " "
                                       << loc.width() << " x " << loc.height();
    }
    toateButoanele += butoane;
    fereastra->hide();
  }
  EXPECT_GT(toateButoanele, 60);
}

/// Opens "Modifica Dosar" on `ecranul` for a dossier at each stage of kEtape in turn and runs
/// `verifica` on the dialog as it shows there and on its fields' scroll area.
void LaFiecareEtapa(QScreen* ecranul,
                    const std::function<void(TAddDosar&, QScrollArea&)>& verifica) {
  registry::test::DosareDeTest date;
  MesajeInregistrate mesaje;
  ProblemeInregistrate balon;
  TAddDosar dialog(date.servicii, mesaje, balon);
  const QRect ecran = ecranul->availableGeometry();
  dialog.setScreen(ecranul);
  auto* derulare = dialog.findChild<QScrollArea*>("DerulareCampuri");
  ASSERT_NE(derulare, nullptr);
  double id = 0;
  for (const char* etapa : kEtape) {
    SCOPED_TRACE(etapa);
    date.dosar(++id, "Lucrari prin notificare");
    registry::test::executa(date.date(), "UPDATE \"Dosare.dbf\" SET ETAPA=:E WHERE IDDOS=:ID",
                            {{"E", etapa}, {"ID", id}});
    dialog.Goleste();
    ASSERT_TRUE(dialog.Pregateste(QString::number(id)));
    dialog.move(ecran.topLeft() + QPoint(40, 40));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    EXPECT_TRUE(ecran.contains(dialog.frameGeometry()));
    EXPECT_EQ(derulare->horizontalScrollBar()->maximum(), 0) << "the fields scroll sideways";
    EXPECT_EQ(dialog.Etapa->text(), QString::fromUtf8(etapa));
    verifica(dialog, *derulare);
    dialog.hide();
    dialog.Inchide();
  }
}

// "Modifica Dosar" at every stage the rules give a dossier, and at a stage as long as its column
// holds: every field shows across the dialog, none scrolled sideways out of sight, and the stage
// shows whole.
TEST_P(EcranMic, TheDossierDialogShowsEveryFieldAtEveryStage) {
  LaFiecareEtapa(ecranLaptop(GetParam()), [](TAddDosar& dialog, QScrollArea& derulare) {
    const int latime = derulare.viewport()->width();
    for (QWidget* camp : derulare.widget()->findChildren<QWidget*>()) {
      const bool areText = qobject_cast<QLineEdit*>(camp) || qobject_cast<QComboBox*>(camp) ||
                           qobject_cast<QLabel*>(camp) || qobject_cast<QAbstractButton*>(camp);
      if (!areText || !camp->isVisibleTo(&dialog)) continue;
      const QRect loc(camp->mapTo(derulare.viewport(), QPoint(0, 0)), camp->size());
      EXPECT_TRUE(loc.left() >= 0 && loc.right() < latime)
          << camp->objectName().toStdString() << " \"" << camp->property("text").toString().toStdString()
          << "\" lies from " << loc.left() << " to " << loc.right() << " of " << latime;
    }
    EXPECT_GE(dialog.Etapa->height(), dialog.Etapa->heightForWidth(dialog.Etapa->width()))
        << "the stage is cut";
  });
}

// "Modifica Dosar" on a desktop's screen, where the whole dialog fits: at every stage, a long one
// taking more lines, the dialog is as tall as its fields and none of them needs scrolling.
TEST(EcranDesktop, TheDossierDialogShowsEveryFieldWithoutScrollingAtEveryStage) {
  QScreen* ecranul = ecranNumit("desktop");
  ASSERT_NE(ecranul, nullptr);
  ASSERT_EQ(ecranul->availableGeometry().height(), kInaltimeDesktop);
  LaFiecareEtapa(ecranul, [](TAddDosar& dialog, QScrollArea& derulare) {
    EXPECT_EQ(derulare.verticalScrollBar()->maximum(), 0)
        << "the fields scroll by " << derulare.verticalScrollBar()->maximum() << " in a dialog "
        << dialog.height() << " tall";
  });
}

INSTANTIATE_TEST_SUITE_P(Ecrane, EcranMic, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& ecran) {
                           return ecran.param == 0 ? std::string("Laptop") : std::string("LaptopCuPanou");
                         });

}  // namespace

int main(int argc, char** argv) {
  // The screen of the offscreen platform is set by a configuration file named with the platform.
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("ecran.json"));
  QFile fisier(config);
  if (!fisier.open(QIODevice::WriteOnly)) return 2;
  // The second screen stands for the first less a panel at its bottom: the offscreen platform
  // gives a screen no panel of its own.
  fisier.write(QStringLiteral("{\"screens\": ["
                              "{\"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"dpr\": 1},"
                              "{\"name\": \"laptop-panou\", \"x\": %1, \"y\": 0, \"width\": %1, "
                              "\"height\": %3, \"logicalDpi\": 96, \"dpr\": 1},"
                              "{\"name\": \"desktop\", \"x\": %4, \"y\": 0, \"width\": %1, "
                              "\"height\": %5, \"logicalDpi\": 96, \"dpr\": 1}]}")
                   .arg(kLatime)
                   .arg(kInaltime)
                   .arg(kInaltime - kPanou)
                   .arg(2 * kLatime)
                   .arg(kInaltimeDesktop)
                   .toUtf8());
  fisier.close();
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  zav::shell::ConfigureazaAplicatia();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
