#pragma once
// The program's one HTTP download: a GET whose whole body is written to a file. It waits in a
// local event loop, so the windows keep repainting, and never leaves a partial file.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace zav::shell {

struct OptiuniHttp {
  /// The longest wait for the next bytes of the answer.
  int asteptareMs = 30000;
  /// The longest whole download, however steadily its bytes arrive.
  int termenMs = 60000;
  /// A longer body is a failure: the program only fetches short texts.
  std::int64_t marimeMaxima = 1024 * 1024;
};

/// The outcomes of HttpGetToFile.
enum RezultatHttp : int { HttpDescarcat = 0, HttpFaraFisier = 1, HttpFaraRaspuns = 2 };

/// Lets the owner of a download end it while it waits (a window that is being closed). One
/// download at a time uses it.
class OprireHttp {
 public:
  /// Ends the download under way at once, and any later one before it starts.
  void Opreste();
  bool Oprita() const { return oprita_; }
  /// Allows downloads again.
  void Reia() { oprita_ = false; }
  /// How the download under way is ended; HttpGetToFile sets it for the time it waits.
  void Leaga(std::function<void()> intrerupe) { intrerupe_ = std::move(intrerupe); }

 private:
  bool oprita_ = false;
  std::function<void()> intrerupe_;
};

/// Fetches `url` into `fisier`: 0 when the whole body was written, 1 when the file cannot be
/// created, 2 when the server cannot be reached or answers with an error status, a body cut
/// short, one over the size limit, or not all of it within the deadline. On failure `fisier` is
/// left as it was. A download ended through `oprire` is a failure (2).
int HttpGetToFile(const QString& url, const std::filesystem::path& fisier,
                  const OptiuniHttp& optiuni = {}, OprireHttp* oprire = nullptr);

}  // namespace zav::shell
