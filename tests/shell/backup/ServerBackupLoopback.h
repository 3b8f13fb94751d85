#pragma once
// A backup server for the tests, on 127.0.0.1 and a port the system chooses, in its own thread
// with plain POSIX sockets (it shares no code with the program's client). It plays the server's
// side of an exchange step by step: identification request, admission, the command stream with
// flow control, the reply stream, close. A Comportament makes it misbehave at a chosen step.
// The account behind it (ContFictiv) answers the commands like the real server.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zav::test {

enum class Comportament {
  Normal,
  Lent,                  // waits before every frame it sends, each wait under the client's timeout
  Tacut,                 // accepts the connection and says nothing
  TacutDupaComanda,      // takes the command, then says nothing
  Refuza,                // answers the identification with "not let in"
  InchideDupaAdmitere,   // closes right after admitting the client
  InchideInRaspuns,      // closes halfway through the reply
  CadruScurt,            // sends a frame whose length is below the header's
  CadruPreaLung,         // announces a frame of 32 MiB
  RaspunsMaiLung,        // sends more reply bytes than it announced
  NuInchide,             // keeps the connection open after the reply
  FaraPong,              // never answers a ping
  TotulIntr_unCadru,     // sends the whole reply and its frames in one write, then closes
  // Stalls at a step, but answers every ping and keeps sending pongs, pings, texts and frames of
  // unknown codes, none of which moves the exchange on:
  ZgomotInainteDeIdentificare,  // right after accepting the connection
  ZgomotDupaComanda,            // once it has the whole command
  ZgomotInRaspuns,              // halfway through the reply
  // Floods the client right after accepting the connection, without reading what it answers,
  // then waits for it to close:
  PotopPinguri,                 // kPinguriPotop pings
  PotopCereriIdentificare,      // kCereriIdentificarePotop identification requests
};

/// The size of the floods: their answers, left unread, would far exceed what the client may
/// keep unsent (1 MiB) and what the system's socket buffers hold.
inline constexpr std::size_t kPinguriPotop = 4 * 1024 * 1024;
inline constexpr std::size_t kCereriIdentificarePotop = 1024 * 1024;

/// A command file as the server took it apart.
struct ComandaPrimita {
  std::vector<std::string> linii;
  std::vector<std::pair<std::string, std::string>> atasamente;  // name, bytes
};

/// What the server saw of one connection.
struct ConexiuneVazuta {
  std::string identificare;  // the payload of the identification frame
  std::string fisierComanda; // the command file's bytes
  ComandaPrimita comanda;
  int pinguri = 0;
};

/// The account store of the test server.
class ContFictiv {
 public:
  std::string email = "ion.popescu@primarie.ro";
  std::string parola = "PAROLA1";
  bool confirmat = true;
  long cod = 123;
  std::string dataExp = "31.12.2099";
  double oraServer = 46000.5;  // 09.12.2025 12:00
  std::vector<std::string> mesajeInfo;
  struct Salvare {
    long id;
    double dataOra;
    std::string obs;
    std::string octeti;
    /// When set, the id as the list gives it (the column IDSTOC is then text): any bytes a
    /// hostile server may put there.
    std::string idText = {};
    std::string Id() const { return idText.empty() ? std::to_string(id) : idText; }
  };
  std::vector<Salvare> salvari;
  /// "/GET_FILE" is answered without any attachment.
  bool descarcareFaraAtasament = false;
  /// "/PUT_FILE" is refused with a message ("no room for copies") and nothing is stored.
  bool refuzaSalvarea = false;
  /// The command (its first key, as "/SET_PASS") whose reply the server cuts halfway, after
  /// carrying the command out; empty: none.
  std::string taieRaspunsulLa;
  /// Lines added to every reply before "/END", and attachments added after the real ones.
  std::vector<std::string> liniiInPlus;
  std::vector<std::pair<std::string, std::string>> atasamenteInPlus;
  /// Added to the size each "#ATTACH" line announces (the bytes sent stay the same).
  std::int64_t abatereMarimi = 0;
  /// "/DEL": deletes and answers "/DEL OK", or refuses with "/DEL NO".
  bool refuzaStergerea = false;
  /// "/SET_PASS": the value of the "/SET_PASS" line answered ("OK" changes the password, any
  /// other value leaves it); empty: the change is made and no such line is sent.
  std::string raspunsSetPass = "OK";

  /// The reply file to a command from the user `email` with `parola`.
  std::string Raspunde(const std::string& emailClient, const std::string& parolaClient,
                       const ComandaPrimita& comanda);
  /// A dBase III table Stoc.dbf of the stored copies.
  std::string TabelStoc() const;
};

class ServerBackupLoopback {
 public:
  explicit ServerBackupLoopback(Comportament comportament = Comportament::Normal);
  ~ServerBackupLoopback();
  ServerBackupLoopback(const ServerBackupLoopback&) = delete;
  ServerBackupLoopback& operator=(const ServerBackupLoopback&) = delete;

  std::uint16_t Port() const { return port_; }
  /// Size of each reply packet (the client asks for each one after the first).
  void SeteazaMarimePachet(std::size_t marime) { marimePachet_ = marime; }
  void SeteazaPauzaMs(int ms) { pauzaMs_ = ms; }

  /// Runs `f` on the account under the server's lock.
  void CuCont(const std::function<void(ContFictiv&)>& f);
  std::vector<ConexiuneVazuta> Conexiuni();
  /// How many times the server gave up waiting on a client by itself (after 10 s), rather than
  /// the client ending the exchange first.
  int AsteptariExpirate() const { return asteptariExpirate_; }

 private:
  void ruleaza();
  void serveste(int client);
  void pauza() const;

  Comportament comportament_;
  int ascultare_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> opreste_{false};
  std::atomic<int> asteptariExpirate_{0};
  std::size_t marimePachet_ = 65535;
  int pauzaMs_ = 0;
  std::mutex mutex_;
  ContFictiv cont_;
  std::vector<ConexiuneVazuta> conexiuni_;
  std::thread fir_;
};

/// Decodes a text of the identification (byte 6 + length byte, 12 or 20 + int32 length);
/// advances `pozitie`.
std::string CitesteTextIdentificare(const std::string& date, std::size_t& pozitie);

}  // namespace zav::test
