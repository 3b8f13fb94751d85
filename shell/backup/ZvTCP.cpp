/*
 * Runs a client for a framed message protocol over one QTcpSocket. conecteaza opens the socket.
 * Each readyRead feeds the bytes to `decodor_`, and dispecerizeaza takes complete frames from it
 * and passes them to dispatchFrame, which calls the matching std::function event by frame code.
 * Some replies are sent automatically: pong, identification, stream accept or refuse, and stream
 * received. A timer sends a ping every `maxPing_` ms and counts pongs that do not arrive. Socket,
 * protocol and handler failures all go through socketError, which closes the connection, except on
 * kBlocare, and reports to OnError or to the debug log.
 */
#include "ZvTCP.h"

#include <QIODevice>
#include <QTcpSocket>
#include <QtDebug>
#include <map>
#include <stdexcept>

namespace zav::shell {

using namespace tcp;

namespace {

/// Codes of the protocol's error numbering used below.
constexpr int kEroareAdresa = 10014;
// kArgumentInvalid is the code given for a malformed frame. kBlocare is the one code on which
// socketError keeps the connection open.
constexpr int kArgumentInvalid = 10022;
constexpr int kBlocare = 10035;

// Maps Qt socket errors to codes that TextEroareSocket knows. An unlisted error gives 0, which has
// no entry there and so gets the fallback text.
int codEroare(QAbstractSocket::SocketError eroare) {
  switch (eroare) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return kEroareAdresa;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10051;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::TemporaryError: return kBlocare;
    default: return 0;
  }
}

/// Calls an event when it has a handler.
template <typename F, typename... A>
void apeleaza(const F& eveniment, A&&... argumente) {
  // An empty std::function is skipped, so any event left unset does nothing.
  if (eveniment) eveniment(std::forward<A>(argumente)...);
}

}  // namespace

// The table is built once, on the first call. Any code not in it, 0 included, gets the fallback
// text.
QString TextEroareSocket(int cod) {
  static const std::map<int, const char*> texte = {
      {10004, "Interrupted system call"}, {10009, "Bad file number"},
      {10013, "Permission denied"}, {10014, "Bad address"}, {10022, "Invalid argument"},
      {10024, "Too many open files"}, {10035, "Operation would block"},
      {10036, "Operation now in progress"}, {10037, "Operation already in progress"},
      {10038, "Socket operation on non-socket"}, {10039, "Destination address required"},
      {10040, "Message too long"}, {10041, "Protocol wrong type for socket"},
      {10042, "Protocol not available"}, {10043, "Protocol not supported"},
      {10044, "Socket type not supported"}, {10045, "Operation not supported on socket"},
      {10046, "Protocol family not supported"},
      {10047, "Address family not supported by protocol family"},
      {10048, "Address already in use"}, {10049, "Can't assign requested address"},
      {10050, "Network is down"}, {10051, "Network is unreachable"},
      {10052, "Network dropped connection on reset"}, {10053, "Software caused connection abort"},
      {10054, "Connection reset by peer"}, {10055, "No buffer space available"},
      {10056, "Socket is already connected"}, {10057, "Socket is not connected"},
      {10058, "Can't send after socket shutdown"}, {10059, "Too many references: can't splice"},
      {10060, "Connection timed out"}, {10061, "Connection refused"},
      {10062, "Too many levels of symbolic links"}, {10063, "File name too long"},
      {10064, "Host is down"}, {10065, "No route to host"}, {10066, "Directory not empty"},
      {10067, "Too many processes"}, {10068, "Too many users"}, {10069, "Disk quota exceeded"},
      {10070, "Stale NFS file handle"}, {10071, "Too many levels of remote in path"},
      {10091, "Network sub-system is unusable"},
      {10092, "WinSock DLL cannot support this application"}, {10093, "WinSock not initialized"},
      {11001, "Host not found"}, {11002, "Non-authoritative host not found"},
      {11003, "Non-recoverable error"}, {11004, "No Data"}};
  auto gasit = texte.find(cod);
  return gasit != texte.end() ? QString::fromLatin1(gasit->second)
                              : QStringLiteral("Unkown error was encountered!");
}

TZvTCPClient::TZvTCPClient(QObject* parent) : QObject(parent) {
  // Only the interval is set here; the timer starts in conecteaza.
  ping_.setInterval(static_cast<int>(maxPing_));
  connect(&ping_, &QTimer::timeout, this, [this] { pingTick(); });
}

TZvTCPClient::~TZvTCPClient() {
  // The flag is set first, so no OnDisconnected is sent and handleClosed does not reconnect while
  // the object is being destroyed.
  seDistruge_ = true;
  deconecteaza(false);
}

void TZvTCPClient::SetConnected(bool valoare) {
  if (valoare == connected_) return;
  if (valoare) {
    conecteaza();
  } else {
    deconecteaza(true);
  }
}

void TZvTCPClient::SetHost(const QString& valoare) {
  if (valoare == host_) return;
  // While connected, the host can change only when AllowChangeHostAndPortOnConnection is set. Then
  // the client disconnects, which fires OnDisconnected, and reconnects to the new host.
  if (connected_ && !AllowChangeHostAndPortOnConnection) {
    throw std::logic_error("Can not change the Host while connected");
  }
  const bool reconecteaza = connected_;
  if (reconecteaza) deconecteaza(true);
  host_ = valoare;
  if (reconecteaza) conecteaza();
}

void TZvTCPClient::SetPort(quint16 valoare) {
  if (valoare == port_) return;
  if (connected_ && !AllowChangeHostAndPortOnConnection) {
    throw std::logic_error("Can not change the Port while connected");
  }
  const bool reconecteaza = connected_;
  if (reconecteaza) deconecteaza(true);
  port_ = valoare;
  if (reconecteaza) conecteaza();
}

void TZvTCPClient::SetMaxPing(std::uint32_t ms) {
  maxPing_ = ms;
  ping_.setInterval(static_cast<int>(ms));
}

void TZvTCPClient::reseteazaFlux() {
  marimeAsteptata_ = 0;
  octetiPrimiti_ = 0;
  descriereFlux_.clear();
}

void TZvTCPClient::conecteaza() {
  reseteazaFlux();
  // The check runs before any socket is made, so on this error only the stream progress has been
  // reset.
  if (Room.isEmpty() || UserName.isEmpty()) {
    throw std::invalid_argument("Room and username must be specified before connecting!");
  }
  // The decoder, the identification flag and the pong counters start fresh for each connection.
  decodor_.Goleste();
  identificat_ = false;
  asteptPong_ = false;
  ponguriPierdute_ = 0;
  socket_ = new QTcpSocket(this);
  connect(socket_, &QTcpSocket::connected, this, [this] {
    connected_ = true;
    apeleaza(OnConnected);
  });
  connect(socket_, &QTcpSocket::readyRead, this, [this] { citeste(); });
  connect(socket_, &QTcpSocket::disconnected, this, [this] { handleClosed(); });
  connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    // A close by the peer is a normal end, handled by `disconnected`.
    if (e != QAbstractSocket::RemoteHostClosedError) socketError(codEroare(e));
  });
  // `connected_` becomes true before the socket reports the connection. SetHost, SetPort and
  // handleClosed therefore treat a connection still being made as connected.
  connected_ = true;
  ping_.start();
  socket_->connectToHost(host_, port_);
}

void TZvTCPClient::deconecteaza(bool anunta) {
  reseteazaFlux();
  ping_.stop();
  if (socket_ != nullptr) {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    // The signals are cut before the abort, so the socket's disconnected and error signals do not
    // come back into handleClosed. deleteLater is used because this can run inside one of the
    // socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  decodor_.Goleste();
  const bool eraConectat = connected_;
  connected_ = false;
  // OnDisconnected fires only when the caller asks for it, the client was connected, and the
  // object is not being destroyed.
  if (anunta && eraConectat && !seDistruge_) apeleaza(OnDisconnected);
}

void TZvTCPClient::SendFrame(std::int32_t cod, std::string_view date) {
  if (socket_ == nullptr) return;
  // If the unsent bytes plus the header and the payload would pass kMaximNetrimis, the frame is
  // dropped and reported through socketError.
  if (OctetiNetrimisi() + kLungimeAntet + static_cast<std::int64_t>(date.size()) > kMaximNetrimis) {
    // A peer that floods requests and never reads the answers would grow this without end.
    socketError(kEroarePreaMultNetrimis, QString::fromUtf8(kTextPreaMultNetrimis));
    return;
  }
  const std::string cadru = CodificaCadru(cod, date);
  socket_->write(cadru.data(), static_cast<qint64>(cadru.size()));
}

std::int64_t TZvTCPClient::OctetiNetrimisi() const {
  return socket_ != nullptr ? socket_->bytesToWrite() : 0;
}

void TZvTCPClient::AnnounceStream(std::int32_t marime, std::string_view descriere) {
  SendFrame(CodFluxNou, DateAnuntFlux(marime, descriere));
}

void TZvTCPClient::SendStreamPacket(QIODevice& flux, std::int64_t numar) {
  if (socket_ == nullptr) return;
  // Clamps the count to what is left in the stream. For example, size 1000, position 900 and a
  // request of 256 read 100 bytes. At the end of the stream the count is 0, and the call throws.
  numar = std::min<std::int64_t>(numar, flux.size() - flux.pos());
  if (numar < 1) {
    throw std::logic_error("Error while sending stream! Stream position is in the end of the stream!");
  }
  const QByteArray octeti = flux.read(numar);
  SendFrame(CodPachetFlux, std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())));
}

void TZvTCPClient::RequestMoreData() { SendFrame(CodCerereDateNoi); }

void TZvTCPClient::citeste() {
  if (socket_ == nullptr) return;
  const QByteArray octeti = socket_->readAll();
  // The bytes are appended to the decoder; an incomplete frame waits there for more bytes.
  decodor_.Adauga(std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())));
  dispecerizeaza();
}

void TZvTCPClient::dispecerizeaza() {
  // A handler that pumps events may bring more bytes; the loop already running takes them.
  if (dispecerizare_) return;
  dispecerizare_ = true;
  try {
    // The loop ends when no complete frame is left, or when a handler has disconnected.
    while (connected_) {
      std::optional<Cadru> cadru = decodor_.Urmatorul();
      if (!cadru) break;
      dispatchFrame(*cadru);
    }
  } catch (const EroareProtocol& e) {
    // Both flags are cleared before the error, so a close deferred during the failed loop is not
    // run later.
    dispecerizare_ = false;
    inchidereAmanata_ = false;
    socketError(kArgumentInvalid, QString::fromStdString(e.what()));
    return;
  } catch (const std::exception& e) {
    // A handler failed; the connection cannot go on in a known state.
    dispecerizare_ = false;
    inchidereAmanata_ = false;
    socketError(0, QString::fromStdString(e.what()));
    return;
  }
  dispecerizare_ = false;
  // A close that came while frames were being dispatched is handled now that the loop is done.
  if (inchidereAmanata_) {
    inchidereAmanata_ = false;
    handleClosed();
  }
}

void TZvTCPClient::dispatchFrame(const Cadru& cadru) {
  switch (cadru.cod) {
    case CodCerereDateNoi: apeleaza(OnServerNeedMoreData); break;
    case CodFluxNou:
    case CodPachetFlux: primesteFlux(cadru); break;
    case CodRefuzFlux: apeleaza(OnServerDenyStream); break;
    case CodAcceptFlux: apeleaza(OnServerAcceptStream); break;
    case CodOprirePrimireFlux: apeleaza(OnServerStopReceivingStream); break;
    case CodOprireTrimitereFlux: apeleaza(OnServerStopSendingStream); break;
    case CodMesajText: apeleaza(OnMessageCome, cadru.date); break;
    case CodPing: SendFrame(CodPong); break;
    case CodPong:
      asteptPong_ = false;
      ponguriPierdute_ = 0;
      apeleaza(OnServerPong);
      break;
    case CodCerereIdentificare:
      // One identification per connection: repeated requests are not answered again.
      if (identificat_) break;
      identificat_ = true;
      SendFrame(CodIdentificare, DateIdentificare(UserName.toStdString(), Room.toStdString()));
      break;
    // These server commands disconnect first, which fires OnDisconnected, and then raise their own
    // event.
    case CodDeconectareToti: deconecteaza(true); apeleaza(OnServerDisconnectAll); break;
    case CodDeconectareTu: deconecteaza(true); apeleaza(OnServerDisconnectYou); break;
    case CodEliminat: deconecteaza(true); apeleaza(OnServerKickYouOut); break;
    case CodNumeFolosit: deconecteaza(true); apeleaza(OnServerNameInUse); break;
    case CodNeprimit: deconecteaza(true); apeleaza(OnServerNotLetIn); break;
    case CodAdmis: apeleaza(OnServerAccept); break;
    case CodFluxPrimit: apeleaza(OnServerReceivedStream); break;
    case CodListaNume: apeleaza(OnNameListReceived, CitesteListaNume(cadru.date)); break;
    case CodClientNou: apeleaza(OnAClientJoin, cadru.date); break;
    case CodClientPlecat: apeleaza(OnAClientLeave, cadru.date); break;
    case CodPachetDeLaClient: {
      PachetDeLaClient pachet = CitestePachetDeLaClient(cadru.date);
      apeleaza(OnPacketFromClient, pachet.nume, pachet.date);
      break;
    }
    default: apeleaza(OnUnknownPacketID, cadru.date, cadru.cod); break;
  }
}

void TZvTCPClient::primesteFlux(const Cadru& cadru) {
  if (cadru.cod == CodFluxNou) {
    AnuntFlux anunt = CitesteAnuntFlux(cadru.date);
    bool accepta = false;
    // `accepta` starts false, so the stream is refused when no handler is set or the handler
    // leaves it false.
    apeleaza(OnNewStreamComing, anunt.marime, anunt.descriere, accepta);
    if (!accepta) {
      SendFrame(CodRefuzFlux);
      return;
    }
    octetiPrimiti_ = 0;
    marimeAsteptata_ = anunt.marime;
    descriereFlux_ = std::move(anunt.descriere);
    SendFrame(CodAcceptFlux);
    return;
  }
  // Each packet adds its size. For example, with 3000 expected, packets of 1024, 1024 and 952
  // complete the stream on the third. With no stream accepted, the expected size is 0, so each
  // packet completes at once.
  octetiPrimiti_ += static_cast<std::int64_t>(cadru.date.size());
  apeleaza(OnPacketCome, cadru.date);
  // `connected_` is checked again because OnPacketCome may have disconnected.
  if (connected_ && octetiPrimiti_ >= marimeAsteptata_) {
    apeleaza(OnStreamReceived, static_cast<std::int32_t>(octetiPrimiti_), descriereFlux_);
    SendFrame(CodFluxPrimit);
  }
}

void TZvTCPClient::handleClosed() {
  if (dispecerizare_) {
    // A handler pumped events while frames were dispatched: close once the loop is done.
    inchidereAmanata_ = true;
    return;
  }
  if (socket_ != nullptr) {
    // What the peer sent before closing is still dispatched.
    const QByteArray rest = socket_->readAll();
    decodor_.Adauga(std::string_view(rest.constData(), static_cast<std::size_t>(rest.size())));
    dispecerizeaza();
  }
  // Nothing more is done when a dispatched frame already ended the connection.
  if (!connected_) return;
  deconecteaza(true);
  if (AutoTryReconnect && !seDistruge_) conecteaza();
}

void TZvTCPClient::socketError(int cod, const QString& detaliu) {
  // Every code except kBlocare closes an open connection, so OnDisconnected comes before OnError.
  if (cod != kBlocare && connected_) deconecteaza(true);
  const QString text = detaliu.isEmpty() ? TextEroareSocket(cod) : detaliu;
  if (OnError) {
    OnError(cod, text);
  } else {
    qWarning().noquote() << "TZvTCPClient:" << cod << text;
  }
}

// Each tick sends a ping. The first tick without an outstanding pong only marks one as awaited;
// each later tick without a pong adds one to the missed count and fires OnTimeOut. For example, at
// a 5000 ms interval with no pong, the events come at 10 s (count 1) and at 15 s (count 2), and
// the client itself stays connected.
void TZvTCPClient::pingTick() {
  SendFrame(CodPing);
  if (!asteptPong_) {
    asteptPong_ = true;
    return;
  }
  ++ponguriPierdute_;
  apeleaza(OnTimeOut);
}

}  // namespace zav::shell
