// The backup window against the loopback servers, as the operator uses it: login, the code of a
// new account, uploading, listing, deleting and restoring copies, the password change, the
// expired account, and the buttons while an exchange runs. One test answers the real message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "CodareCont.h"
#include "FormeOnlineSupport.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "RestaurareDate.h"
#include "ServerBackupLoopback.h"
#include "ServerHttpLoopback.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TEditPassF.h"
#include "TErori.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TGradientPanel.h"
#include "TNetF.h"
#include "TNumericF.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;
using zav::test::Comportament;
using zav::test::ContFictiv;
using zav::db::Connection;
using zav::db::Query;

namespace {

class TNetFTest : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  zav::test::DialoguriFixe dialoguri;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TEditPassF editPass{baloane};
  zav::test::ServerHttpLoopback web;
  std::unique_ptr<zav::test::ServerBackupLoopback> server =
      std::make_unique<zav::test::ServerBackupLoopback>();
  std::unique_ptr<TNetF> netF;

  TNetFTest() {
    web.Seteaza("/demo/BackUpS/adr.txt", {200, "127.0.0.1"});
    form4.Localit->setText("PASCANI");
    netF = fereastra(mesaje);
  }

  static FoldereRulare foldere() { return zav::test::FoldereCuDate("datele de azi"); }

  std::unique_ptr<TNetF> fereastra(IMesaje& m, int asteptareMs = 2000) {
    auto f = std::make_unique<TNetF>(DependenteTNetF{servicii, m, baloane, [this] { return form4.LocalitateSiJudet(); }, form6, editPass});
    ConfigurareBackup c;
    c.serverWeb = QString::fromStdString(web.Adresa());
    c.port = server->Port();
    c.asteptareMs = asteptareMs;
    f->SeteazaConfigurare(c);
    f->CereObservatii = [](QString& text) {
      text = "Copie \"de\"   test";
      return true;
    };
    return f;
  }

  void Autentificare(const QString& parola = "parola1") {
    netF->Email->setText(" ion.popescu@primarie.ro ");
    netF->Pass->clear();
    QTest::keyClicks(netF->Pass, parola);
    netF->LoginB->click();
  }

  std::vector<QString> titluri() const {
    std::vector<QString> t;
    for (const auto& apel : mesaje.apeluri) t.push_back(apel.titlu);
    return t;
  }

  /// The messages shown, title and text, without those the server sent.
  std::vector<std::pair<QString, QString>> mesajeFaraServer() const {
    std::vector<std::pair<QString, QString>> vazute;
    for (const auto& apel : mesaje.apeluri) {
      if (apel.titlu != "Mesaj de la Server") vazute.emplace_back(apel.titlu, apel.text);
    }
    return vazute;
  }
};

TEST_F(TNetFTest, ANewAccountIsConfirmedThenACopyIsUploadedListedAndDeleted) {
  server->CuCont([](ContFictiv& c) {
    c.confirmat = false;
    c.mesajeInfo = {"Bine ati venit!"};
  });
  zav::test::InFereastra(netF.get(), [&] {
    netF->MemoCheck->setChecked(true);
    Autentificare();
    EXPECT_TRUE(netF->Panel1->isVisible());
    EXPECT_TRUE(netF->Panel4->isVisible());
    EXPECT_FALSE(netF->Panel5->isVisible());
    EXPECT_EQ(netF->EmailL->text(), "ion.popescu@primarie.ro");
    EXPECT_EQ(netF->DataExpL->text(), "31.12.2099");
    ASSERT_FALSE(mesaje.apeluri.empty());
    EXPECT_EQ(mesaje.apeluri[0].titlu, "Mesaj de la Server");
    EXPECT_EQ(mesaje.apeluri[0].text, "\rBine ati venit!");

    netF->CodConf->setText("123");
    netF->CheckCodB->click();
    EXPECT_FALSE(netF->Panel1->isVisible());
    EXPECT_TRUE(netF->Panel5->isVisible());

    netF->SaveBut->click();
    netF->LoadBut->click();
    ASSERT_TRUE(netF->Panel6->isVisible());
    ASSERT_NE(netF->S1(), nullptr);
    EXPECT_EQ(netF->S1()->recordCount(), 1);
    EXPECT_EQ(netF->S1()->fieldByName("OBS").asString(), "Copie de test");
    EXPECT_EQ(netF->S1()->fieldByName("DATA").asString(), "09.12.2025");
    EXPECT_EQ(netF->S1()->fieldByName("ORA").asString(), "12:01:26");
    EXPECT_TRUE(netF->DelSB->isEnabled());

    netF->DelSB->click();
    EXPECT_EQ(netF->S1()->recordCount(), 0);
    EXPECT_FALSE(netF->DelSB->isEnabled());
    netF->BackBut->click();
    EXPECT_TRUE(netF->Panel5->isVisible());
  });
  EXPECT_FALSE(netF->Execute());
  server->CuCont([](ContFictiv& c) {
    EXPECT_TRUE(c.confirmat);
    EXPECT_TRUE(c.salvari.empty());
  });
  // The uploaded copy was an archive of the data folder.
  const auto conexiuni = server->Conexiuni();
  ASSERT_GE(conexiuni.size(), 3u);
  EXPECT_EQ(conexiuni[2].comanda.linii, std::vector<std::string>{"/PUT_FILE Copie de test"});
  const fs::path copie = env.dir() / "copie.za4";
  zav::test::scrieFisier(copie, conexiuni[2].comanda.atasamente.at(0).second);
  fs::create_directories(env.dir() / "despachetat");
  DespacheteazaArhiva(copie, env.dir() / "despachetat");
  EXPECT_EQ(zav::test::citesteFisier(env.dir() / "despachetat" / "Dosare.dbf"), "datele de azi");
  // The account is remembered, readable by its owner only.
  EXPECT_EQ(servicii.CitesteSetare("CONST", "MEMOPASS", ""), "DA");
  EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), "080065082079076065049");
  struct stat st {};
  ASSERT_EQ(::stat((servicii.Foldere().ProgDir / "Local.set").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing of the exchanges stays in the temporary folder.
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
}

TEST_F(TNetFTest, AfterAPasswordChangeTheWindowGoesOnWithTheNewPassword) {
  servicii.ScrieSetare("CONST", "MEMOPASS", "DA");
  servicii.ScrieLocalSet("CONST", "EM", CodeazaCifre("ion.popescu@primarie.ro"));
  servicii.ScrieLocalSet("CONST", "PS", CodeazaCifre("PAROLA1"));
  zav::test::InFereastra(netF.get(), [&] {
    EXPECT_EQ(netF->Email->text(), "ion.popescu@primarie.ro");
    EXPECT_EQ(netF->Pass->text(), "PAROLA1");
    netF->LoginB->click();
    zav::test::InFereastra(&editPass, [&] {
      QTest::keyClicks(editPass.PassN, "noua parola");
      editPass.MemoBut->click();
    });
    netF->PassChangeB->click();
    netF->LoadBut->click();
    EXPECT_TRUE(netF->Panel6->isVisible());
    netF->close();
  });
  netF->Execute();
  server->CuCont([](ContFictiv& c) { EXPECT_EQ(c.parola, "NOUA PAROLA"); });
  EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), CodeazaCifre("NOUA PAROLA"));
  for (const auto& apel : mesaje.apeluri) EXPECT_EQ(apel.titlu, "Mesaj de la Server") << apel.text.toStdString();
}

TEST_F(TNetFTest, ARefusedDeleteKeepsTheRowAndSaysSo) {
  struct Caz {
    const char* nume;
    std::function<void(ContFictiv&)> peServer;  // what changes on the server after the list came
    std::vector<std::pair<QString, QString>> mesaje;  // after the delete's confirmation
    int randuriRamase;
  };
  const Caz cazuri[] = {
      {"sters", [](ContFictiv&) {}, {}, 0},
      {"/DEL NO", [](ContFictiv& c) { c.refuzaStergerea = true; },
       {{"Stergere Salvare", "\rServerul a refuzat stergerea!\rSalvarea nu a fost stearsa."}}, 1},
      {"/PASS NO", [](ContFictiv& c) { c.parola = "ALTA"; },
       {{"Conectare la server", "\rParola este incorecta!"}}, 1},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    server->CuCont([](ContFictiv& c) {
      c = ContFictiv{};
      c.salvari = {{4, 46000.25, "Copia de luni", "ARHIVA"}};
    });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    int randuri = -1;
    bool stergereActiva = false;
    std::string peDisc;
    zav::test::InFereastra(netF.get(), [&] {
      Autentificare();
      netF->LoadBut->click();
      ASSERT_EQ(netF->S1()->recordCount(), 1);
      server->CuCont(caz.peServer);
      mesaje.apeluri.clear();
      netF->DelSB->click();
      randuri = netF->S1()->recordCount();
      stergereActiva = netF->DelSB->isEnabled();
      // The list on disk is what the window shows.
      Connection conexiune(servicii.Foldere().TempDir);
      Query stoc(conexiune);
      stoc.setSqlLines({"SELECT OBS FROM \"Stoc.dbf\""});
      stoc.open();
      for (stoc.first(); !stoc.eof(); stoc.next()) peDisc += stoc.fieldByName("OBS").asString() + ";";
    });
    netF->Execute();
    std::vector<std::pair<QString, QString>> vazute = mesajeFaraServer();
    ASSERT_FALSE(vazute.empty());
    EXPECT_EQ(vazute.front().second, "\rDoriti sa stergeti salvarea selectata?");
    vazute.erase(vazute.begin());
    EXPECT_EQ(vazute, caz.mesaje);
    EXPECT_EQ(randuri, caz.randuriRamase);
    EXPECT_EQ(stergereActiva, caz.randuriRamase > 0);
    EXPECT_EQ(peDisc, caz.randuriRamase > 0 ? "Copia de luni;" : "");
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(static_cast<int>(c.salvari.size()), caz.randuriRamase); });
  }
}

TEST_F(TNetFTest, OnlyAConfirmedPasswordChangeIsAdoptedAndRemembered) {
  struct Caz {
    std::string raspunsSetPass;  // the reply's "/SET_PASS" value; empty: no such line
    std::vector<std::pair<QString, QString>> mesaje;
    QString parolaInFereastra;
  };
  const std::pair<QString, QString> neconfirmat{
      "Schimbare parola", "\rServerul nu a confirmat noua parola!\rSe foloseste in continuare parola veche."};
  const Caz cazuri[] = {
      {"OK", {}, "NOUA PAROLA"},
      {"NO", {neconfirmat}, "PAROLA1"},
      {"", {neconfirmat}, "PAROLA1"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.raspunsSetPass);
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      c.raspunsSetPass = caz.raspunsSetPass;
    });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    servicii.ScrieSetare("CONST", "MEMOPASS", "DA");
    servicii.ScrieLocalSet("CONST", "EM", CodeazaCifre("ion.popescu@primarie.ro"));
    servicii.ScrieLocalSet("CONST", "PS", CodeazaCifre("PAROLA1"));
    QString parola;
    zav::test::InFereastra(netF.get(), [&] {
      netF->LoginB->click();
      zav::test::InFereastra(&editPass, [&] {
        QTest::keyClicks(editPass.PassN, "noua parola");
        editPass.MemoBut->click();
      });
      netF->PassChangeB->click();
      parola = netF->Pass->text();
    });
    netF->Execute();
    EXPECT_EQ(mesajeFaraServer(), caz.mesaje);
    EXPECT_EQ(parola, caz.parolaInFereastra);
    EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), CodeazaCifre(parola.toStdString()));
  }
}

TEST_F(TNetFTest, ADownloadedCopyReplacesTheDataAndEndsTheRun) {
  const fs::path sursa = env.dir() / "sursa";
  zav::test::scrieFisier(sursa / "ZAV4.set", "datele de ieri");  // a table must be one: it is opened first
  const fs::path arhiva = env.dir() / "ieri.za4";
  ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
  server->CuCont([&](ContFictiv& c) {
    c.salvari.push_back({7, 46000.25, "Ieri", zav::test::citesteFisier(arhiva)});
  });
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    netF->LoadBut->click();
    netF->LoadSB->click();
  });
  EXPECT_TRUE(netF->Execute());
  EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "ZAV4.set"), "datele de ieri");
  EXPECT_EQ(zav::test::citesteFisier(FolderDataBAK(servicii.Foldere().ProgDir) / "Dosare.dbf"),
            "datele de azi");
  EXPECT_EQ(server->Conexiuni().back().comanda.linii, std::vector<std::string>{"/GET_FILE 7"});
}

TEST_F(TNetFTest, AnExpiredAccountShowsTheNoticeAndRefusesUploads) {
  server->CuCont([](ContFictiv& c) {
    c.dataExp = "08.12.2025";  // the server's day is 09.12.2025
  });
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    EXPECT_TRUE(netF->EroTxt->isVisible());
    netF->SaveBut->click();
    netF->close();
  });
  netF->Execute();
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].text, "\rContul dvs a expirat!\rCititi mesajul scris cu rosu!");
  server->CuCont([](ContFictiv& c) { EXPECT_TRUE(c.salvari.empty()); });
}

TEST_F(TNetFTest, AnArchiveGivenAtOpeningIsUploadedRightAfterTheLogin) {
  const fs::path arhiva = env.dir() / "20260315_0.za4";
  zav::test::scrieFisier(arhiva, "ARHIVA");
  zav::test::InFereastra(netF.get(), [&] { Autentificare(); });
  netF->Execute(arhiva);
  EXPECT_FALSE(netF->isVisible());
  server->CuCont([](ContFictiv& c) {
    ASSERT_EQ(c.salvari.size(), 1u);
    EXPECT_EQ(c.salvari[0].obs, "Salvare la inchiderea programului.");
    EXPECT_EQ(c.salvari[0].octeti, "ARHIVA");
  });
  EXPECT_TRUE(fs::exists(arhiva));
}

TEST_F(TNetFTest, WhileAnExchangeRunsEveryOperationIsDisabledAndClosingStopsIt) {
  server = std::make_unique<zav::test::ServerBackupLoopback>(Comportament::TacutDupaComanda);
  // The window is closed long before the server's silence could end the wait, even on a busy
  // machine.
  netF = fereastra(mesaje, 60000);
  std::vector<bool> activ;
  zav::test::InFereastra(netF.get(), [&] {
    QTimer::singleShot(150, [&] {
      for (QWidget* w : {static_cast<QWidget*>(netF->LoginB), static_cast<QWidget*>(netF->SaveBut),
                         static_cast<QWidget*>(netF->LoadBut), static_cast<QWidget*>(netF->CheckCodB)}) {
        activ.push_back(w->isEnabled());
      }
      activ.push_back(netF->Panel3->isVisible());
      netF->close();
    });
    Autentificare();
  });
  netF->Execute();
  EXPECT_EQ(activ, (std::vector<bool>{false, false, false, false, true}));
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].text, "\rOprire fortata.");
}

TEST_F(TNetFTest, FieldChecksPointAtTheField) {
  zav::test::InFereastra(netF.get(), [&] {
    netF->Email->setText("ion@x");
    netF->LoginB->click();
    netF->Email->setText("ion.popescu@primarie.ro");
    netF->Pass->setText("  ");
    netF->LoginB->click();
    netF->close();
  });
  netF->Execute();
  ASSERT_EQ(baloane.probleme.size(), 2u);
  EXPECT_EQ(baloane.probleme[0].mesaj, "Email incorect!!");
  EXPECT_EQ(baloane.probleme[0].control, netF->Email);
  EXPECT_EQ(baloane.probleme[1].mesaj, "Lipseste parola!!");
  EXPECT_TRUE(server->Conexiuni().empty());
}

TEST_F(TNetFTest, AWrongPasswordIsToldInTheRealMessageBox) {
  MesajeTErori reale;
  netF = fereastra(reale);
  QString vazut;
  zav::test::InFereastra(netF.get(), [&] {
    QTimer* apasa = new QTimer(netF.get());
    QObject::connect(apasa, &QTimer::timeout, [&, apasa] {
      auto* cutie = qobject_cast<TErori*>(QApplication::activeModalWidget());
      if (cutie == nullptr) return;
      vazut = cutie->Label1->text() + "|" + cutie->EroText->text();
      apasa->stop();
      cutie->BE4->click();
    });
    apasa->start(20);
    Autentificare("gresita");
    EXPECT_TRUE(netF->SendPassB->isVisible());
    netF->close();
  });
  netF->Execute();
  EXPECT_TRUE(vazut.startsWith("Conectare la server|")) << vazut.toStdString();
  EXPECT_TRUE(vazut.contains("Parola este incorecta!")) << vazut.toStdString();
}

}  // namespace
