#pragma once
// The files the backup server and the program exchange, without any network: the command file
// (text lines in code page 1250 ended by CR LF, one "#ATTACH <name> : <size>" line per
// attachment, "/END", then the attachments' bytes back to back) and the reply file of the same
// layout, whose lines are keys and values. Everything read from a reply is checked: attachment
// names must be plain file names and their sizes must add up to exactly the bytes after "/END".

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zav::shell {

/// A failed backup operation; what() is the Romanian text shown after the title.
class EroareBackup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The text of a transfer that broke off or of a reply that does not keep to the protocol.
inline constexpr const char* kEroareTransmisie = "Eroare la transmisie.";
/// A text for the server that would break its command into two lines.
inline constexpr const char* kComandaPeMaiMulteRanduri =
    "Textul trimis serverului nu poate avea mai multe randuri: scrieti-l pe un singur rand.";

/// The longest value a reply line may give (characters); longer values are cut.
inline constexpr std::size_t kLungimeMaximaValoare = 1000;

struct AtasamentRaspuns {
  std::string nume;  // a plain file name, UTF-8
  std::int64_t marime = 0;
};

/// What a reply told, key by key.
struct RaspunsServer {
  /// "/PASS NO": the password was refused; nothing after that line was read.
  bool parolaIncorecta = false;
  /// "/CODCONF": true when the account still waits for its code ("NO"); absent when not sent.
  std::optional<bool> codNeconfirmat;
  std::optional<std::string> dataIn;
  std::optional<std::string> dataExp;
  /// "/NOWSERVER" as days since 30.12.1899; absent when not sent or not a number.
  std::optional<double> oraServer;
  /// "/MSG_DLG" texts, in order.
  std::vector<std::string> mesaje;
  /// "/DEL NO": the server refused to delete the stored copy.
  bool stergereRefuzata = false;
  /// "/SET_PASS" with a value other than "OK": the server refused the new password. A reply
  /// without that line refuses nothing.
  bool parolaRefuzata = false;
  std::vector<AtasamentRaspuns> atasamente;

  std::int64_t MarimeAtasamente() const;
};

/// The largest archive an upload takes: the command file goes as one stream, whose size is a
/// signed 32-bit number, so the archive and the command's lines must stay under 2 GiB.
inline constexpr std::int64_t kMarimeMaximaSalvare = 0x7FFFFFFF - 64 * 1024;

/// The size of the archive `arhiva`; throws EroareBackup when an upload cannot take it (or it
/// cannot be read), so that it is refused before anything is copied or sent.
std::int64_t VerificaMarimeSalvare(const std::filesystem::path& arhiva);

/// Writes the command file `fisier`: the lines (UTF-8, stored in code page 1250), the
/// attachment lines, "/END" and the attachments' bytes. Throws EroareBackup (also for a file
/// over the size of one stream, and for a line that holds a line break, which the server would
/// read as a command of its own, before writing anything), or the code page's error for a
/// character it cannot hold; no partial file is left.
void ScrieFisierComanda(const std::filesystem::path& fisier, const std::vector<std::string>& linii,
                        const std::vector<std::filesystem::path>& atasamente);

/// Reads the keys of a reply file. Throws EroareBackup(kEroareTransmisie) for a reply without
/// "/END", an attachment with an unsafe name, or attachment sizes whose sum is not exactly the
/// number of bytes after the "/END" line.
RaspunsServer CitesteRaspuns(const std::filesystem::path& fisier);

/// Writes the reply's attachments into `folder` (its other files are deleted first, as the
/// attachments replace what an earlier reply left there). Each file is written beside its name
/// and renamed, so none is left half-written. `proceseaza` runs after each one.
void ExtrageAtasamente(const std::filesystem::path& fisier, const RaspunsServer& raspuns,
                       const std::filesystem::path& folder,
                       const std::function<void()>& proceseaza = {});

}  // namespace zav::shell
