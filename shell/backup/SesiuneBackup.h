#pragma once
// The online backup account's exchanges with the backup server, without any window. Each
// operation writes a command file, fetches the server's address over HTTP, connects, sends the
// file as one stream, receives the reply as one stream, waits for the server to close, and reads
// the reply's keys and attachments. Waiting pumps events, so the window that runs it repaints
// and can stop it. Failures throw EroareBackup with the text shown to the operator.

#include <QFile>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComenziBackup.h"
#include "DescarcareHttp.h"
#include "ZvTCP.h"

class QEventLoop;

namespace zav::shell {

struct ConfigurareBackup {
  /// The web server that serves the address file "/demo/BackUpS/adr.txt".
  QString serverWeb;
  /// The backup server's address when it is already known (a test program); empty: it is read
  /// from the address file before every exchange.
  std::string server;
  quint16 port = 1235;
  /// The longest wait for the exchange to move on: for the admission after connecting, for
  /// each step of sending the command, for the reply to begin and for each of its packets.
  /// Frames that do not move it on (pings, pongs, texts) do not restart it.
  int asteptareMs = 60000;
  /// The ping interval; a ping left unanswered for a whole interval breaks the exchange.
  std::uint32_t maxPingMs = 30000;
  OptiuniHttp http;

  /// The maker's servers as the installation sets them (ServerWeb.h) and the usual times.
  static ConfigurareBackup Implicita();
};

/// The text of an exchange asked for while no backup server is configured.
inline constexpr const char* kFaraServer = "Nu este configurat niciun server pentru salvari!";
/// The text of a download refused because the copy's id is not a plain name.
inline constexpr const char* kIdSalvareInvalid = "Serverul a dat salvarii un cod nepermis!";

/// The account an exchange logs in with.
struct ContBackup {
  std::string email;
  std::string parola;
  /// The administration's locality and county, "<locality>/<county>".
  std::string localitateJudet;
};

class SesiuneBackup {
 public:
  /// Work files go into `tempDir` (the program's temporary folder), where the reply's
  /// attachments land too. The exchanges go through `client`, a TZvTCPClient when none is given.
  SesiuneBackup(ConfigurareBackup configurare, std::filesystem::path tempDir,
                std::unique_ptr<TZvTCPClient> client = nullptr);
  ~SesiuneBackup();
  SesiuneBackup(const SesiuneBackup&) = delete;
  SesiuneBackup& operator=(const SesiuneBackup&) = delete;

  ContBackup Cont;
  /// The progress of an exchange: a caption, and the bar's position of its maximum.
  std::function<void(const QString& descriere)> Descriere;
  std::function<void(std::int64_t pozitie, std::int64_t maxim)> Bara;

  /// A login starts afresh after an earlier stop.
  void ReiaDupaOprire();
  /// Stops the exchange under way, also while the server's address is fetched; every later
  /// one fails at once until ReiaDupaOprire.
  void Opreste();
  bool Oprit() const { return oprit_; }
  /// True when the last exchange got as far as sending its command: if it then broke, the
  /// server may have carried the command out.
  bool ComandaPoateFiPrimita() const { return comandaPlecata_; }

  /// The backup server's address from the address file; empty when it cannot be had.
  std::string AdresaServer();

  RaspunsServer Info();
  /// "/CHECKCOD" with the code as six digits, then "/INFO".
  RaspunsServer VerificaCod(long cod);
  RaspunsServer ParolaPeEmail();
  /// The new password becomes the account's password when the whole reply came and refuses
  /// nothing: neither "/PASS NO" nor a "/SET_PASS" other than "OK". After a broken exchange the
  /// old one stays (ComandaPoateFiPrimita tells whether the change may have been made).
  RaspunsServer SchimbaParola(const std::string& parolaNoua);
  /// Uploads `arhiva` (its file name is the attachment's name) with the remark.
  RaspunsServer TrimiteSalvare(const std::filesystem::path& arhiva, const std::string& observatii);
  /// Brings the list of stored copies as FisierStoc().
  RaspunsServer ListaSalvari();
  /// Deletes a stored copy; the reply tells whether the server refused ("/DEL NO"). Throws
  /// EroareBackup(kIdSalvareInvalid) before any exchange when `id` is not IdValid.
  RaspunsServer StergeSalvare(const std::string& id);
  /// Brings a stored copy into `tempDir` (see ArhivaDescarcata). Throws
  /// EroareBackup(kIdSalvareInvalid) before any exchange when `id` is not IdValid.
  RaspunsServer DescarcaSalvare(const std::string& id);
  /// The copy a download brought: the reply's one attachment, in `tempDir` under the name it
  /// came with (checked when the reply was read). Throws EroareBackup when the reply held no
  /// file, an empty one or more than one.
  std::filesystem::path ArhivaDescarcata(const RaspunsServer& raspuns) const;
  /// True when a stored copy's id, as the server's list gives it, may go into a command: a
  /// plain file name without control characters.
  static bool IdValid(const std::string& id);

  std::filesystem::path FisierStoc() const { return tempDir_ / "Stoc.dbf"; }
  const std::filesystem::path& TempDir() const { return tempDir_; }

  /// The command file's lines of each operation.
  static std::vector<std::string> LiniiVerificaCod(long cod);

 private:
  enum class Stare { Conectare, Admis, Trimitere, Primire, Esuat };

  RaspunsServer schimba(const std::vector<std::string>& linii,
                        const std::vector<std::filesystem::path>& atasamente);
  void conecteazaServer();
  void transfera(const std::filesystem::path& comanda, const std::filesystem::path& raspuns);
  void legaEvenimente();
  void asteapta(const std::function<bool()>& gata);
  void semnaleaza();
  void activitate();
  void laExpirare();
  void esec();
  void trimitePachet();
  void comandaPrimita();
  void fluxNou(std::int32_t marime, bool& accepta);
  void pachetPrimit(const std::string& date);
  void raspunsPrimit();
  void inchideFisiere(bool sterge);
  void descriere(const QString& text);
  void bara(std::int64_t pozitie, std::int64_t maxim);

  ConfigurareBackup configurare_;
  std::filesystem::path tempDir_;
  std::unique_ptr<TZvTCPClient> cli_;
  QTimer asteptare_;
  QEventLoop* bucla_ = nullptr;
  Stare stare_ = Stare::Esuat;
  bool oprit_ = false;
  bool timpExpirat_ = false;
  bool raspunsComplet_ = false;
  bool asteptareIncheiata_ = false;
  bool comandaPlecata_ = false;
  OprireHttp oprireHttp_;
  std::string eroare_;
  QFile comanda_;
  QFile raspuns_;
  std::int64_t marimeRaspuns_ = 0;
  std::int64_t primiti_ = 0;
};

}  // namespace zav::shell
