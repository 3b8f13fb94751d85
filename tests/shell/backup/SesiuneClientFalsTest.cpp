// The backup session driven by a stand-in for the TCP client that fires the client's events as a
// script says, also in orders the real client never produces: the session itself must refuse a
// reply shorter or longer than announced, whatever the client below it checks.
#include <gtest/gtest.h>

#include <QIODevice>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "SesiuneBackup.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;

namespace {

/// One event of the reply that the stand-in fires once the server "has" the command.
struct Pas {
  enum Tip { FluxNou, Pachet, FluxPrimit, Inchide } tip;
  std::int32_t marime = 0;
  std::string octeti = {};
};

Pas fluxNou(std::int32_t marime) { return {Pas::FluxNou, marime}; }
Pas pachet(std::string octeti) { return {Pas::Pachet, 0, std::move(octeti)}; }
Pas fluxPrimit(std::int32_t marime) { return {Pas::FluxPrimit, marime}; }
const Pas kInchide{Pas::Inchide};

/// A TZvTCPClient without a socket: it admits at once, takes the command packet by packet, then
/// fires the reply's events one per turn of the event loop, each only while still connected.
class ClientFals : public TZvTCPClient {
 public:
  explicit ClientFals(const std::vector<Pas>& raspuns) : raspuns_(raspuns.begin(), raspuns.end()) {}

  /// The command file as the session sent it.
  std::string comanda;

  bool Connected() const override { return conectat_; }

  void SetConnected(bool valoare) override {
    if (valoare == conectat_) return;
    conectat_ = valoare;
    if (valoare) {
      dupa([this] { eveniment(OnServerAccept); });
    } else if (OnDisconnected) {
      OnDisconnected();
    }
  }

  void AnnounceStream(std::int32_t, std::string_view) override {
    dupa([this] { eveniment(OnServerAcceptStream); });
  }

  void SendStreamPacket(QIODevice& flux, std::int64_t numar) override {
    comanda += flux.read(numar).toStdString();
    if (flux.pos() < flux.size()) {
      dupa([this] { eveniment(OnServerNeedMoreData); });
      return;
    }
    dupa([this] {
      eveniment(OnServerReceivedStream);
      urmatorul();
    });
  }

  /// The next packet comes by the script, asked for or not.
  void RequestMoreData() override {}

 private:
  void dupa(std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); }

  void eveniment(const std::function<void()>& e) {
    if (conectat_ && e) e();
  }

  void urmatorul() {
    if (!conectat_ || raspuns_.empty()) return;
    const Pas pas = raspuns_.front();
    raspuns_.pop_front();
    switch (pas.tip) {
      case Pas::FluxNou: {
        bool accepta = false;
        OnNewStreamComing(pas.marime, "\"raspuns\"", accepta);
        break;
      }
      case Pas::Pachet: OnPacketCome(pas.octeti); break;
      case Pas::FluxPrimit: OnStreamReceived(pas.marime, "\"raspuns\""); break;
      case Pas::Inchide: SetConnected(false); break;
    }
    dupa([this] { urmatorul(); });
  }

  std::deque<Pas> raspuns_;
  bool conectat_ = false;
};

const std::string kRaspuns = "/PASS OK\r\n/DATAEXP 31.12.2099\r\n/END\r\n";
const auto kMarime = static_cast<std::int32_t>(kRaspuns.size());

TEST(SesiuneClientFals, OnlyAReplyOfExactlyTheAnnouncedSizeIsTaken) {
  struct Caz {
    const char* nume;
    std::vector<Pas> raspuns;
    const char* eroare;  // nullptr: the reply is taken
  };
  const std::string inceput = kRaspuns.substr(0, 10), rest = kRaspuns.substr(10);
  const Caz cazuri[] = {
      {"intreg", {fluxNou(kMarime), pachet(inceput), pachet(rest), fluxPrimit(kMarime), kInchide}, nullptr},
      // The client says the stream is complete while bytes are still missing.
      {"scurt", {fluxNou(kMarime + 7), pachet(kRaspuns), fluxPrimit(kMarime), kInchide},
       "Eroare la transmisie."},
      // More bytes than announced: the session drops the connection itself, at once, and does
      // not wait for a server that says nothing more.
      {"lung", {fluxNou(kMarime), pachet(kRaspuns + "PESTE"), fluxPrimit(kMarime + 5)},
       "Eroare la transmisie."},
      {"lung in doua pachete", {fluxNou(kMarime), pachet(inceput), pachet(rest + "X"), fluxPrimit(kMarime + 1)},
       "Eroare la transmisie."},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    zav::test::TempDir dir;
    ConfigurareBackup configurare;
    configurare.server = "127.0.0.1";
    configurare.asteptareMs = 3000;
    auto client = std::make_unique<ClientFals>(caz.raspuns);
    ClientFals* fals = client.get();
    SesiuneBackup sesiune(configurare, dir.path(), std::move(client));
    sesiune.Cont = {"ion.popescu@primarie.ro", "PAROLA1", "Pascani/Iasi"};
    std::string eroare;
    RaspunsServer raspuns;
    try {
      raspuns = sesiune.Info();
    } catch (const EroareBackup& e) {
      eroare = e.what();
    }
    EXPECT_EQ(fals->comanda, "/INFO\r\n/END\r\n");
    if (caz.eroare == nullptr) {
      EXPECT_EQ(eroare, "");
      EXPECT_EQ(raspuns.dataExp, "31.12.2099");
    } else {
      EXPECT_EQ(eroare, caz.eroare);
    }
    // Nothing of the exchange is left: no command file, no reply, no reply folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

}  // namespace
