// The backup session against the loopback servers: every operation of the account through the
// backup_client program (a separate process), the exact identification bytes, the password
// change, and each way the server can misbehave, which must end with the operator's message and
// leave no work file behind.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <filesystem>

#include "ServerBackupLoopback.h"
#include "ServerHttpLoopback.h"
#include "SesiuneBackup.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using zav::test::Comportament;
using zav::test::ContFictiv;
using zav::test::RaspunsHttp;

namespace {

struct Iesire {
  int cod = -1;
  std::string text;
};

/// What a folder holds, by name (recursively), so a test can see that nothing was left.
std::vector<std::string> continut(const fs::path& folder) {
  std::vector<std::string> nume;
  for (const auto& intrare : fs::recursive_directory_iterator(folder)) {
    nume.push_back(fs::relative(intrare.path(), folder).string());
  }
  std::sort(nume.begin(), nume.end());
  return nume;
}

/// The password a connection logged in with: the room's first 40 characters, without blanks.
std::string parolaTrimisa(const zav::test::ConexiuneVazuta& conexiune) {
  std::size_t pozitie = 0;
  zav::test::CitesteTextIdentificare(conexiune.identificare, pozitie);
  std::string parola = zav::test::CitesteTextIdentificare(conexiune.identificare, pozitie).substr(0, 40);
  parola.erase(parola.find_last_not_of(' ') + 1);
  return parola;
}

class SesiuneBackupTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  zav::test::ServerHttpLoopback web;
  std::unique_ptr<zav::test::ServerBackupLoopback> server =
      std::make_unique<zav::test::ServerBackupLoopback>();
  fs::path temp = dir / "Temp";

  SesiuneBackupTest() {
    fs::create_directories(temp);
    web.Seteaza("/demo/BackUpS/adr.txt", {200, "127.0.0.1\r\n"});
  }

  void Porneste(Comportament comportament) {
    server.reset();
    server = std::make_unique<zav::test::ServerBackupLoopback>(comportament);
  }

  Iesire Client(const QStringList& operatie, const QStringList& inPlus = {}) {
    QProcess proces;
    QStringList argumente = {"--web", QString::fromStdString(web.Adresa()),
                             "--port", QString::number(server->Port()),
                             "--email", "ion.popescu@primarie.ro",
                             "--parola", "PAROLA1",
                             "--localitate", "Pascani/Iasi",
                             "--temp", QString::fromStdString(temp.string()),
                             "--asteptare", "400"};
    proces.start(BACKUP_CLIENT, argumente + inPlus + operatie);
    Iesire iesire;
    if (!proces.waitForFinished(20000)) {
      proces.kill();
      proces.waitForFinished();
      return iesire;
    }
    iesire.cod = proces.exitCode();
    iesire.text = proces.readAllStandardOutput().toStdString();
    return iesire;
  }

  ConfigurareBackup Configurare() {
    ConfigurareBackup c;
    c.serverWeb = QString::fromStdString(web.Adresa());
    c.port = server->Port();
    c.asteptareMs = 1500;  // each wait of the slow server stays well under it, even on a busy machine
    c.http.termenMs = 1500;
    return c;
  }
};

TEST_F(SesiuneBackupTest, LoginConfirmationCodeAndPasswordByEmail) {
  server->CuCont([](ContFictiv& c) { c.confirmat = false; });
  Iesire login = Client({"login"});
  EXPECT_EQ(login.cod, 0) << login.text;
  EXPECT_NE(login.text.find("CODCONF NO"), std::string::npos) << login.text;
  EXPECT_NE(login.text.find("DATAEXP 31.12.2099"), std::string::npos);

  Iesire cod = Client({"cod", "123"});
  EXPECT_EQ(cod.cod, 0) << cod.text;
  EXPECT_NE(cod.text.find("CODCONF DA"), std::string::npos) << cod.text;
  const auto conexiuni = server->Conexiuni();
  ASSERT_EQ(conexiuni.size(), 2u);
  EXPECT_EQ(conexiuni[1].comanda.linii, (std::vector<std::string>{"/CHECKCOD 000123", "/INFO"}));
  EXPECT_EQ(conexiuni[1].fisierComanda, "/CHECKCOD 000123\r\n/INFO\r\n/END\r\n");

  Iesire email = Client({"parola-email"});
  EXPECT_NE(email.text.find("Mesaj de la Server: Parola a fost trimisa"), std::string::npos) << email.text;

  Iesire gresit = Client({"login"}, {"--parola", "ALTA"});
  EXPECT_EQ(gresit.cod, 1);
  EXPECT_NE(gresit.text.find("Parola este incorecta!"), std::string::npos) << gresit.text;
  EXPECT_EQ(continut(temp), std::vector<std::string>{});
}

TEST_F(SesiuneBackupTest, TheIdentificationFrameHasItsExactBytes) {
  using namespace std::string_literals;
  ASSERT_EQ(Client({"login"}).cod, 0);
  Client({"login"}, {"--localitate", "Pa\xC8\x99" "cani/Ia\xC8\x99i", "--email", "ana@mail.ro"});
  const auto conexiuni = server->Conexiuni();
  ASSERT_EQ(conexiuni.size(), 2u);
  const std::string camera = std::string("PAROLA1") + std::string(33, ' ') + "Pascani/Iasi" +
                             std::string(140 - 52, ' ');
  EXPECT_EQ(conexiuni[0].identificare,
            "\x06\x1A" "107ion.popescu@primarie.ro" "\x06\x8C"s + camera);
  // Non-ASCII text goes as UTF-8 with the cedilla letters; the length counts its bytes.
  const std::string cameraRo = std::string("PAROLA1") + std::string(33, ' ') +
                               "Pa\xC5\x9F" "cani/Ia\xC5\x9Fi" + std::string(140 - 52, ' ');
  EXPECT_EQ(conexiuni[1].identificare,
            "\x06\x0E" "107ana@mail.ro" "\x14\x8E\x00\x00\x00"s + cameraRo);
}

TEST_F(SesiuneBackupTest, UploadListDeleteAndDownloadStoredCopies) {
  const fs::path arhive = dir / "arhive";
  zav::test::scrieFisier(arhive / "Srv", std::string("ARHIVA\0\x01\x02", 9));
  Iesire trimite = Client({"trimite", QString::fromStdString((arhive / "Srv").string()), "Salvare de test"});
  ASSERT_EQ(trimite.cod, 0) << trimite.text;
  Client({"trimite", QString::fromStdString((arhive / "Srv").string()), "A doua"});
  server->CuCont([](ContFictiv& c) {
    ASSERT_EQ(c.salvari.size(), 2u);
    EXPECT_EQ(c.salvari[0].obs, "Salvare de test");
    EXPECT_EQ(c.salvari[0].octeti, std::string("ARHIVA\0\x01\x02", 9));
  });
  EXPECT_EQ(server->Conexiuni()[0].comanda.atasamente[0].first, "Srv");

  Iesire lista = Client({"lista"});
  ASSERT_EQ(lista.cod, 0) << lista.text;
  EXPECT_TRUE(fs::exists(temp / "Stoc.dbf"));

  ASSERT_EQ(Client({"sterge", "1"}).cod, 0);
  server->CuCont([](ContFictiv& c) { EXPECT_EQ(c.salvari.size(), 1u); });

  Iesire descarca = Client({"descarca", "2"});
  ASSERT_EQ(descarca.cod, 0) << descarca.text;
  EXPECT_EQ(zav::test::citesteFisier(temp / "2"), std::string("ARHIVA\0\x01\x02", 9));
  // The attachments replace what an earlier reply left in the folder; work files are gone.
  EXPECT_EQ(continut(temp), std::vector<std::string>{"2"});
}

TEST_F(SesiuneBackupTest, ANewPasswordIsUsedAfterwardsUnlessTheReplyRefusesItOrBroke) {
  struct Caz {
    std::string raspunsSetPass;  // the value of the reply's "/SET_PASS" line; empty: no such line
    bool taiat;                  // the reply breaks off after the server made the change
    std::string eroare;
    std::string parolaFolosita;
  };
  const Caz cazuri[] = {
      {"OK", false, "", "NOUA2"},      {"ok", false, "", "NOUA2"},
      {"", false, "", "NOUA2"},        {"NO", false, "", "PAROLA1"},
      {"DA", false, "", "PAROLA1"},    {"", true, "Eroare la transmisie.", "PAROLA1"},
  };
  server->SeteazaMarimePachet(16);
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.raspunsSetPass + (caz.taiat ? " taiat" : ""));
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      c.raspunsSetPass = caz.raspunsSetPass;
      if (caz.taiat) c.taieRaspunsulLa = "/SET_PASS";
    });
    SesiuneBackup sesiune(Configurare(), temp);
    sesiune.Cont = {"ion.popescu@primarie.ro", "PAROLA1", "Pascani/Iasi"};
    std::string eroare;
    try {
      EXPECT_FALSE(sesiune.SchimbaParola("NOUA2").parolaIncorecta);
    } catch (const EroareBackup& e) {
      eroare = e.what();
    }
    EXPECT_EQ(eroare, caz.eroare);
    EXPECT_TRUE(sesiune.ComandaPoateFiPrimita());
    EXPECT_EQ(sesiune.Cont.parola, caz.parolaFolosita);
    if (caz.taiat) server->CuCont([](ContFictiv& c) { c.taieRaspunsulLa.clear(); });
    try {
      sesiune.Info();
    } catch (const EroareBackup&) {
    }
    EXPECT_EQ(parolaTrimisa(server->Conexiuni().back()), caz.parolaFolosita);
  }
  // An exchange that failed before its command left never reached the server.
  web.Seteaza("/demo/BackUpS/adr.txt", {200, "1234"});
  SesiuneBackup sesiune(Configurare(), temp);
  EXPECT_THROW(sesiune.SchimbaParola("NOUA2"), EroareBackup);
  EXPECT_FALSE(sesiune.ComandaPoateFiPrimita());
}

TEST_F(SesiuneBackupTest, AReplyArrivingSlowlyIsWaitedForFrameByFrame) {
  // Each frame comes 150 ms after the last; the whole exchange takes far longer than the
  // 600 ms wait, which every step forward restarts.
  Porneste(Comportament::Lent);
  server->SeteazaMarimePachet(20);
  QElapsedTimer ceas;
  ceas.start();
  Iesire login = Client({"login"}, {"--asteptare", "600"});
  EXPECT_EQ(login.cod, 0) << login.text;
  EXPECT_GT(ceas.elapsed(), 1200);
}

TEST_F(SesiuneBackupTest, EveryMisbehaviourOfTheServerEndsWithItsMessage) {
  struct Caz {
    Comportament comportament;
    const char* mesaj;
  };
  const Caz cazuri[] = {
      {Comportament::Tacut, "Serverul nu raspunde!"},
      {Comportament::Refuza, "Serverul nu raspunde!"},
      {Comportament::TacutDupaComanda, "Serverul nu raspunde!"},
      {Comportament::InchideDupaAdmitere, "Eroare la transmisie."},
      {Comportament::InchideInRaspuns, "Eroare la transmisie."},
      {Comportament::CadruScurt, "Eroare la transmisie."},
      {Comportament::CadruPreaLung, "Eroare la transmisie."},
      {Comportament::RaspunsMaiLung, "Eroare la transmisie."},
      // Pongs, pings and texts from a stalled server do not make it answer.
      {Comportament::ZgomotInainteDeIdentificare, "Serverul nu raspunde!"},
      {Comportament::ZgomotDupaComanda, "Serverul nu raspunde!"},
      {Comportament::ZgomotInRaspuns, "Serverul nu raspunde!"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(static_cast<int>(caz.comportament));
    Porneste(caz.comportament);
    server->SeteazaMarimePachet(16);
    // The client pings four times within each wait, and every ping is answered. No row lasts
    // until the test server gives up a stall by itself (10 s).
    Iesire iesire = Client({"lista"}, {"--ping", "100"});
    EXPECT_EQ(server->AsteptariExpirate(), 0);
    EXPECT_EQ(iesire.cod, 1) << iesire.text;
    EXPECT_EQ(iesire.text, std::string("Transmitere date: ") + caz.mesaj + "\n");
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
  }
}

TEST_F(SesiuneBackupTest, AttachmentSizesMustAddUpToExactlyTheBytesSent) {
  // An empty list is a Stoc.dbf of 130 bytes; a stored copy of 200 bytes is downloaded. A reply
  // refused leaves the temporary folder as the earlier reply left it.
  struct Caz {
    const char* operatie;
    std::int64_t abatere;
    const char* iesire;
    std::vector<std::string> peDisc;
  };
  const Caz cazuri[] = {
      {"lista", 0, "OK\nATTACH Stoc.dbf 130\n", {"Stoc.dbf"}},
      {"lista", -65, "Transmitere date: Eroare la transmisie.\n", {"vechi.txt"}},
      {"lista", 1, "Transmitere date: Eroare la transmisie.\n", {"vechi.txt"}},
      {"lista", -130, "Transmitere date: Eroare la transmisie.\n", {"vechi.txt"}},
      {"descarca", 0, "OK\nATTACH 1 200\n", {"1"}},
      {"descarca", -100, "Transmitere date: Eroare la transmisie.\n", {"vechi.txt"}},
      {"descarca", 100, "Transmitere date: Eroare la transmisie.\n", {"vechi.txt"}},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(std::string(caz.operatie) + " " + std::to_string(caz.abatere));
    server->CuCont([&](ContFictiv& c) {
      c.abatereMarimi = caz.abatere;
      c.salvari = {{1, 46000.5, "Copie", std::string(200, 'Z')}};
      if (std::string(caz.operatie) == "lista") c.salvari.clear();
    });
    fs::remove_all(temp);
    zav::test::scrieFisier(temp / "vechi.txt", "de la raspunsul dinainte");
    Iesire iesire = Client({caz.operatie, "1"});
    EXPECT_EQ(iesire.text, caz.iesire);
    EXPECT_EQ(continut(temp), caz.peDisc);
    if (caz.peDisc == std::vector<std::string>{"1"}) {
      EXPECT_EQ(zav::test::citesteFisier(temp / "1"), std::string(200, 'Z'));
    }
  }
}

TEST_F(SesiuneBackupTest, ADeleteTellsWhetherTheServerRefusedIt) {
  struct Caz {
    std::function<void(ContFictiv&)> cont;
    const char* iesire;
    std::size_t copiiRamase;
  };
  const Caz cazuri[] = {
      {[](ContFictiv&) {}, "OK\n", 0},
      {[](ContFictiv& c) { c.refuzaStergerea = true; }, "OK\nDEL NO\n", 1},
      {[](ContFictiv& c) { c.parola = "ALTA"; }, "OK\nConectare la server: Parola este incorecta!\n", 1},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.iesire);
    server->CuCont([&](ContFictiv& c) {
      c = ContFictiv{};
      c.salvari = {{1, 46000.5, "Copie", "ARHIVA"}};
      caz.cont(c);
    });
    Iesire iesire = Client({"sterge", "1"});
    EXPECT_EQ(iesire.text, caz.iesire);
    server->CuCont([&](ContFictiv& c) { EXPECT_EQ(c.salvari.size(), caz.copiiRamase); });
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
  }
}

TEST_F(SesiuneBackupTest, AnUnansweredPingBreaksTheExchange) {
  Porneste(Comportament::FaraPong);
  server->SeteazaPauzaMs(120);
  Iesire iesire = Client({"login"}, {"--ping", "30", "--asteptare", "2000"});
  EXPECT_EQ(iesire.cod, 1);
  EXPECT_NE(iesire.text.find("Transmitere date: "), std::string::npos) << iesire.text;
  EXPECT_EQ(continut(temp), std::vector<std::string>{});
}

TEST_F(SesiuneBackupTest, AWholeReplyCountsEvenWhenTheServerClosesAtOnceOrNever) {
  for (Comportament c : {Comportament::TotulIntr_unCadru, Comportament::NuInchide}) {
    Porneste(c);
    server->SeteazaMarimePachet(16);
    Iesire iesire = Client({"login"});
    EXPECT_EQ(iesire.cod, 0) << iesire.text;
    EXPECT_NE(iesire.text.find("DATAEXP 31.12.2099"), std::string::npos);
  }
}

TEST_F(SesiuneBackupTest, HostileAttachmentsAreRefusedAndNothingIsWrittenOutside) {
  const std::vector<std::vector<std::string>> linii = {
      {"#ATTACH ../iesire : 3"}, {"#ATTACH /tmp/iesire : 3"}, {"#ATTACH a\\b : 3"},
      {"#ATTACH .. : 3"},        {"#ATTACH x : 999999"},      {"#ATTACH x : -3"},
      {"#ATTACH x : 3a"},        {"#ATTACH x"},               {"#ATTACH x : 9223372036854775807", "#ATTACH y : 2"},
  };
  for (const auto& l : linii) {
    SCOPED_TRACE(l[0]);
    server->CuCont([&](ContFictiv& c) {
      c.liniiInPlus = l;
      c.atasamenteInPlus = {{"z", "abc"}};
    });
    Iesire iesire = Client({"login"});
    EXPECT_EQ(iesire.text, "Transmitere date: Eroare la transmisie.\n");
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "iesire"));
  }
}

TEST_F(SesiuneBackupTest, FloodsOfPingsAndIdentificationRequestsKeepTheClientsMemoryBounded) {
  // The server floods and never reads the answers. What the client keeps unsent is sampled
  // while the exchange runs; answering every request would pile up tens of megabytes.
  struct Caz {
    Comportament comportament;
    int asteptareMs;  // a wait the flood must not need
    const char* mesaj;
  };
  const Caz cazuri[] = {
      {Comportament::PotopPinguri, 20000, kTextPreaMultNetrimis},
      // Answered once, the requests cost nothing; the server never admits the client.
      {Comportament::PotopCereriIdentificare, 1500, "Serverul nu raspunde!"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(static_cast<int>(caz.comportament));
    Porneste(caz.comportament);
    auto client = std::make_unique<TZvTCPClient>();
    TZvTCPClient* cli = client.get();
    ConfigurareBackup configurare = Configurare();
    configurare.asteptareMs = caz.asteptareMs;
    SesiuneBackup sesiune(configurare, temp, std::move(client));
    sesiune.Cont = {"ion.popescu@primarie.ro", "PAROLA1", "Pascani/Iasi"};
    std::int64_t maxim = 0;
    QTimer masura;
    QObject::connect(&masura, &QTimer::timeout, [&] { maxim = std::max(maxim, cli->OctetiNetrimisi()); });
    masura.start(1);
    std::string eroare;
    try {
      sesiune.Info();
    } catch (const EroareBackup& e) {
      eroare = e.what();
    }
    EXPECT_EQ(eroare, caz.mesaj);
    EXPECT_LE(maxim, kMaximNetrimis);
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
  }
}

TEST_F(SesiuneBackupTest, ADownloadOfAnIdThatIsNotAPlainNameIsRefusedBeforeAnyExchange) {
  zav::test::scrieFisier(dir / "afara", "de pastrat");
  for (const char* id : {"..", "../afara", "sub/afara", "/etc/hostname", "a\\b", "7\r\n/DEL 7", "7\r\n#ATTACH Srv : 6",
                         "C:afara", ""}) {
    SCOPED_TRACE(id);
    Iesire iesire = Client({"descarca", id});
    EXPECT_EQ(iesire.cod, 1);
    EXPECT_EQ(iesire.text, "Transmitere date: Serverul a dat salvarii un cod nepermis!\n");
  }
  EXPECT_TRUE(server->Conexiuni().empty());
  EXPECT_EQ(zav::test::citesteFisier(dir / "afara"), "de pastrat");
  EXPECT_EQ(continut(temp), std::vector<std::string>{});
}

// A new password or a remark that holds a line break would reach the server as two lines, the
// second read as a command of its own ("/DEL 7" deleting a stored copy): it is refused before
// anything is written or sent.
TEST_F(SesiuneBackupTest, ATextOverSeveralLinesIsRefusedBeforeAnyExchange) {
  zav::test::scrieFisier(dir / "Srv", "arhiva");
  const QStringList operatii[] = {{"schimba-parola", "NOUA\r\n/DEL 7"},
                                  {"schimba-parola", "NOUA\n/DEL 7"},
                                  {"trimite", QString::fromStdString((dir / "Srv").string()), "Copie\r/DEL 7"}};
  for (const QStringList& operatie : operatii) {
    SCOPED_TRACE(operatie.join(' ').toStdString());
    Iesire iesire = Client(operatie);
    EXPECT_EQ(iesire.cod, 1);
    EXPECT_EQ(iesire.text, std::string("Transmitere date: ") + kComandaPeMaiMulteRanduri + "\n");
  }
  EXPECT_TRUE(server->Conexiuni().empty());
  EXPECT_EQ(continut(temp), std::vector<std::string>{});
  server->CuCont([](zav::test::ContFictiv& c) { EXPECT_EQ(c.parola, "PAROLA1"); });
}

TEST_F(SesiuneBackupTest, AnArchiveOver2GiBIsRefusedBeforeAnythingIsSent) {
  // Sparse files: their sizes without the disk space.
  const fs::path arhive = dir / "arhive";
  struct Caz {
    std::uintmax_t marime;
    const char* iesire;
  };
  const Caz cazuri[] = {
      {std::uintmax_t{1} << 31, "Transmitere date: Salvarea are 2048 MB: serverul primeste salvari de cel mult 2 GB!\n"},
      {static_cast<std::uintmax_t>(kMarimeMaximaSalvare) + 1,
       "Transmitere date: Salvarea are 2047 MB: serverul primeste salvari de cel mult 2 GB!\n"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.marime);
    zav::test::scrieFisier(arhive / "Srv", "");
    fs::resize_file(arhive / "Srv", caz.marime);
    Iesire iesire = Client({"trimite", QString::fromStdString((arhive / "Srv").string()), "Mare"});
    EXPECT_EQ(iesire.text, caz.iesire);
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
  }
  EXPECT_TRUE(server->Conexiuni().empty());
}

TEST_F(SesiuneBackupTest, AWrongPasswordStopsTheReadingAtOnce) {
  server->CuCont([](ContFictiv& c) { c.parola = "ALTA"; });
  SesiuneBackup sesiune(Configurare(), temp);
  sesiune.Cont = {"ion.popescu@primarie.ro", "PAROLA1", "Pascani/Iasi"};
  RaspunsServer r = sesiune.SchimbaParola("NOUA2");
  EXPECT_TRUE(r.parolaIncorecta);
  EXPECT_EQ(sesiune.Cont.parola, "PAROLA1");
}

TEST_F(SesiuneBackupTest, AnAddressFileOfTheWrongLengthMeansNoInternet) {
  struct Caz {
    RaspunsHttp raspuns;
    bool adresa;
  };
  const Caz cazuri[] = {
      {{200, "1234"}, false},                       // 4 characters and a line break: 6
      {{200, "1234567890123456789"}, false},        // 19 + 2 = 21
      {{200, "  127.0.0.1  \r\n\r\n"}, true},       // trimmed first
      {{200, "12345"}, true},                       // 7
      {{200, "123456789012345678"}, true},          // 20
      {{404, "127.0.0.1"}, false},                  // an error status is no address
      {{200, "127.0.0.1", 5}, false},               // a body cut short
      {{200, "127.0.0.1", 0, 0, 300}, false},       // a byte every 300 ms: past the deadline
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.raspuns.corp);
    web.Seteaza("/demo/BackUpS/adr.txt", caz.raspuns);
    SesiuneBackup sesiune(Configurare(), temp);
    EXPECT_EQ(!sesiune.AdresaServer().empty(), caz.adresa);
    EXPECT_EQ(continut(temp), std::vector<std::string>{});
  }
  web.Seteaza("/demo/BackUpS/adr.txt", {200, "1234"});
  EXPECT_EQ(Client({"login"}).text, "Transmitere date: Nu aveti internet!\n");
}

TEST_F(SesiuneBackupTest, AfterATimeoutEveryOperationFailsAtOnceUntilTheNextLogin) {
  Porneste(Comportament::Tacut);
  SesiuneBackup sesiune(Configurare(), temp);
  sesiune.Cont = {"ion.popescu@primarie.ro", "PAROLA1", "Pascani/Iasi"};
  auto mesaj = [&] {
    try {
      sesiune.Info();
    } catch (const EroareBackup& e) {
      return std::string(e.what());
    }
    return std::string("reusit");
  };
  // "At once": in a small part of the time the first operation waited for the silent server.
  QElapsedTimer ceas;
  ceas.start();
  EXPECT_EQ(mesaj(), "Serverul nu raspunde!");
  const qint64 asteptat = ceas.restart();
  EXPECT_EQ(mesaj(), "Timp de asteptare prea mare!");
  EXPECT_LT(ceas.elapsed(), asteptat / 4);
  sesiune.ReiaDupaOprire();
  ceas.restart();
  EXPECT_EQ(mesaj(), "Serverul nu raspunde!");
  EXPECT_GE(ceas.elapsed(), 350);
}

}  // namespace
