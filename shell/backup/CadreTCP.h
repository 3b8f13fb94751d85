#pragma once
// The frames of the backup server's TCP protocol, without any socket: each frame is a signed
// 32-bit little-endian total length (header included), a 32-bit message code and the payload.
// The decoder takes bytes as they arrive, cut anywhere, and gives back whole frames in order; a
// length below the header's 8 bytes or above kLungimeMaximaCadru is a protocol error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zav::shell::tcp {

inline constexpr std::int32_t kLungimeAntet = 8;
/// The longest frame accepted (16 MiB); the client never sends more than one 64 KiB packet.
inline constexpr std::int32_t kLungimeMaximaCadru = 16 * 1024 * 1024;

/// The message codes, named as the client sees them.
enum Cod : std::int32_t {
  CodCerereDateNoi = 1,       // need more data
  CodFluxNou = 2,             // new stream: int32 size, then the description
  CodRefuzFlux = 4,
  CodAcceptFlux = 5,
  CodOprirePrimireFlux = 6,
  CodOprireTrimitereFlux = 7,
  CodMesajText = 8,
  CodPing = 9,
  CodPong = 10,
  CodIdentificare = 11,       // user name, then room
  CodCerereIdentificare = 12,
  CodDeconectareToti = 13,
  CodDeconectareTu = 14,
  CodEliminat = 15,
  CodNumeFolosit = 16,
  CodNeprimit = 17,
  CodAdmis = 18,
  CodPachetFlux = 19,
  CodFluxPrimit = 20,
  CodListaNume = 21,
  CodClientNou = 22,
  CodClientPlecat = 23,
  CodPachetDeLaClient = 24,
};

/// A frame whose bytes break the protocol.
class EroareProtocol : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Cadru {
  std::int32_t cod = 0;
  std::string date;
};

/// The bytes of one frame.
std::string CodificaCadru(std::int32_t cod, std::string_view date = {});

/// Cuts the received byte stream into frames. Not reentrant: one reader feeds it and takes
/// the frames out.
class DecodorCadre {
 public:
  /// Appends received bytes.
  void Adauga(std::string_view octeti);
  /// The next whole frame, or nothing while its bytes have not all arrived. Throws
  /// EroareProtocol for an impossible length; the decoder is then emptied.
  std::optional<Cadru> Urmatorul();
  /// Bytes received and not yet returned in a frame.
  std::size_t Ramase() const { return buffer_.size() - pozitie_; }
  void Goleste();

 private:
  std::string buffer_;
  std::size_t pozitie_ = 0;
};

/// One text of the identification: plain ASCII as byte 6, a length byte and the bytes (or byte
/// 12 and an int32 length when longer than 255); other text as byte 20, an int32 length and its
/// UTF-8 bytes, with the Romanian comma-below letters sent as the cedilla letters that the
/// server's code page knows.
std::string CodificaTextIdentificare(std::string_view utf8);
/// The payload of the identification frame (code 11).
std::string DateIdentificare(std::string_view numeUtilizator, std::string_view camera);

/// The payload of a stream announcement (code 2).
struct AnuntFlux {
  std::int32_t marime = 0;
  std::string descriere;
};
std::string DateAnuntFlux(std::int32_t marime, std::string_view descriere);
/// Throws EroareProtocol when the payload is shorter than the size field.
AnuntFlux CitesteAnuntFlux(std::string_view date);

/// The payload of a packet relayed from another client (code 24): data, the sender's name, and
/// the name's length as the last 4 bytes.
struct PachetDeLaClient {
  std::string nume;
  std::string date;
};
/// Throws EroareProtocol when the name's length does not fit the payload.
PachetDeLaClient CitestePachetDeLaClient(std::string_view date);

/// The lines of a name list (code 21), split at CR LF or LF.
std::vector<std::string> CitesteListaNume(std::string_view date);

std::int32_t CitesteInt32(std::string_view octeti);
void ScrieInt32(std::string& iesire, std::int32_t valoare);

}  // namespace zav::shell::tcp
