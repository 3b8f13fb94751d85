#pragma once
// The program's one HTTP download: a GET whose whole body is written to a file. It waits in a
// local event loop, so the windows keep repainting, and never leaves a partial file.

#include <QString>
#include <cstdint>
#include <filesystem>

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

/// Fetches `url` into `fisier`: 0 when the whole body was written, 1 when the file cannot be
/// created, 2 when the server cannot be reached or answers with an error status, a body cut
/// short, one over the size limit, or not all of it within the deadline. On failure `fisier` is
/// left as it was.
int HttpGetToFile(const QString& url, const std::filesystem::path& fisier,
                  const OptiuniHttp& optiuni = {});

}  // namespace zav::shell
