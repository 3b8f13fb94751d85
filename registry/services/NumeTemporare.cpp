#include "NumeTemporare.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

constexpr int kFoldereIncercate = 50;
constexpr int kFisiereIncercate = 1000;

/// Lets the windows repaint while the disk is busy; nothing happens without an application, or
/// on a worker thread (the GUI thread paints by itself meanwhile).
void proceseazaMesaje() {
  QCoreApplication* aplicatie = QCoreApplication::instance();
  if (aplicatie && QThread::currentThread() == aplicatie->thread()) QCoreApplication::processEvents();
}

/// Processes pending messages during a long search, at most every 50 ms: once per try would
/// cost more than the tries themselves.
class MesajeInTimpulCautarii {
 public:
  void poate() {
    auto acum = std::chrono::steady_clock::now();
    if (acum - ultima_ < std::chrono::milliseconds(50)) return;
    proceseazaMesaje();
    ultima_ = std::chrono::steady_clock::now();
  }

 private:
  std::chrono::steady_clock::time_point ultima_ = std::chrono::steady_clock::now();
};

/// A dangling link or any other entry counts as taken, like a file.
bool exista(const fs::path& cale) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(cale, ec));
}

/// A name that stays inside the temporary folder: no separator, not "." or "..".
void verificaNumeSimplu(std::string_view nume) {
  if (nume.find_first_of("/\\") != std::string_view::npos || nume == "." || nume == "..") {
    throw std::invalid_argument("Nume temporar nepermis: " + std::string(nume));
  }
}

bool golesteSiRecreeaza(const fs::path& folder) {
  std::error_code ec;
  if (exista(folder)) {
    fs::remove_all(folder, ec);
    if (ec || exista(folder)) return false;
  }
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec) && !ec;
}

}  // namespace

fs::path DirTempNou(const fs::path& temp, std::string_view nume) {
  verificaNumeSimplu(nume);
  proceseazaMesaje();
  std::error_code ec;
  fs::create_directories(temp, ec);
  fs::path gasit;
  for (int n = 0; n < kFoldereIncercate && gasit.empty(); ++n) {
    fs::path candidat = temp / (std::string(nume) + std::to_string(n));
    if (golesteSiRecreeaza(candidat)) gasit = candidat;
  }
  proceseazaMesaje();
  return gasit;
}

fs::path NumeFisierTemp(const fs::path& temp, std::string_view prefix, std::string_view extensie) {
  verificaNumeSimplu(std::string(prefix) + std::string(extensie));
  std::error_code ec;
  fs::create_directories(temp, ec);
  if (!fs::is_directory(temp, ec)) {
    throw std::runtime_error("Nu pot crea folderul temporar " + temp.string() + ".");
  }
  MesajeInTimpulCautarii mesaje;
  for (int n = 0; n < kFisiereIncercate; ++n) {
    fs::path candidat = temp / (std::string(prefix) + std::to_string(n) + std::string(extensie));
    if (!exista(candidat)) return candidat;
    // A directory is never emptied here: only a file (or a link) is given up as a stale name.
    if (!fs::is_directory(fs::symlink_status(candidat, ec)) && fs::remove(candidat, ec) && !ec) {
      return candidat;
    }
    mesaje.poate();
  }
  return {};
}

}  // namespace zav::registry
