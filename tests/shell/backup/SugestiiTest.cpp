// Suggestions and the HTTP download against the loopback web server: the exact request line,
// form-encoding of every value, the answers that count as sent, the download's failures, the
// form's checks and remembered fields; and the main window's and copy form's doors to the
// suggestion and backup windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "CerereSugestie.h"
#include "DescarcareHttp.h"
#include "FormeOnlineSupport.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "ServerHttpLoopback.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TSugestii.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;
using zav::test::RaspunsHttp;

namespace {

// The expectation traces each cleaning step. Double quotes are dropped and the double space
// collapses, so the name becomes Ion+Vasile+Popescu. Spaces go as '+'. Reserved characters such as
// '/', '@', '&', '=', '+' and '%' become %XX escapes.
TEST(CerereSugestie, EveryValueIsCleanedAndFormEncoded) {
  DateSugestie date{"Ion \"Vasile\"  Popescu", "PASCANI / IASI", "0722222777", "ion.popescu@primarie.ro",
                    "  Doua  linii\r\na&b=c+d%  "};
  // The text field is trimmed at both ends and its inner runs of spaces collapse. Its line break
  // stays as %0D%0A, a fixed prefix ending in ': ' goes before it, and one more CR LF is appended
  // at the end.
  EXPECT_EQ(InterogareSugestie(date),
            "nume=Ion+Vasile+Popescu&comuna=PASCANI+%2F+IASI&telefon_fax=0722222777"
            "&mail=ion.popescu%40primarie.ro&produs=ZAVOTA+IV%3A+Doua+linii%0D%0Aa%26b%3Dc%2Bd%25%0D%0A");
  // Romanian letters go as their code page bytes.
  EXPECT_EQ(CodificaValoare("Ia\xC8\x99i {}"), "Ia%BAi+%7B%7D");
}

// Each case starts from the valid `bun` and breaks a single field, so the field VerificaSugestie
// reports must be the one that was changed.
TEST(CerereSugestie, FieldsAreCheckedInOrder) {
  struct Caz {
    DateSugestie date;
    std::optional<CampSugestie> camp;
  };
  // The empty locality is part of the valid data, so VerificaSugestie does not require that field.
  const DateSugestie bun{"Ion", "", "0722222777", "ion.popescu@primarie.ro", "ab"};
  // `cu` copies `bun` and applies one change, so no case fails on more than one field.
  auto cu = [&](auto f) {
    DateSugestie d = bun;
    f(d);
    return d;
  };
  const Caz cazuri[] = {
      {bun, std::nullopt},
      {cu([](DateSugestie& d) { d.nume = " Io "; }), CampSugestie::Nume},
      {cu([](DateSugestie& d) { d.telefon = "12345"; }), CampSugestie::Telefon},
      {cu([](DateSugestie& d) { d.mail = "ion@x"; }), CampSugestie::Mail},
      {cu([](DateSugestie& d) { d.text = "  a  "; }), CampSugestie::Text},
  };
  for (Caz caz : cazuri) {
    auto problema = VerificaSugestie(caz.date);
    // Only the field of the reported problem is compared, not its message. std::nullopt stands for
    // data that is accepted.
    EXPECT_EQ(problema ? std::optional(problema->camp) : std::nullopt, caz.camp);
  }
}

// Each test gets its own temporary folder and loopback web server. url() puts the server's base
// address in front of a path.
class HttpTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  zav::test::ServerHttpLoopback web;
  QString url(const std::string& cale) { return QString::fromStdString(web.Adresa() + cale); }
};

TEST_F(HttpTest, OnlyAWholeSuccessfulBodyIsWritten) {
  struct Caz {
    RaspunsHttp raspuns;
    int rezultat;
  };
  // The third case shows that a non-200 status is refused whatever the body holds. The 2 MiB body
  // is refused, so the download has a size limit at or below that size. Traced drip numbers: nine
  // bytes at 40 ms each take about 360 ms, under the 2000 ms deadline. Thirty bytes at 200 ms each
  // take 6000 ms, over it.
  const Caz cazuri[] = {
      {{200, "adresa"}, HttpDescarcat},
      {{200, ""}, HttpDescarcat},
      {{404, "negasit"}, HttpFaraRaspuns},
      {{500, "eroare"}, HttpFaraRaspuns},
      {{200, "taiat", 10}, HttpFaraRaspuns},
      {{200, std::string(2 * 1024 * 1024, 'x')}, HttpFaraRaspuns},
      // One byte at a time: each comes well within the wait for the next bytes, and only the
      // whole download's deadline ends a body that would take 6 seconds.
      {{200, "127.0.0.1", 0, 0, 40}, HttpDescarcat},
      {{200, std::string(30, 'p'), 0, 0, 200}, HttpFaraRaspuns},
      {{200, "tarziu", 0, 2500}, HttpFaraRaspuns},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.raspuns.corp.substr(0, 20));
    web.Seteaza("/f.txt", caz.raspuns);
    // The same file name is reused in every case, so each case has to remove what it left before
    // the next one runs.
    const fs::path fisier = dir / "f.txt";
    OptiuniHttp optiuni;
    optiuni.asteptareMs = 1000;  // room for a busy machine; the late answer comes well after it
    // termenMs bounds the whole download. The drip cases below depend on it being longer than
    // asteptareMs but shorter than the slow bodies.
    optiuni.termenMs = 2000;
    EXPECT_EQ(HttpGetToFile(url("/f.txt"), fisier, optiuni), caz.rezultat);
    // The file exists only after HttpDescarcat. Any failure must leave neither a partial file nor
    // any other file, as the emptiness check two lines below confirms.
    EXPECT_EQ(fs::exists(fisier), caz.rezultat == HttpDescarcat);
    if (caz.rezultat == HttpDescarcat) {
      EXPECT_EQ(zav::test::citesteFisier(fisier), caz.raspuns.corp);
    }
    fs::remove(fisier);
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
  // A target folder that does not exist gives HttpFaraFisier and is not created. Port 1 has no
  // listener, so the connection itself fails and gives HttpFaraRaspuns.
  EXPECT_EQ(HttpGetToFile(url("/f.txt"), dir / "lipsa" / "f.txt"), HttpFaraFisier);
  EXPECT_EQ(HttpGetToFile("http://127.0.0.1:1/f.txt", dir / "f.txt"), HttpFaraRaspuns);
}

TEST_F(HttpTest, AnAnswerCountsAsSentOnlyWhenItHoldsSucces) {
  // A 200 answer counts as sent only when its body contains SUCCES. An empty body and any other
  // text count as not sent.
  for (auto [corp, trimis] : {std::pair{"<p>SUCCES</p>", true}, {"", false}, {"Eroare", false}}) {
    web.Seteaza("/sugestii.php", {200, corp});
    EXPECT_EQ(TrimiteCerere(url("/sugestii.php?x=1"), dir.path()), trimis) << corp;
  }
  // Even a body holding SUCCES is refused when the status is 500.
  web.Seteaza("/sugestii.php", {500, "SUCCES"});
  EXPECT_FALSE(TrimiteCerere(url("/sugestii.php?x=1"), dir.path()));
  // An answer dripped byte by byte past the deadline is not waited for.
  web.Seteaza("/sugestii.php", {200, "<p>SUCCES</p>" + std::string(20, ' '), 0, 0, 200});
  OptiuniHttp optiuni;
  optiuni.termenMs = 1500;
  EXPECT_FALSE(TrimiteCerere(url("/sugestii.php?x=1"), dir.path(), optiuni));
  // TrimiteCerere is handed the folder for its work and must leave it empty, whatever the answer
  // was.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// This launcher does nothing, so the main window under test can be built without opening anything
// outside the test.
class LauncherGol : public zav::os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

// The members are declared in dependency order. Each form takes references to the services,
// message, balloon, dialog and counter members declared before it.
class FormeOnlineTest : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  zav::test::DialoguriFixe dialoguri;
  LauncherGol launcher;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  // The suggestion form asks form4 for the locality and county through this lambda. That is why
  // the locality set in the constructor shows up in the comuna box.
  TSugestii sugestii{servicii, mesaje, baloane, [this] { return form4.LocalitateSiJudet(); }, contor};
  zav::test::ServerHttpLoopback web;

  FormeOnlineTest() {
    // This runs in the constructor body, after every member exists, so the loopback server's
    // address is known at this point.
    sugestii.SeteazaServer(QString::fromStdString(web.Adresa()));
    form4.Localit->setText("PASCANI");
  }

  // Static because it is called from servicii's initializer, before the fixture object is fully
  // built. The data folder is seeded with a Dosare.dbf holding 'date'.
  static FoldereRulare foldere() { return zav::test::FoldereCuDate("date"); }

};

TEST_F(FormeOnlineTest, ASentSuggestionIsRememberedAndThanked) {
  web.Seteaza("/sugestii.php", {200, "SUCCES"});
  // The mail box is never typed into. The mail value in the request shows that the form fills the
  // box from this machine setting.
  servicii.ScrieSetareMasina("Mail", "ion.popescu@primarie.ro");
  zav::test::InFereastra(&sugestii, [&] {
    EXPECT_EQ(sugestii.windowTitle(), "Trimitere sugestie");
    EXPECT_EQ(sugestii.comuna->text(), "PASCANI / " + form4.JudetC->currentText());
    sugestii.nume->setText("  Ion  Popescu ");
    sugestii.telefon_fax->setText("0722222777");
    sugestii.produs->setPlainText("x");
    // With a one-letter text, the first click must be refused with a single balloon and send
    // nothing. Only the second click, with a longer text, reaches the server.
    sugestii.MemoBut->click();
    sugestii.produs->setPlainText("Un \"program\" bun");
    sugestii.MemoBut->click();
  });
  EXPECT_TRUE(sugestii.Execute());
  ASSERT_EQ(baloane.probleme.size(), 1u);
  EXPECT_EQ(baloane.probleme[0].mesaj, "Sugestia dvs este prea scurta!");
  // The county is whatever form4's combo shows by default, so it is encoded the same way instead
  // of being written out in the expected line.
  const std::string judet = CodificaValoare(form4.JudetC->currentText().toStdString());
  EXPECT_EQ(web.Cereri(), std::vector<std::string>{
      "GET /sugestii.php?nume=Ion+Popescu&comuna=PASCANI+%2F+" + judet +
      "&telefon_fax=0722222777&mail=ion.popescu%40primarie.ro&produs=ZAVOTA+IV%3A+Un+program+bun%0D%0A"
      " HTTP/1.1"});
  // The name is remembered as it was sent, trimmed and with its inner spaces collapsed.
  EXPECT_EQ(servicii.CitesteSetareMasina("SugestieNume", ""), "Ion Popescu");
  EXPECT_EQ(servicii.CitesteSetareMasina("telefon_fax", ""), "0722222777");
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Transmitere Sugestie");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipInformatie);
  // After a sent suggestion the text box is emptied. An information message, and no error, is the
  // only message box shown.
  EXPECT_TRUE(sugestii.produs->toPlainText().isEmpty());
}

TEST_F(FormeOnlineTest, AFailedSuggestionIsReportedAndNotRemembered) {
  // A 404 is a failure even though its body holds SUCCES.
  web.Seteaza("/sugestii.php", {404, "SUCCES"});
  zav::test::InFereastra(&sugestii, [&] {
    sugestii.nume->setText("Ion Popescu");
    sugestii.telefon_fax->setText("0722222777");
    sugestii.mail->setText("ion.popescu@primarie.ro");
    sugestii.produs->setPlainText(QString(5000, 'a'));
    // The text box caps what it holds at kLungimeMaximaSugestie, even when 5000 characters are set
    // from code.
    EXPECT_EQ(sugestii.produs->toPlainText().size(), kLungimeMaximaSugestie);
    sugestii.MemoBut->click();
  });
  EXPECT_FALSE(sugestii.Execute());
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
  EXPECT_TRUE(mesaje.apeluri[0].text.startsWith("Mesajul nu poate fi transmis!"));
  // A failed send leaves the remembered fields untouched.
  EXPECT_EQ(servicii.CitesteSetareMasina("SugestieNume", ""), "");
}

// The four fields are remembered together: when GMT.dII cannot keep one of them (a line break
// pasted into the locality), none is written and the clerk is told, the suggestion sent.
TEST_F(FormeOnlineTest, TheFieldsAreRememberedAllOrNone) {
  web.Seteaza("/sugestii.php", {200, "SUCCES"});
  // Old values are written first, so the test can tell a partial write from none at all.
  const std::pair<const char*, const char*> inainte[] = {{"SugestieNume", "Vechi Nume"},
                                                         {"SugestieComuna", "DEJ / CLUJ"},
                                                         {"Telefon_fax", "0744000111"},
                                                         {"Mail", "vechi@primarie.ro"}};
  for (const auto& [cheie, valoare] : inainte) servicii.ScrieSetareMasina(cheie, valoare);
  // The bytes of GMT.dII are taken before the send. The comparison after it proves that not one
  // byte of the file changed.
  const std::string gmt = zav::test::citesteFisier(servicii.Foldere().WinDir / "GMT.dII");
  std::vector<std::string> avertismente;
  servicii.SeteazaAvertizor([&](const std::string& text) { avertismente.push_back(text); });
  zav::test::InFereastra(&sugestii, [&] {
    sugestii.nume->setText("Ion Popescu");
    sugestii.comuna->clear();
    // The line break is pasted through the keyboard shortcut, the way a clerk would put it in. The
    // ASSERT that follows checks that this premise actually holds.
    QGuiApplication::clipboard()->setText("PASCANI\nIASI");
    sugestii.comuna->setFocus();
    QTest::keyClick(sugestii.comuna, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(sugestii.comuna->text().contains('\n')) << "the line break was not pasted";
    sugestii.produs->setPlainText("Un program bun");
    sugestii.MemoBut->click();
  });
  EXPECT_TRUE(sugestii.Execute());
  // Refusing to remember the fields still lets exactly one request go out.
  EXPECT_EQ(web.Cereri().size(), 1u);
  EXPECT_TRUE(zav::test::citesteFisier(servicii.Foldere().WinDir / "GMT.dII") == gmt)
      << "GMT.dII changed";
  EXPECT_EQ(servicii.CitesteSetareMasina("SugestieNume", ""), "Vechi Nume");
  ASSERT_EQ(avertismente.size(), 1u);
  // A single warning reaches the installed warner, and its text names the line ending as the
  // cause.
  EXPECT_NE(avertismente[0].find("sfarsit de linie"), std::string::npos) << avertismente[0];
}

TEST_F(FormeOnlineTest, TheMainWindowOpensTheSuggestionForm) {
  TForm3 form3{{servicii, mesaje, launcher, form4, form5, form6, logView, contor}};
  // The menu entry is expected to be enabled only once the window has been given the suggestion
  // form.
  form3.SeteazaSugestii(sugestii);
  QAction* condica = form3.PopupMenu2->findChild<QAction*>("Condicadesugestii1");
  ASSERT_NE(condica, nullptr);
  EXPECT_TRUE(condica->isEnabled());
  bool deschis = false;
  // `deschis` flips only if the callback registered for sugestii runs. The test takes that as
  // proof the form opened when the menu entry fired.
  zav::test::InFereastra(&sugestii, [&] { deschis = true; });
  condica->trigger();
  EXPECT_TRUE(deschis);
}

TEST_F(FormeOnlineTest, TheCopyFormOffersTheServerAfterASaveAndOpensTheBackup) {
  std::vector<fs::path> deschideri;
  form6.SeteazaBackupOnline([&](const fs::path& f) { deschideri.push_back(f); });
  // The fixed dialogs answer the save prompt with this path, so SaveBut writes copie.za4 into the
  // test's folder.
  dialoguri.salvat = QString::fromStdString((env.dir() / "copie.za4").string());
  zav::test::InFereastra(&form6, [&] {
    EXPECT_TRUE(form6.ServBut->isEnabled());
    form6.SaveBut->click();
  });
  form6.Execute();
  // The save produces two messages; the second is the question whether to send the copy to the
  // server as well.
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_EQ(mesaje.apeluri[1].titlu, "Copie la Distanta");
  EXPECT_EQ(mesaje.apeluri[1].text, "\rDoriti sa transmiteti salvarea si pe Server?");
  zav::test::InFereastra(&form6, [&] { form6.ServBut->click(); });
  form6.Execute();
  // After the save, the backup callback received the saved archive's path. ServBut by itself
  // passes an empty path.
  EXPECT_EQ(deschideri, (std::vector<fs::path>{env.dir() / "copie.za4", fs::path()}));
}

}  // namespace
