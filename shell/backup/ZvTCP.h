#pragma once
// The TCP client of the backup server's message protocol, on the GUI thread: it connects, answers
// the server's identification request with the user name and the room, and exchanges the frames
// of CadreTCP.h: control codes, text, and streams cut into packets, where the receiver asks for
// each further packet. Every event is a plain callback that may be left empty.
//
// Received bytes go through one decoder, and frames are dispatched from one loop: a handler
// that pumps events only adds the new bytes, which the running loop dispatches next. Nothing is
// dispatched after the connection is dropped; bytes that arrived before the peer closed are
// dispatched first.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CadreTCP.h"

class QIODevice;
class QTcpSocket;

namespace zav::shell {

/// The text of a socket error code, in the numbering the protocol's peers report.
QString TextEroareSocket(int cod);

/// The most bytes that may wait unsent: far above what the client sends for itself (one stream
/// packet and a few control frames), so only a server that keeps asking for answers it does not
/// read reaches it.
inline constexpr std::int64_t kMaximNetrimis = 1024 * 1024;
/// The error reported, with kTextPreaMultNetrimis, when more than kMaximNetrimis would wait
/// (outside the socket errors' numbering).
inline constexpr int kEroarePreaMultNetrimis = 10500;
inline constexpr const char* kTextPreaMultNetrimis =
    "Serverul cere raspunsuri pe care nu le citeste!";

class TZvTCPClient : public QObject {
 public:
  explicit TZvTCPClient(QObject* parent = nullptr);
  ~TZvTCPClient() override;

  // The operations a user of the component calls are virtual, so that its user can be driven by
  // a stand-in that fires the events in any order.

  // Properties.
  virtual bool Connected() const { return connected_; }
  /// Connects (and pings every MaxPing ms) or drops the connection at once, discarding what was
  /// not sent yet. Connecting needs a user name and a room.
  virtual void SetConnected(bool valoare);
  const QString& Host() const { return host_; }
  void SetHost(const QString& valoare);
  quint16 Port() const { return port_; }
  void SetPort(quint16 valoare);
  QString UserName;
  QString Room;
  std::uint32_t MaxPing() const { return maxPing_; }
  void SetMaxPing(std::uint32_t ms);
  bool AutoTryReconnect = false;
  bool AllowChangeHostAndPortOnConnection = false;

  // Sending.
  void SendFrame(std::int32_t cod, std::string_view date = {});
  virtual void AnnounceStream(std::int32_t marime, std::string_view descriere);
  /// Sends the next `numar` bytes of `flux` (fewer when fewer are left) as one packet. Throws
  /// std::logic_error when nothing is left.
  virtual void SendStreamPacket(QIODevice& flux, std::int64_t numar);
  virtual void RequestMoreData();
  /// Bytes written and not yet handed to the network.
  std::int64_t OctetiNetrimisi() const;

  // Events.
  std::function<void(const std::string& nume)> OnAClientJoin, OnAClientLeave;
  std::function<void()> OnConnected, OnDisconnected;
  std::function<void(const std::string& text)> OnMessageCome;
  std::function<void(const std::vector<std::string>& lista)> OnNameListReceived;
  std::function<void(std::int32_t marime, const std::string& descriere, bool& accepta)>
      OnNewStreamComing;
  std::function<void(const std::string& date)> OnPacketCome;
  std::function<void(const std::string& nume, const std::string& date)> OnPacketFromClient;
  std::function<void()> OnServerAccept, OnServerAcceptStream, OnServerDenyStream,
      OnServerDisconnectAll, OnServerDisconnectYou, OnServerKickYouOut, OnServerNameInUse,
      OnServerNeedMoreData, OnServerNotLetIn, OnServerPong, OnServerReceivedStream,
      OnServerStopReceivingStream, OnServerStopSendingStream;
  std::function<void(std::int32_t octeti, const std::string& descriere)> OnStreamReceived;
  std::function<void()> OnTimeOut;
  std::function<void(const std::string& date, std::int32_t cod)> OnUnknownPacketID;
  std::function<void(int cod, const QString& text)> OnError;

 private:
  void conecteaza();
  void deconecteaza(bool anunta);
  void reseteazaFlux();
  void citeste();
  void dispecerizeaza();
  void dispatchFrame(const tcp::Cadru& cadru);
  void primesteFlux(const tcp::Cadru& cadru);
  void handleClosed();
  void socketError(int cod, const QString& detaliu = {});
  void pingTick();

  QTcpSocket* socket_ = nullptr;
  tcp::DecodorCadre decodor_;
  bool dispecerizare_ = false;
  bool inchidereAmanata_ = false;
  bool connected_ = false;
  bool seDistruge_ = false;
  QString host_;
  quint16 port_ = 0;
  std::uint32_t maxPing_ = 1000;
  QTimer ping_;
  bool identificat_ = false;
  bool asteptPong_ = false;
  int ponguriPierdute_ = 0;
  std::int64_t marimeAsteptata_ = 0;
  std::int64_t octetiPrimiti_ = 0;
  std::string descriereFlux_;
};

}  // namespace zav::shell
