// The backup window against the loopback servers, as the operator uses it: login, the code of a
// new account, uploading, listing, deleting and restoring copies, the password change, the
// expired account, and the buttons while an exchange runs. One test answers the real message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "ArhivaZa4.h"
#include "Connection.h"
#include "CodareCont.h"
#include "FormeOnlineSupport.h"
#include "MesajeInregistrate.h"
#include "Query.h"
#include "RestaurareDate.h"
#include "RestaurareInCurs.h"
#include "ServerBackupLoopback.h"
#include "ServerHttpLoopback.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TDBFOperatie.h"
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

// The web server serves the backup server's address file. The backup server is held by pointer so
// a test can swap it for another behaviour before rebuilding the window.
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
    // Built after form4's locality is set, so the window's locality lambda has a value to read.
    netF = fereastra(mesaje);
  }

  static FoldereRulare foldere() { return zav::test::FoldereCuDate("datele de azi"); }

  // Each call builds a fresh window bound to the given message sink and pointed at both loopback
  // servers. Tests that rebuild it get a window with no state left from an earlier case.
  std::unique_ptr<TNetF> fereastra(IMesaje& m, int asteptareMs = 2000) {
    auto f = std::make_unique<TNetF>(DependenteTNetF{servicii, m, baloane, [this] { return form4.LocalitateSiJudet(); }, form6, editPass});
    ConfigurareBackup c;
    c.serverWeb = QString::fromStdString(web.Adresa());
    c.port = server->Port();
    c.asteptareMs = asteptareMs;
    f->SeteazaConfigurare(c);
    // The stub accepts the remark prompt with quotes and runs of spaces in it. The first test
    // shows the server receives it with the quotes dropped and the spaces collapsed.
    f->CereObservatii = [](QString& text) {
      text = "Copie \"de\"   test";
      return true;
    };
    return f;
  }

  // The e-mail has spaces around it, which the window trims, as EmailL shows. The password is
  // typed in lower case while the account holds PAROLA1, so the login works only because the
  // window uppercases it.
  void Autentificare(const QString& parola = "parola1") {
    netF->Email->setText(" ion.popescu@primarie.ro ");
    netF->Pass->clear();
    // The password goes in through key clicks rather than setText, so it passes through the box's
    // input handling.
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
    // With this checked, a login remembers the account: MEMOPASS becomes DA and the password is
    // written to Local.set.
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

    // A correct code confirms the account and moves the window from the confirmation panel to the
    // operations panel.
    netF->CodConf->setText("123");
    netF->CheckCodB->click();
    EXPECT_FALSE(netF->Panel1->isVisible());
    EXPECT_TRUE(netF->Panel5->isVisible());

    // SaveBut uploads a copy with the stubbed remark. LoadBut then lists the server's copies into
    // S1 on Panel6.
    netF->SaveBut->click();
    netF->LoadBut->click();
    ASSERT_TRUE(netF->Panel6->isVisible());
    ASSERT_NE(netF->S1(), nullptr);
    EXPECT_EQ(netF->S1()->recordCount(), 1);
    EXPECT_EQ(netF->S1()->fieldByName("OBS").asString(), "Copie de test");
    EXPECT_EQ(netF->S1()->fieldByName("DATA").asString(), "09.12.2025");
    EXPECT_EQ(netF->S1()->fieldByName("ORA").asString(), "12:01:26");
    EXPECT_TRUE(netF->DelSB->isEnabled());

    // The confirmation is answered yes, so the row goes away. DelSB is disabled once the list is
    // empty.
    netF->DelSB->click();
    EXPECT_EQ(netF->S1()->recordCount(), 0);
    EXPECT_FALSE(netF->DelSB->isEnabled());
    netF->BackBut->click();
    EXPECT_TRUE(netF->Panel5->isVisible());
  });
  // Execute returns false when the window closes without a restore; the download test expects
  // true.
  EXPECT_FALSE(netF->Execute());
  server->CuCont([](ContFictiv& c) {
    EXPECT_TRUE(c.confirmat);
    EXPECT_TRUE(c.salvari.empty());
  });
  // The uploaded copy was an archive of the data folder.
  const auto conexiuni = server->Conexiuni();
  // Connections 0 and 1 are the login and the code check, so the save's three connections start at
  // index 2.
  ASSERT_GE(conexiuni.size(), 5u);
  // The upload is confirmed by the lists taken before and after it.
  EXPECT_EQ(conexiuni[2].comanda.linii, std::vector<std::string>{"/GET_STOC"});
  EXPECT_EQ(conexiuni[3].comanda.linii, std::vector<std::string>{"/PUT_FILE Copie de test"});
  EXPECT_EQ(conexiuni[4].comanda.linii, std::vector<std::string>{"/GET_STOC"});
  const fs::path copie = env.dir() / "copie.za4";
  // The first attachment of the upload is written out and unpacked. It holds the Dosare.dbf that
  // foldere() seeded into the data folder.
  zav::test::scrieFisier(copie, conexiuni[3].comanda.atasamente.at(0).second);
  fs::create_directories(env.dir() / "despachetat");
  DespacheteazaArhiva(copie, env.dir() / "despachetat");
  EXPECT_EQ(zav::test::citesteFisier(env.dir() / "despachetat" / "Dosare.dbf"), "datele de azi");
  // The account is remembered, readable by its owner only.
  EXPECT_EQ(servicii.CitesteSetare("CONST", "MEMOPASS", ""), "DA");
  // The password is kept in Local.set only in this digit form, never as the typed text.
  EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), "080065082079076065049");
  struct stat st {};
  ASSERT_EQ(::stat((servicii.Foldere().ProgDir / "Local.set").c_str(), &st), 0);
  // Mode 0600: read and write for the owner only, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing of the exchanges stays in the temporary folder.
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
}

// The code of a new account as the clerk enters it from the e-mail: a letter typed, or a text
// pasted that is no code, is refused at the box with the balloon saying how the code is typed; the
// code pasted as the e-mail writes it, zeros first, confirms the account.
TEST_F(TNetFTest, TheAccountCodeIsPastedAsTheEmailWritesItAndWhatIsNoCodeIsSaidAtTheBox) {
  server->CuCont([](ContFictiv& c) {
    c.confirmat = false;
    // The code is a plain number. Its leading zeros come only from how it is written in the e-mail
    // and pasted.
    c.cod = 4512;
  });
  QString aratat;
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    ASSERT_TRUE(netF->CodConf->isVisible());
    QTest::mouseClick(netF->CodConf, Qt::LeftButton);
    // A typed letter is refused. The pasted 'cod 004512' below is refused too, so each raises a
    // balloon on CodConf.
    QTest::keyClicks(netF->CodConf, "c");
    QGuiApplication::clipboard()->setText("cod 004512");
    QTest::keyClick(netF->CodConf, Qt::Key_Insert, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText("004512\n");
    netF->CodConf->selectAll();
    // Pasting over the whole selection replaces the refused text with the code and its trailing
    // line break.
    QTest::keyClick(netF->CodConf, Qt::Key_V, Qt::ControlModifier);
    aratat = netF->CodConf->text();
    netF->CheckCodB->click();
    EXPECT_TRUE(netF->Panel5->isVisible()) << "the account is confirmed";
  });
  netF->Execute();
  // The box shows the code without its leading zeros, while the command sent at the check still
  // carries 004512.
  EXPECT_EQ(aratat, "4512");
  ASSERT_EQ(baloane.probleme.size(), 2u) << "the letter and the text pasted";
  for (const auto& problema : baloane.probleme) {
    EXPECT_EQ(problema.control, netF->CodConf);
    EXPECT_EQ(problema.mesaj, "Se scriu numai cifre, cel mult 8.");
  }
  const auto conexiuni = server->Conexiuni();
  ASSERT_GE(conexiuni.size(), 2u);
  // The check and the /INFO that follows it go in the same connection.
  EXPECT_EQ(conexiuni[1].comanda.linii, (std::vector<std::string>{"/CHECKCOD 004512", "/INFO"}));
  server->CuCont([](ContFictiv& c) { EXPECT_TRUE(c.confirmat); });
}

// A remark pasted over several lines goes to the server as the one line its box showed; a new
// password pasted over several lines is refused at its box, and the server keeps the old one.
TEST_F(TNetFTest, ARemarkOrAPasswordPastedOverSeveralLinesNeverBreaksTheCommand) {
  // Traced: the CR LF between the two lines becomes one space and the trailing CR LF is dropped,
  // which gives 'Copie lunara Decembrie'.
  netF->CereObservatii = [](QString& text) {
    text = "Copie lunara\r\nDecembrie\r\n";
    return true;
  };
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    netF->SaveBut->click();
    zav::test::InFereastra(&editPass, [&] {
      QGuiApplication::clipboard()->setText("noua\nparola");
      QTest::keyClick(editPass.PassN, Qt::Key_V, Qt::ControlModifier);
      editPass.MemoBut->click();
      // The password dialog stays open after a refused password, so its nested callback can check
      // that it is still visible.
      EXPECT_TRUE(editPass.isVisible()) << "a password over two lines was taken";
    });
    netF->PassChangeB->click();
  });
  netF->Execute();
  ASSERT_FALSE(baloane.probleme.empty());
  EXPECT_EQ(baloane.probleme.back().control, editPass.PassN);
  EXPECT_EQ(baloane.probleme.back().mesaj, "Parola nu poate avea mai multe randuri: scrieti-o pe un singur rand.");
  std::vector<std::vector<std::string>> comenzi;
  for (const auto& conexiune : server->Conexiuni()) comenzi.push_back(conexiune.comanda.linii);
  EXPECT_NE(std::find(comenzi.begin(), comenzi.end(), std::vector<std::string>{"/PUT_FILE Copie lunara Decembrie"}),
            comenzi.end());
  // rfind with position 0 is a prefix test: no connection's first line may begin with /SET_PASS.
  for (const auto& linii : comenzi) EXPECT_NE(linii.front().rfind("/SET_PASS", 0), 0u) << linii.front();
  server->CuCont([](ContFictiv& c) { EXPECT_EQ(c.parola, "PAROLA1"); });
}

TEST_F(TNetFTest, AfterAPasswordChangeTheWindowGoesOnWithTheNewPassword) {
  // With MEMOPASS set and the e-mail and password stored through CodeazaCifre, the window fills
  // both boxes by itself when it opens.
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
    // This list is sent after the change. It succeeds only if the window now logs in with the new
    // password.
    netF->LoadBut->click();
    EXPECT_TRUE(netF->Panel6->isVisible());
    netF->close();
  });
  netF->Execute();
  server->CuCont([](ContFictiv& c) { EXPECT_EQ(c.parola, "NOUA PAROLA"); });
  // The server and Local.set both hold the new password uppercased.
  EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), CodeazaCifre("NOUA PAROLA"));
  for (const auto& apel : mesaje.apeluri) EXPECT_EQ(apel.titlu, "Mesaj de la Server") << apel.text.toStdString();
}

TEST_F(TNetFTest, ARefusedDeleteKeepsTheRowAndSaysSo) {
  struct Caz {
    const char* nume;
    // Applied after the list came, so the delete meets a server that has changed under it.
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
    // Each case resets the account to a single copy and rebuilds the window, so no state carries
    // over from the previous case.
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
      // Cleared so that only messages from the delete are compared. The first of them must be its
      // confirmation question.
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
    // DelSB stays enabled exactly when rows remain.
    EXPECT_EQ(stergereActiva, caz.randuriRamase > 0);
    EXPECT_EQ(peDisc, caz.randuriRamase > 0 ? "Copia de luni;" : "");
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(static_cast<int>(c.salvari.size()), caz.randuriRamase); });
  }
}

// The server's id of a copy is its text: a delete removes the one row it names from the list,
// whatever the id holds, and an id with a line break is never sent back as a command.
TEST_F(TNetFTest, ADeleteRemovesOnlyTheRowOfItsIdWhateverTheIdHolds) {
  struct Caz {
    std::string id;
    int randuriRamase;  // in the list, and copies on the server
    std::vector<std::pair<QString, QString>> mesaje;  // after the delete's confirmation
  };
  const Caz cazuri[] = {
      {"7 OR IDSTOC<>'7'", 1, {}},
      {"7'", 1, {}},
      {"7\r\n/DEL 8", 2, {{"Transmitere date", "\rServerul a dat salvarii un cod nepermis!"}}},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.id);
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      c.salvari = {{7, 46000.25, "Prima", "ARHIVA", caz.id}, {8, 46000.5, "A doua", "ARHIVA", "8"}};
    });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    std::vector<std::string> ramase;
    zav::test::InFereastra(netF.get(), [&] {
      Autentificare();
      netF->LoadBut->click();
      ASSERT_EQ(netF->S1()->recordCount(), 2);
      // Selecting the row by its id makes DelSB act on the case's row rather than on whatever row
      // is current.
      ASSERT_TRUE(netF->S1()->locate("IDSTOC", zav::db::Value(caz.id)));
      mesaje.apeluri.clear();
      netF->DelSB->click();
      for (netF->S1()->first(); !netF->S1()->eof(); netF->S1()->next())
        ramase.push_back(netF->S1()->fieldByName("OBS").asString());
    });
    netF->Execute();
    std::vector<std::pair<QString, QString>> vazute = mesajeFaraServer();
    ASSERT_FALSE(vazute.empty());
    vazute.erase(vazute.begin());
    EXPECT_EQ(vazute, caz.mesaje) << (vazute.empty() ? "" : vazute.front().first.toStdString() + ": " + vazute.front().second.toStdString());
    const std::vector<std::string> asteptate =
        caz.randuriRamase == 1 ? std::vector<std::string>{"A doua"} : std::vector<std::string>{"Prima", "A doua"};
    EXPECT_EQ(ramase, asteptate);
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(static_cast<int>(c.salvari.size()), caz.randuriRamase); });
  }
}

TEST_F(TNetFTest, ANewPasswordIsAdoptedUnlessTheReplyRefusesItOrBroke) {
  struct Caz {
    const char* nume;
    std::function<void(ContFictiv&)> peServer;
    std::vector<std::pair<QString, QString>> mesaje;
    QString parolaInFereastra;  // also the one remembered in Local.set
    std::string parolaPeServer;
  };
  const QString veche = "\rSe foloseste in continuare parola veche.";
  const Caz cazuri[] = {
      // The protocol's own answer: the change is made and told in a message only.
      {"doar mesaj", [](ContFictiv& c) { c.raspunsSetPass = ""; }, {}, "NOUA PAROLA", "NOUA PAROLA"},
      {"/SET_PASS OK", [](ContFictiv& c) { c.raspunsSetPass = "OK"; }, {}, "NOUA PAROLA", "NOUA PAROLA"},
      {"/SET_PASS NO", [](ContFictiv& c) { c.raspunsSetPass = "NO"; },
       {{"Schimbare parola", "\rServerul a refuzat noua parola!" + veche}}, "PAROLA1", "PAROLA1"},
      {"/PASS NO", [](ContFictiv& c) { c.parola = "ALTA"; },
       {{"Conectare la server", "\rParola este incorecta!"}}, "PAROLA1", "ALTA"},
      // The server made the change, then the reply broke off.
      {"taiat", [](ContFictiv& c) { c.taieRaspunsulLa = "/SET_PASS"; },
       {{"Transmitere date",
         "\rEroare la transmisie.\rNu se stie daca parola a fost schimbata pe server!" + veche}},
       "PAROLA1", "NOUA PAROLA"},
  };
  // Set once before the loop, so every case runs against the same packet setting.
  server->SeteazaMarimePachet(16);
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    // Each case starts with a fresh account. The password and remembered settings are also
    // rewritten, because a previous case may have changed them.
    server->CuCont([&](ContFictiv& c) { c = ContFictiv{}; });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    servicii.ScrieSetare("CONST", "MEMOPASS", "DA");
    servicii.ScrieLocalSet("CONST", "EM", CodeazaCifre("ion.popescu@primarie.ro"));
    servicii.ScrieLocalSet("CONST", "PS", CodeazaCifre("PAROLA1"));
    QString parola;
    zav::test::InFereastra(netF.get(), [&] {
      netF->LoginB->click();
      // Changed only after the login, so just the password change meets the altered server.
      server->CuCont(caz.peServer);
      zav::test::InFereastra(&editPass, [&] {
        QTest::keyClicks(editPass.PassN, "noua parola");
        editPass.MemoBut->click();
      });
      netF->PassChangeB->click();
      // Read while the window is open: the password the window goes on using, which must match the
      // one remembered in Local.set.
      parola = netF->Pass->text();
    });
    netF->Execute();
    EXPECT_EQ(mesajeFaraServer(), caz.mesaje);
    EXPECT_EQ(parola, caz.parolaInFereastra);
    EXPECT_EQ(servicii.CitesteLocalSet("CONST", "PS", ""), CodeazaCifre(caz.parolaInFereastra.toStdString()));
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(c.parola, caz.parolaPeServer); });
    // No outcome, including the reply that broke off, leaves files in the temporary folder.
    EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
  }
}

TEST_F(TNetFTest, ADownloadedCopyReplacesTheDataAndEndsTheRun) {
  const fs::path sursa = env.dir() / "sursa";
  zav::test::scrieFisier(sursa / "ZAV4.set", "datele de ieri");
  zav::test::creeazaTabeleDeRestaurat(sursa);
  const fs::path arhiva = env.dir() / "ieri.za4";
  // The copy on the server is an archive of 'sursa', whose ZAV4.set holds different text from the
  // current data.
  ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
  server->CuCont([&](ContFictiv& c) {
    c.salvari.push_back({7, 46000.25, "Ieri", zav::test::citesteFisier(arhiva)});
  });
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    netF->LoadBut->click();
    netF->LoadSB->click();
  });
  // A restored download ends the run, which Execute reports as true.
  EXPECT_TRUE(netF->Execute());
  EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "ZAV4.set"), "datele de ieri");
  // The data that was replaced is moved to FolderDataBAK rather than deleted.
  EXPECT_EQ(zav::test::citesteFisier(FolderDataBAK(servicii.Foldere().ProgDir) / "Dosare.dbf"),
            "datele de azi");
  EXPECT_EQ(server->Conexiuni().back().comanda.linii, std::vector<std::string>{"/GET_FILE 7"});
}

/// A downloaded copy that cannot replace the data: one without the registry's tables, and one that
/// comes while another writer holds the data folder's write lock. The data stays as it was, the
/// clerk is told why, and the run goes on.
TEST_F(TNetFTest, ADownloadedCopyThatCannotReplaceTheDataLeavesItAndSaysWhy) {
  struct Caz {
    const char* nume;
    bool tabele;    // the copy holds the registry's tables
    bool scriitor;  // another writer holds the data folder's write lock meanwhile
    QString cauza;
  };
  const Caz cazuri[] = {
      {"a copy without the registry's tables", false, false, "nu contine nici un tabel"},
      {"a copy restored while another writer writes", true, true, "scrie in date"},
  };
  struct AsteptareScurta {
    // The wait for other writers is shortened to 300 ms for this test. The destructor restores the
    // default with {}, even when the test stops early.
    AsteptareScurta() { SeteazaAsteptareaScriitorilor(std::chrono::milliseconds(300)); }
    ~AsteptareScurta() { SeteazaAsteptareaScriitorilor({}); }
  } asteptare;
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    const fs::path sursa = env.dir() / caz.nume;
    zav::test::scrieFisier(sursa / "ZAV4.set", "datele de ieri");
    if (caz.tabele) zav::test::creeazaTabeleDeRestaurat(sursa);
    // Both cases reuse one archive path, each rebuilt from its own source folder.
    const fs::path arhiva = env.dir() / "ieri.za4";
    ImpacheteazaFisiere(ListaFisiere(sursa), arhiva);
    server->CuCont([&](ContFictiv& c) { c.salvari = {{7, 46000.25, "Ieri", zav::test::citesteFisier(arhiva)}}; });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    std::optional<TDBFOperatie> scriitor;
    // The optional holds the writer's lock only for the 'scriitor' case. It is released further
    // down before the data is read back.
    if (caz.scriitor) scriitor.emplace(servicii.Foldere().DataDir, true);
    zav::test::InFereastra(netF.get(), [&] {
      Autentificare();
      netF->LoadBut->click();
      netF->LoadSB->click();
      netF->close();
    });
    EXPECT_FALSE(netF->Execute()) << "the run ends as if the data were replaced";
    scriitor.reset();
    EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "Dosare.dbf"), "datele de azi");
    // No backup folder exists, which shows that no step of the replacement ran.
    EXPECT_FALSE(fs::exists(FolderDataBAK(servicii.Foldere().ProgDir)));
    ASSERT_FALSE(mesaje.apeluri.empty());
    EXPECT_EQ(mesaje.apeluri.back().titlu, "Restaurare date");
    EXPECT_TRUE(mesaje.apeluri.back().text.startsWith("Restaurare esuata!")) << mesaje.apeluri.back().text.toStdString();
    EXPECT_TRUE(mesaje.apeluri.back().text.contains(caz.cauza)) << mesaje.apeluri.back().text.toStdString();
  }
}

TEST_F(TNetFTest, AnExpiredAccountShowsTheNoticeAndRefusesUploads) {
  server->CuCont([](ContFictiv& c) {
    // The account expired the day before the server's day.
    c.dataExp = "08.12.2025";  // the server's day is 09.12.2025
  });
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    EXPECT_TRUE(netF->EroTxt->isVisible());
    // The upload is refused with one message. The server keeps no copy.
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
  // Given an archive, Execute uploads it right after the login with a fixed remark instead of
  // asking for one, then hides the window.
  netF->Execute(arhiva);
  EXPECT_FALSE(netF->isVisible());
  server->CuCont([](ContFictiv& c) {
    ASSERT_EQ(c.salvari.size(), 1u);
    EXPECT_EQ(c.salvari[0].obs, "Salvare la inchiderea programului.");
    EXPECT_EQ(c.salvari[0].octeti, "ARHIVA");
  });
  // The given archive is left where it was after the upload.
  EXPECT_TRUE(fs::exists(arhiva));
}

TEST_F(TNetFTest, WhileAnExchangeRunsEveryOperationIsDisabledAndClosingStopsIt) {
  // This server goes silent after receiving a command. The window must be rebuilt, because
  // fereastra reads the new server's port.
  server = std::make_unique<zav::test::ServerBackupLoopback>(Comportament::TacutDupaComanda);
  // The window is closed long before the server's silence could end the wait, even on a busy
  // machine.
  netF = fereastra(mesaje, 60000);
  std::vector<bool> activ;
  zav::test::InFereastra(netF.get(), [&] {
    // The timer can fire during Autentificare only because the login's exchange keeps the event
    // loop turning while it waits.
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
  // The four operation buttons are disabled and Panel3 is shown while the exchange runs.
  EXPECT_EQ(activ, (std::vector<bool>{false, false, false, false, true}));
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  // Closing stops the exchange and produces exactly one message, which says it was stopped.
  EXPECT_EQ(mesaje.apeluri[0].text, "\rOprire fortata.");
}

TEST_F(TNetFTest, ADownloadRestoresOnlyTheFileTheServerSent) {
  // The ids come from the server's list; files the test planted inside (once the list came)
  // and outside the temporary folder, and the data, must come through untouched.
  const fs::path afara = env.dir() / "afara.za4";
  const fs::path temp = servicii.Foldere().TempDir;
  const fs::path dateVechi = env.dir() / "vechi";
  zav::test::scrieFisier(dateVechi / "Dosare.dbf", "datele vechi");
  // vechi.za4 inside the temporary folder and afara.za4 outside it both hold an archive of other
  // data. The byte comparisons at the end show that neither was used or changed.
  const fs::path vechi = temp / "vechi.za4";
  ImpacheteazaFisiere(ListaFisiere(dateVechi), vechi);
  fs::copy_file(vechi, afara);
  const std::string octetiVechi = zav::test::citesteFisier(vechi);
  const std::pair<QString, QString> intrebare{
      "Incarcare date", "\rDoriti sa inlocuim datele cu cele din Salvarea selectata?"};
  const std::pair<QString, QString> codNepermis{
      "Incarcare date", "\rServerul a dat salvarii un cod nepermis!\rDatele nu au fost inlocuite."};
  const std::pair<QString, QString> faraSalvare{"Incarcare date", "\rServerul nu a trimis salvarea ceruta!"};
  struct Caz {
    std::string id;
    std::function<void(ContFictiv&)> peServer;
    std::vector<std::pair<QString, QString>> mesaje;
    bool cerut;  // whether "/GET_FILE" reached the server
    bool faraFisiere = true;  // the reply brought no file (one that does replaces the temporary folder's files)
  };
  const Caz cazuri[] = {
      {"../Data/Dosare.dbf", [](ContFictiv&) {}, {codNepermis}, false},
      {"..", [](ContFictiv&) {}, {codNepermis}, false},
      {"../../afara.za4", [](ContFictiv&) {}, {codNepermis}, false},
      {"sub/vechi.za4", [](ContFictiv&) {}, {codNepermis}, false},
      {afara.string(), [](ContFictiv&) {}, {codNepermis}, false},
      {"7\r\n/DEL 7", [](ContFictiv&) {}, {codNepermis}, false},
      // Control characters would add a line of the server's choosing to the command.
      {"7\r\n#ATTACH Srv : 6", [](ContFictiv&) {}, {codNepermis}, false},
      // A local file's name: what is restored is what came, and nothing came.
      {"vechi.za4", [](ContFictiv& c) { c.descarcareFaraAtasament = true; }, {intrebare, faraSalvare}, true},
      {"vechi.za4", [](ContFictiv& c) { c.salvari[0].octeti.clear(); }, {intrebare, faraSalvare}, true},
      {"Stoc.dbf", [](ContFictiv& c) { c.descarcareFaraAtasament = true; }, {intrebare, faraSalvare}, true},
      // Two whole archives came for one copy: neither is taken for it.
      {"8",
       [&octetiVechi](ContFictiv& c) {
         c.salvari[0].octeti = octetiVechi;
         c.atasamenteInPlus = {{"alta.za4", octetiVechi}};
       },
       {intrebare, faraSalvare}, true, false},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.id);
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      c.salvari = {{7, 46000.25, "Ieri", "ARHIVA", caz.id}};
      caz.peServer(c);
    });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    QString idInLista;
    zav::test::InFereastra(netF.get(), [&] {
      Autentificare();
      netF->LoadBut->click();
      ASSERT_EQ(netF->S1()->recordCount(), 1);
      idInLista = QString::fromStdString(netF->S1()->fieldByName("IDSTOC").asString());
      // Rewritten after the list came, so every case finds the planted file, even if an earlier
      // reply replaced the temporary folder's files.
      fs::copy_file(afara, vechi, fs::copy_options::overwrite_existing);
      netF->LoadSB->click();
    });
    EXPECT_FALSE(netF->Execute());
    EXPECT_EQ(idInLista.toStdString(), caz.id);
    EXPECT_EQ(mesajeFaraServer(), caz.mesaje);
    // A request counts as made when the last connection's first line is /GET_FILE followed by the
    // id.
    EXPECT_EQ(server->Conexiuni().back().comanda.linii.at(0) == "/GET_FILE " + caz.id, caz.cerut);
    EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "Dosare.dbf"), "datele de azi");
    EXPECT_FALSE(fs::exists(FolderDataBAK(servicii.Foldere().ProgDir) / "Dosare.dbf"));
    EXPECT_EQ(zav::test::citesteFisier(afara), octetiVechi);
    // Skipped for the case whose reply brought files, because those replace the temporary folder's
    // contents.
    if (caz.faraFisiere) {
      EXPECT_EQ(zav::test::citesteFisier(vechi), octetiVechi);
    }
  }
}

TEST_F(TNetFTest, AListOrADownloadRefusedForThePasswordSaysSo) {
  server->CuCont([](ContFictiv& c) { c.salvari = {{7, 46000.25, "Ieri", "ARHIVA"}}; });
  const std::pair<QString, QString> parolaGresita{"Conectare la server", "\rParola este incorecta!"};
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    // The password changes after the login, so the list meets a refused login.
    server->CuCont([](ContFictiv& c) { c.parola = "ALTA"; });
    mesaje.apeluri.clear();
    netF->LoadBut->click();
    EXPECT_EQ(mesajeFaraServer(), (std::vector<std::pair<QString, QString>>{parolaGresita}));
    EXPECT_FALSE(netF->Panel6->isVisible());
    // The refused list stays on the operations panel and does not show the list panel.
    EXPECT_TRUE(netF->Panel5->isVisible());

    server->CuCont([](ContFictiv& c) { c.parola = "PAROLA1"; });
    netF->LoadBut->click();
    ASSERT_TRUE(netF->Panel6->isVisible());
    server->CuCont([](ContFictiv& c) { c.parola = "ALTA"; });
    mesaje.apeluri.clear();
    // The download is asked for and sent as /GET_FILE 7. The refused login then leaves the data
    // and the temporary folder untouched.
    netF->LoadSB->click();
    EXPECT_EQ(mesajeFaraServer(),
              (std::vector<std::pair<QString, QString>>{
                  {"Incarcare date", "\rDoriti sa inlocuim datele cu cele din Salvarea selectata?"},
                  parolaGresita}));
  });
  EXPECT_FALSE(netF->Execute());
  EXPECT_EQ(server->Conexiuni().back().comanda.linii, std::vector<std::string>{"/GET_FILE 7"});
  EXPECT_EQ(zav::test::citesteFisier(servicii.Foldere().DataDir / "Dosare.dbf"), "datele de azi");
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
}

TEST_F(TNetFTest, AFloodOfServerMessagesShowsABoundedNumberOfBoxes) {
  server->CuCont([](ContFictiv& c) {
    for (int i = 0; i < 60000; ++i) c.mesajeInfo.push_back("m" + std::to_string(i));
  });
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    EXPECT_TRUE(netF->Panel5->isVisible());
  });
  netF->Execute();
  std::vector<QString> casete;
  for (const auto& apel : mesaje.apeluri) {
    if (apel.titlu == "Mesaj de la Server") casete.push_back(apel.text);
  }
  // Only five boxes appear for 60000 messages: the first four show one message each, and the fifth
  // joins the rest.
  ASSERT_EQ(casete.size(), 5u);
  EXPECT_EQ(casete[0], "\rm0");
  EXPECT_EQ(casete[3], "\rm3");
  // The last box joins the rest, as far as a box can hold them, and counts what did not fit.
  EXPECT_TRUE(casete[4].startsWith("\rm4\rm5\rm6\r")) << casete[4].left(40).toStdString();
  EXPECT_LE(casete[4].size(), 4100);
  const QString rest = casete[4].section('\r', -1);
  // Every joined message is preceded by '\r', and one more '\r' opens the closing count line. For
  // example, if 500 messages are joined, the count reads 60000 - 4 - 500 = 59496.
  const int alaturate = static_cast<int>(casete[4].count('\r')) - 1;
  EXPECT_EQ(rest, "... si inca " + QString::number(60000 - 4 - alaturate) + " mesaje de la server.");
  EXPECT_EQ(mesajeFaraServer(), (std::vector<std::pair<QString, QString>>{}));
}

TEST_F(TNetFTest, AnUploadIsDoneOnlyWhenTheServerListsTheNewCopy) {
  const fs::path arhiva = env.dir() / "20260315_0.za4";
  zav::test::scrieFisier(arhiva, "ARHIVA");
  const std::vector<std::pair<QString, QString>> nepastrata = {
      {"Salvare pe server", "\rServerul nu a pastrat salvarea trimisa!"},
      {"Salvare pe server", "\rSalvarea nu s-a facut!"}};
  struct Caz {
    const char* nume;
    bool refuza;
    bool cuFisier;  // opened with an archive to upload, as after a copy at the program's close
    std::vector<std::pair<QString, QString>> mesaje;
    bool fereastraDeschisa;  // after the login and the upload
    std::size_t copiiPeServer;
  };
  const Caz cazuri[] = {
      {"primita", false, false, {}, true, 1},
      {"refuzata", true, false, nepastrata, true, 0},
      {"primita la inchidere", false, true, {}, false, 1},
      {"refuzata la inchidere", true, true, nepastrata, true, 0},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      // The server already holds a copy with the remark used at close. The count check below
      // therefore needs one copy more, and a matching remark alone would not be enough.
      c.salvari = {{3, 46000.25, "Salvare la inchiderea programului.", "MAI VECHE"}};
      c.refuzaSalvarea = caz.refuza;
    });
    mesaje.apeluri.clear();
    netF = fereastra(mesaje);
    netF->CereObservatii = [](QString& text) {
      // Cedilla letters: the server keeps them as the code page's comma-below letters.
      text = QString::fromUtf8("Copia de mar\xC5\xA3i, \xC5\x9Ftiut\xC4\x83");
      return true;
    };
    bool deschisa = false;
    zav::test::InFereastra(netF.get(), [&] {
      Autentificare();
      if (!caz.cuFisier) netF->SaveBut->click();
      deschisa = netF->isVisible();
    });
    // An empty path means no archive was given at opening; the upload then comes from SaveBut.
    netF->Execute(caz.cuFisier ? arhiva : fs::path());
    EXPECT_EQ(mesajeFaraServer(), caz.mesaje);
    // The window closes only after a successful upload at close. A refused one leaves it open.
    EXPECT_EQ(deschisa, caz.fereastraDeschisa);
    std::vector<QString> server_;
    for (const auto& apel : mesaje.apeluri) {
      if (apel.titlu == "Mesaj de la Server") server_.push_back(apel.text);
    }
    // The server's own message is shown as well.
    EXPECT_EQ(server_, std::vector<QString>{caz.refuza ? "\rNu mai aveti loc pentru salvari pe server!"
                                                       : "\rSalvarea a fost primita."});
    // The +1 counts the older copy the server held from the start.
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(c.salvari.size(), caz.copiiPeServer + 1); });
    EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
    // Neither outcome changes the archive given at opening.
    EXPECT_EQ(zav::test::citesteFisier(arhiva), "ARHIVA");
  }
}

TEST_F(TNetFTest, AnArchiveOver2GiBIsRefusedBeforeTheUpload) {
  // A sparse file: its size is 2 GiB and a byte, without the disk space.
  const fs::path arhiva = env.dir() / "mare.za4";
  zav::test::scrieFisier(arhiva, "");
  // Traced: 2^31 + 1 bytes divided by 1048576 is just over 2048, which the message shows as 2048
  // MB.
  fs::resize_file(arhiva, (std::uintmax_t{1} << 31) + 1);
  zav::test::InFereastra(netF.get(), [&] {
    Autentificare();
    EXPECT_TRUE(netF->isVisible());
  });
  netF->Execute(arhiva);
  EXPECT_EQ(mesajeFaraServer(),
            (std::vector<std::pair<QString, QString>>{
                {"Salvare pe server", "\rSalvarea are 2048 MB: serverul primeste salvari de cel mult 2 GB!"},
                {"Salvare pe server", "\rSalvarea nu s-a facut!"}}));
  // Only the login reached the server; nothing was copied into the temporary folder.
  const auto conexiuni = server->Conexiuni();
  ASSERT_EQ(conexiuni.size(), 1u);
  // The size check happens before anything is copied or sent. The only connection made is the
  // login's /INFO.
  EXPECT_EQ(conexiuni[0].comanda.linii, std::vector<std::string>{"/INFO"});
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
  EXPECT_EQ(fs::file_size(arhiva), (std::uintmax_t{1} << 31) + 1);
}

TEST_F(TNetFTest, ClosingTheWindowEndsTheAddressDownload) {
  // The web server holds the address back far longer than the test waits for the close.
  web.Seteaza("/demo/BackUpS/adr.txt", {200, "127.0.0.1", 0, 8000});
  zav::test::InFereastra(netF.get(), [&] {
    auto* inchide = new QTimer(netF.get());
    // Polling every 10 ms, the timer closes the window only once the web server has seen the
    // request, so the close interrupts a download already under way.
    QObject::connect(inchide, &QTimer::timeout, [&, inchide] {
      if (web.Cereri().empty()) return;
      inchide->stop();
      netF->close();
    });
    inchide->start(10);
    Autentificare();
  });
  netF->Execute();
  // The download was ended while the server still held its answer back.
  for (int i = 0; i < 500 && web.Abandonate() == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(web.Abandonate(), 1);
  QTest::qWait(50);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].text, "\rTimp de asteptare prea mare!");
  // The backup server was never contacted, because its address never arrived.
  EXPECT_TRUE(server->Conexiuni().empty());
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
}

TEST_F(TNetFTest, WithNoServerConfiguredTheWindowSaysSo) {
  const char* fost = std::getenv("ZAV4_SERVER_WEB");
  const std::string pastrat = fost != nullptr ? fost : "";
  ::unsetenv("ZAV4_SERVER_WEB");
  netF = std::make_unique<TNetF>(DependenteTNetF{servicii, mesaje, baloane, [this] { return form4.LocalitateSiJudet(); }, form6, editPass});
  netF->SeteazaConfigurare(ConfigurareBackup::Implicita());
  if (fost != nullptr) ::setenv("ZAV4_SERVER_WEB", pastrat.c_str(), 1);
  zav::test::InFereastra(netF.get(), [&] { Autentificare(); });
  netF->Execute();
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Transmitere date");
  EXPECT_EQ(mesaje.apeluri[0].text, "\rNu este configurat niciun server pentru salvari!");
  // With no server configured, not even the address download is attempted.
  EXPECT_TRUE(web.Cereri().empty());
  EXPECT_TRUE(fs::is_empty(servicii.Foldere().TempDir));
}

TEST_F(TNetFTest, FieldChecksPointAtTheField) {
  zav::test::InFereastra(netF.get(), [&] {
    // An address without a dot in its domain raises a balloon on Email. A password of spaces only
    // is then refused as missing.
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
  // Neither refused login reaches the server.
  EXPECT_TRUE(server->Conexiuni().empty());
}

TEST_F(TNetFTest, AWrongPasswordIsToldInTheRealMessageBox) {
  MesajeTErori reale;
  netF = fereastra(reale);
  QString vazut;
  zav::test::InFereastra(netF.get(), [&] {
    QTimer* apasa = new QTimer(netF.get());
    // The timer polls the active modal widget every 20 ms. When it finds the real TErori box, it
    // records the title and text, then dismisses the box with BE4.
    QObject::connect(apasa, &QTimer::timeout, [&, apasa] {
      auto* cutie = qobject_cast<TErori*>(QApplication::activeModalWidget());
      if (cutie == nullptr) return;
      vazut = cutie->Label1->text() + "|" + cutie->EroText->text();
      apasa->stop();
      cutie->BE4->click();
    });
    apasa->start(20);
    Autentificare("gresita");
    // After a wrong password the window offers SendPassB.
    EXPECT_TRUE(netF->SendPassB->isVisible());
    netF->close();
  });
  netF->Execute();
  EXPECT_TRUE(vazut.startsWith("Conectare la server|")) << vazut.toStdString();
  EXPECT_TRUE(vazut.contains("Parola este incorecta!")) << vazut.toStdString();
}

}  // namespace
