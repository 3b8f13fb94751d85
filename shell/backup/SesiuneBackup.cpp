/*
 * Runs one command-and-reply exchange with the backup server over a TZvTCPClient, blocking the
 * caller in nested event loops while the client's callbacks move stare_ through Conectare, Admis,
 * Trimitere, Primire and Esuat. schimba writes the command file, and conecteazaServer finds the
 * address and logs in. transfera streams the command, and the callbacks store the reply in a
 * temporary folder, which is then parsed and whose attachments are extracted into tempDir_. A
 * single-shot timer bounds each silent stretch, and timpExpirat_ tells a timeout from a user's
 * stop.
 */
#include "SesiuneBackup.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ArhivaZa4.h"
#include "FisierDeLucru.h"
#include "NumeTemporare.h"
#include "PrelucrareText.h"
#include "ServerWeb.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNuAvetiInternet = "Nu aveti internet!";
constexpr const char* kTimpPreaMare = "Timp de asteptare prea mare!";
constexpr const char* kServerulNuRaspunde = "Serverul nu raspunde!";
constexpr const char* kOprireFortata = "Oprire fortata.";
/// The program's code in the user name it logs in with.
constexpr const char* kCodProgram = "107";
constexpr std::int64_t kMarimePachet = 65535;

/// `text` followed by blanks up to `latime` characters (a longer text is kept whole).
QString completat(const QString& text, int latime) { return text.leftJustified(latime, ' ', false); }

}  // namespace

// The explicit server stays empty here, so AdresaServer fetches the address from the web server.
ConfigurareBackup ConfigurareBackup::Implicita() {
  ConfigurareBackup configurare;
  configurare.serverWeb = AdresaServerWeb();
  configurare.port = PortServerBackup();
  return configurare;
}

SesiuneBackup::SesiuneBackup(ConfigurareBackup configurare, fs::path tempDir,
                             std::unique_ptr<TZvTCPClient> client)
    : configurare_(std::move(configurare)),
      tempDir_(std::move(tempDir)),
      cli_(client ? std::move(client) : std::make_unique<TZvTCPClient>()) {
  asteptare_.setSingleShot(true);
  QObject::connect(&asteptare_, &QTimer::timeout, [this] { laExpirare(); });
  legaEvenimente();
}

// The callbacks that lead to esec are cleared first, so that esec is not run on this session
// should cli_ report a disconnect or error while it is destroyed after this body.
SesiuneBackup::~SesiuneBackup() {
  cli_->OnDisconnected = nullptr;
  cli_->OnError = nullptr;
  inchideFisiere(false);
}

void SesiuneBackup::legaEvenimente() {
  cli_->OnServerAccept = [this] {
    if (stare_ == Stare::Conectare) {
      stare_ = Stare::Admis;
      activitate();
      semnaleaza();
    }
  };
  cli_->OnServerAcceptStream = [this] { trimitePachet(); };
  cli_->OnServerNeedMoreData = [this] { trimitePachet(); };
  cli_->OnServerReceivedStream = [this] { comandaPrimita(); };
  cli_->OnNewStreamComing = [this](std::int32_t marime, const std::string&, bool& accepta) {
    fluxNou(marime, accepta);
  };
  cli_->OnPacketCome = [this](const std::string& date) { pachetPrimit(date); };
  cli_->OnStreamReceived = [this](std::int32_t, const std::string&) { raspunsPrimit(); };
  auto laEsec = [this] { esec(); };
  // Every one of these client events fails the exchange the same way, through esec.
  for (auto* eveniment :
       {&cli_->OnDisconnected, &cli_->OnServerDenyStream, &cli_->OnServerDisconnectAll,
        &cli_->OnServerDisconnectYou, &cli_->OnServerKickYouOut, &cli_->OnServerNotLetIn,
        &cli_->OnServerStopReceivingStream, &cli_->OnServerStopSendingStream, &cli_->OnTimeOut}) {
    *eveniment = laEsec;
  }
  cli_->OnError = [this](int cod, const QString& text) {
    // A server that floods requests is told as its own fault, not as a broken transfer.
    if (cod == kEroarePreaMultNetrimis) eroare_ = text.toStdString();
    esec();
  };
}

void SesiuneBackup::descriere(const QString& text) {
  if (Descriere) Descriere(text);
}

void SesiuneBackup::bara(std::int64_t pozitie, std::int64_t maxim) {
  if (Bara) Bara(pozitie, maxim);
}

void SesiuneBackup::ReiaDupaOprire() {
  oprit_ = false;
  oprireHttp_.Reia();
}

// Also wakes any wait in progress, whose condition then sees oprit_.
void SesiuneBackup::Opreste() {
  oprit_ = true;
  oprireHttp_.Opreste();
  cli_->SetConnected(false);
  semnaleaza();
}

std::string SesiuneBackup::AdresaServer() {
  // A configured server name is used as given; otherwise the first line of the web server's
  // adr.txt is used.
  if (!configurare_.server.empty()) return configurare_.server;
  if (configurare_.serverWeb.isEmpty()) return {};
  const fs::path fisier = registry::NumeFisierTemp(tempDir_, "Down", ".txt");
  if (fisier.empty()) return {};
  // The downloaded file is removed on every return.
  FisierDeLucru sters(fisier);
  if (HttpGetToFile(configurare_.serverWeb + "/demo/BackUpS/adr.txt", fisier, configurare_.http,
                    &oprireHttp_) != HttpDescarcat) {
    return {};
  }
  std::ifstream in(fisier, std::ios::binary);
  std::ostringstream continut;
  continut << in.rdbuf();
  std::string text = continut.str();
  const auto inceput = text.find_first_not_of(" \t\r\n");
  if (inceput == std::string::npos) return {};
  text = text.substr(inceput, text.find_last_not_of(" \t\r\n") - inceput + 1);
  // The text as lines, each followed by CR LF, must be 7 to 20 characters long.
  std::vector<std::string> linii;
  std::istringstream citire(text);
  for (std::string linie; std::getline(citire, linie);) {
    if (!linie.empty() && linie.back() == '\r') linie.pop_back();
    linii.push_back(linie);
  }
  std::size_t lungime = 0;
  for (const std::string& linie : linii) lungime += linie.size() + 2;
  if (lungime < 7 || lungime > 20) return {};
  return linii.front();
}

// Each pass runs a fresh nested loop that semnaleaza can quit. The condition is checked again
// after every quit, because a callback may wake the loop without satisfying it.
void SesiuneBackup::asteapta(const std::function<bool()>& gata) {
  while (!gata()) {
    QEventLoop bucla;
    bucla_ = &bucla;
    bucla.exec();
    bucla_ = nullptr;
  }
}

void SesiuneBackup::semnaleaza() {
  if (bucla_ != nullptr) bucla_->quit();
}

// A stopped timer is not restarted here; only conecteazaServer and comandaPrimita start it.
void SesiuneBackup::activitate() {
  // Only a step forward of the exchange restarts the wait: pings, pongs and any other frame a
  // stalled server may keep sending never do.
  if (asteptare_.isActive()) asteptare_.start();
}

void SesiuneBackup::laExpirare() {
  // An expiry after the full reply has arrived is a normal end: transfera's wait stops through
  // asteptareIncheiata_.
  if (raspunsComplet_) {
    // The whole reply is here; the server only failed to close.
    asteptareIncheiata_ = true;
    semnaleaza();
    return;
  }
  // Setting oprit_ together with timpExpirat_ lets the callers report the timeout's text instead
  // of a user stop.
  eroare_ = kServerulNuRaspunde;
  timpExpirat_ = true;
  oprit_ = true;
  esec();
}

void SesiuneBackup::esec() {
  // Once the reply is whole, a failure event such as the server closing only wakes the wait, and
  // the reply is kept.
  if (raspunsComplet_) {
    semnaleaza();
    return;
  }
  // A failure while still connecting keeps an empty error, which conecteazaServer reports as
  // kServerulNuRaspunde.
  if (stare_ != Stare::Conectare && stare_ != Stare::Esuat && eroare_.empty()) {
    eroare_ = kEroareTransmisie;
  }
  inchideFisiere(true);
  stare_ = Stare::Esuat;
  semnaleaza();
}

void SesiuneBackup::inchideFisiere(bool sterge) {
  for (QFile* fisier : {&comanda_, &raspuns_}) {
    if (fisier->isOpen()) fisier->close();
    if (sterge && !fisier->fileName().isEmpty()) fisier->remove();
  }
}

void SesiuneBackup::conecteazaServer() {
  // A stop requested earlier is reported without any network activity.
  if (oprit_) throw EroareBackup(kTimpPreaMare);
  descriere("Verific conexiunea...");
  if (configurare_.server.empty() && configurare_.serverWeb.isEmpty()) throw EroareBackup(kFaraServer);
  const std::string adresa = AdresaServer();
  // Closing the window ends the address's download; that is a stop, not a missing connection.
  if (oprit_) throw EroareBackup(kTimpPreaMare);
  if (adresa.empty()) throw EroareBackup(kNuAvetiInternet);
  cli_->SetConnected(false);
  cli_->SetPort(configurare_.port);
  cli_->SetHost(QString::fromStdString(adresa));
  cli_->SetMaxPing(configurare_.maxPingMs);
  descriere("Conectare Server...");
  cli_->UserName = QString::fromLatin1(kCodProgram) + QString::fromStdString(Cont.email);
  // Room holds the password padded with blanks to 40 characters, then the cleaned locality and
  // county, all padded to 140; a longer password shifts the locality instead of being cut.
  cli_->Room = completat(completat(QString::fromStdString(Cont.parola), 40) +
                             QString::fromStdString(registry::CurataText(Cont.localitateJudet)),
                         140);
  timpExpirat_ = false;
  stare_ = Stare::Conectare;
  // The timer starts before connecting, so the wait also ends for a server that never accepts.
  asteptare_.setInterval(configurare_.asteptareMs);
  asteptare_.start();
  cli_->SetConnected(true);
  asteapta([this] { return stare_ != Stare::Conectare || oprit_; });
  if (stare_ == Stare::Admis && !oprit_) return;
  asteptare_.stop();
  cli_->SetConnected(false);
  stare_ = Stare::Esuat;
  // A stop by the user is reported as kTimpPreaMare; a timeout, like any other failure, is
  // reported with eroare_.
  if (oprit_ && !timpExpirat_) throw EroareBackup(kTimpPreaMare);
  throw EroareBackup(eroare_.empty() ? kServerulNuRaspunde : eroare_);
}

void SesiuneBackup::transfera(const fs::path& comanda, const fs::path& raspuns) {
  raspunsComplet_ = false;
  asteptareIncheiata_ = false;
  primiti_ = 0;
  marimeRaspuns_ = 0;
  raspuns_.setFileName(QString::fromStdString(raspuns.string()));
  comanda_.setFileName(QString::fromStdString(comanda.string()));
  if (!comanda_.open(QIODevice::ReadOnly)) {
    eroare_ = kEroareTransmisie;
    esec();
    return;
  }
  stare_ = Stare::Trimitere;
  comandaPlecata_ = true;
  descriere("Transmit comanda...");
  bara(0, comanda_.size());
  // The size fits in 32 bits because ScrieFisierComanda refuses command files over 0x7FFFFFFF
  // bytes.
  cli_->AnnounceStream(static_cast<std::int32_t>(comanda_.size()), "\"trimit\"");
  // The wait ends on failure, a stop, a disconnection, or the timer's expiry after a whole reply.
  // raspunsPrimit alone only wakes the loop, which keeps waiting for the server to close.
  asteapta([this] {
    return stare_ == Stare::Esuat || oprit_ || !cli_->Connected() || asteptareIncheiata_;
  });
}

RaspunsServer SesiuneBackup::schimba(const std::vector<std::string>& linii,
                                     const std::vector<fs::path>& atasamente) {
  eroare_.clear();
  raspunsComplet_ = false;
  comandaPlecata_ = false;
  const fs::path comanda = registry::NumeFisierTemp(tempDir_, "Cmd", ".txt");
  if (comanda.empty()) throw EroareBackup("Nu pot scrie pe harddisk!");
  FisierDeLucru comandaStearsa(comanda);
  // The command file is written before connecting, so a line break, an oversized archive or a disk
  // error fails without any network traffic.
  ScrieFisierComanda(comanda, linii, atasamente);
  bara(0, 0);
  conecteazaServer();

  const fs::path folderRaspuns = registry::DirTempNou(tempDir_, "TmpSrv");
  if (folderRaspuns.empty()) {
    cli_->SetConnected(false);
    throw EroareBackup("Nu pot scrie pe harddisk!");
  }
  FisierDeLucru folderSters(folderRaspuns, true);
  transfera(comanda, folderRaspuns / "Primit.cmd");
  asteptare_.stop();
  cli_->SetConnected(false);
  // The reply file is kept only when it is complete, for the reading below.
  inchideFisiere(!raspunsComplet_);
  if (oprit_ && !timpExpirat_) throw EroareBackup(kOprireFortata);
  if (!raspunsComplet_) throw EroareBackup(eroare_.empty() ? kEroareTransmisie : eroare_);

  RaspunsServer raspuns = CitesteRaspuns(folderRaspuns / "Primit.cmd");
  if (!raspuns.parolaIncorecta) {
    // When the reply carries attachment bytes, extracting first deletes the regular files already
    // in tempDir_.
    ExtrageAtasamente(folderRaspuns / "Primit.cmd", raspuns, tempDir_,
                      [] { QCoreApplication::processEvents(); });
  }
  return raspuns;
}

void SesiuneBackup::trimitePachet() {
  if (stare_ != Stare::Trimitere || !comanda_.isOpen()) return;
  bara(comanda_.pos(), comanda_.size());
  if (comanda_.pos() < comanda_.size()) {
    // Once every byte is sent, only the progress bar updates; the exchange then waits for
    // OnServerReceivedStream.
    cli_->SendStreamPacket(comanda_, kMarimePachet);
    activitate();
  }
}

void SesiuneBackup::comandaPrimita() {
  if (stare_ != Stare::Trimitere) return;
  stare_ = Stare::Admis;
  comanda_.close();
  comanda_.remove();
  descriere("Astept raspuns...");
  bara(0, 0);
  asteptare_.start();
}

void SesiuneBackup::fluxNou(std::int32_t marime, bool& accepta) {
  // A reply is taken only once the server has the whole command, and must hold something.
  if (stare_ != Stare::Admis || raspunsComplet_ || marime <= 0) {
    accepta = false;
    esec();
    return;
  }
  if (!raspuns_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    eroare_ = "Nu pot crea fisierul " + raspuns_.fileName().toStdString() + ".";
    accepta = false;
    esec();
    return;
  }
  accepta = true;
  stare_ = Stare::Primire;
  marimeRaspuns_ = marime;
  primiti_ = 0;
  activitate();
  bara(0, marime);
  descriere("Primesc raspunsul...");
}

void SesiuneBackup::pachetPrimit(const std::string& date) {
  if (stare_ != Stare::Primire) return;
  const auto marime = static_cast<std::int64_t>(date.size());
  // Example: 100 bytes announced and 60 received, so a 50-byte packet makes 110 and fails the
  // exchange.
  if (primiti_ + marime > marimeRaspuns_) {
    // More bytes than announced: the reply cannot be trusted.
    esec();
    cli_->SetConnected(false);
    return;
  }
  if (raspuns_.write(date.data(), marime) != marime) {
    eroare_ = "Nu pot scrie in " + raspuns_.fileName().toStdString() + ".";
    esec();
    cli_->SetConnected(false);
    return;
  }
  primiti_ += marime;
  if (marime > 0) activitate();
  bara(primiti_, marimeRaspuns_);
  // More data is asked for only while bytes are missing; the last packet asks for none.
  if (primiti_ < marimeRaspuns_) cli_->RequestMoreData();
}

void SesiuneBackup::raspunsPrimit() {
  // A stream end that comes before all announced bytes have arrived is ignored; the timer or a
  // failure event then ends the exchange.
  if (stare_ != Stare::Primire || primiti_ != marimeRaspuns_) return;
  if (!raspuns_.flush()) {
    eroare_ = "Nu pot scrie in " + raspuns_.fileName().toStdString() + ".";
    esec();
    cli_->SetConnected(false);
    return;
  }
  raspuns_.close();
  raspunsComplet_ = true;
  stare_ = Stare::Admis;
  semnaleaza();
}

std::vector<std::string> SesiuneBackup::LiniiVerificaCod(long cod) {
  char text[32];
  // The code is written with at least six digits, zero-padded: 4217 becomes "/CHECKCOD 004217".
  std::snprintf(text, sizeof text, "/CHECKCOD %06ld", cod);
  return {text, "/INFO"};
}

RaspunsServer SesiuneBackup::Info() { return schimba({"/INFO"}, {}); }

RaspunsServer SesiuneBackup::VerificaCod(long cod) { return schimba(LiniiVerificaCod(cod), {}); }

RaspunsServer SesiuneBackup::ParolaPeEmail() { return schimba({"/EMAIL_PASS"}, {}); }

RaspunsServer SesiuneBackup::SchimbaParola(const std::string& parolaNoua) {
  RaspunsServer raspuns = schimba({"/SET_PASS " + parolaNoua}, {});
  // The stored password changes only when the server accepted the new one, so later logins use it.
  if (!raspuns.parolaIncorecta && !raspuns.parolaRefuzata) Cont.parola = parolaNoua;
  return raspuns;
}

RaspunsServer SesiuneBackup::TrimiteSalvare(const fs::path& arhiva, const std::string& observatii) {
  // The remark goes on the command line; a remark holding a line break makes ScrieFisierComanda
  // throw.
  return schimba({"/PUT_FILE " + observatii}, {arhiva});
}

RaspunsServer SesiuneBackup::ListaSalvari() { return schimba({"/GET_STOC"}, {}); }

RaspunsServer SesiuneBackup::StergeSalvare(const std::string& id) {
  if (!IdValid(id)) throw EroareBackup(kIdSalvareInvalid);
  return schimba({"/DEL " + id}, {});
}

RaspunsServer SesiuneBackup::DescarcaSalvare(const std::string& id) {
  if (!IdValid(id)) throw EroareBackup(kIdSalvareInvalid);
  return schimba({"/GET_FILE " + id}, {});
}

fs::path SesiuneBackup::ArhivaDescarcata(const RaspunsServer& raspuns) const {
  // An empty attachment is not written out, so its name could only find a file already there.
  if (raspuns.atasamente.size() != 1 || raspuns.atasamente.front().marime <= 0) {
    throw EroareBackup("Serverul nu a trimis salvarea ceruta!");
  }
  return tempDir_ / raspuns.atasamente.front().nume;
}

bool SesiuneBackup::IdValid(const std::string& id) {
  // Characters below 0x20 and DEL are refused, because the id is sent on a command line.
  const bool control = std::any_of(id.begin(), id.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return !control && NumeIntrareValid(id);
}

}  // namespace zav::shell
