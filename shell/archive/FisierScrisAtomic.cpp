/*
 * Writes a file under a hidden temporary name beside its target, then renames it over the target
 * in Confirma after flushing it (and calling fsync when asked). mkstemp makes the temporary file
 * in the target's own folder, so the rename stays within one file system. The file takes the
 * replaced file's permissions, or the user's default ones for a new file. The destructor closes
 * the stream and deletes the temporary file whenever Confirma did not reach its end.
 */
#include "FisierScrisAtomic.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "EroareArhiva.h"
#include "SystemReason.h"

namespace zav::shell {

namespace {

std::string textEroare(int cod) { return db::systemReason(cod); }

/// The mode a newly created file gets from the user's mask (mkstemp alone gives 0600).
mode_t modImplicit() {
  // umask can only be read by setting it, so it is set to 0 and put back at once; the result is
  // kept from the first call. With mask 022 the mode is 0666 & ~022 = 0644.
  static const mode_t mod = [] {
    mode_t masca = ::umask(0);
    ::umask(masca);
    return static_cast<mode_t>(0666 & ~masca);
  }();
  return mod;
}

}  // namespace

FisierScrisAtomic::FisierScrisAtomic(std::filesystem::path tinta, bool sincronizeaza)
    : tinta_(std::move(tinta)), sincronizeaza_(sincronizeaza) {
  std::string model = (tinta_.parent_path() / ("." + tinta_.filename().string() + ".XXXXXX")).string();
  int descriptor = ::mkstemp(model.data());
  if (descriptor < 0) {
    throw EroareArhiva("Nu pot crea fisierul " + tinta_.string() + ": " + textEroare(errno));
  }
  temporar_ = model;
  // A replaced file keeps its permissions; a new one gets the user's usual ones.
  struct stat existent {};
  ::fchmod(descriptor, ::stat(tinta_.c_str(), &existent) == 0 ? existent.st_mode & 07777 : modImplicit());
  fisier_ = ::fdopen(descriptor, "wb");
  if (fisier_ == nullptr) {
    int cod = errno;
    ::close(descriptor);
    std::filesystem::remove(temporar_);
    throw EroareArhiva("Nu pot crea fisierul " + tinta_.string() + ": " + textEroare(cod));
  }
}

FisierScrisAtomic::~FisierScrisAtomic() {
  if (fisier_ != nullptr) std::fclose(fisier_);
  if (!confirmat_) {
    std::error_code ignorat;
    std::filesystem::remove(temporar_, ignorat);
  }
}

void FisierScrisAtomic::Scrie(std::string_view octeti) {
  if (octeti.empty()) return;
  if (std::fwrite(octeti.data(), 1, octeti.size(), fisier_) != octeti.size()) {
    throw EroareArhiva("Nu pot scrie in " + tinta_.string() + ": " + textEroare(errno));
  }
}

void FisierScrisAtomic::Confirma() {
  std::FILE* fisier = fisier_;
  // Cleared before anything can fail, so the destructor never closes this stream a second time,
  // even when this method throws.
  fisier_ = nullptr;
  bool scris = std::fflush(fisier) == 0 && (!sincronizeaza_ || ::fsync(::fileno(fisier)) == 0);
  int cod = errno;
  if (std::fclose(fisier) != 0 && scris) {
    scris = false;
    cod = errno;
  }
  if (!scris) {
    throw EroareArhiva("Nu pot scrie in " + tinta_.string() + ": " + textEroare(cod));
  }
  if (::rename(temporar_.c_str(), tinta_.c_str()) != 0) {
    throw EroareArhiva("Nu pot inlocui " + tinta_.string() + ": " + textEroare(errno));
  }
  confirmat_ = true;
}

}  // namespace zav::shell
