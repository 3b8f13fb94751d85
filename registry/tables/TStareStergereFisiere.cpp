/*
 * Stages files for deletion by renaming each one to a unique temporary name in its own folder, so
 * the deletion can be undone until the database change it goes with commits. Adauga records each
 * original path and its temporary path in two parallel vectors. Restaureaza renames them back in
 * reverse order, and Confirma deletes the temporary files for good. Unless Confirma ran, the
 * destructor restores whatever is still staged and sends any failure to the reporter instead of
 * throwing. A rename never replaces an existing file.
 */
#include "TStareStergereFisiere.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "EroareRegistru.h"
#include "FileOps.h"
#include "OsError.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";

std::string hex8(unsigned long valoare) {
  char text[16];
  // Masked to 32 bits, so the text is always eight hex digits even where unsigned long is wider.
  std::snprintf(text, sizeof text, "%08lX", valoare & 0xFFFFFFFFul);
  return text;
}

/// The text cut to at most `octeti` bytes without splitting a UTF-8 character.
std::string taieUtf8(const std::string& text, std::size_t octeti) {
  if (text.size() <= octeti) return text;
  std::size_t capat = octeti;
  while (capat > 0 && (static_cast<unsigned char>(text[capat]) & 0xC0) == 0x80) --capat;
  return text.substr(0, capat);
}

/// The system's reason for a failure, for the end of a message line.
std::string motiv(int eroare) { return eroare == 0 ? std::string() : " (" + os::systemErrorText(eroare) + ")"; }

bool exista(const fs::path& cale) {
  std::error_code ec;
  // symlink_status makes a dangling link count as existing; an error counts as missing.
  return fs::exists(fs::symlink_status(cale, ec));
}

}  // namespace

TStareStergereFisiere::TStareStergereFisiere(Raportor raportor, CeasMilisecunde ceas)
    : raportor_(std::move(raportor)), ceas_(std::move(ceas)) {}

unsigned long TStareStergereFisiere::MilisecundeDeLaPornire() {
  auto acum = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<unsigned long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(acum).count());
}

TStareStergereFisiere::~TStareStergereFisiere() {
  if (Confirmat_) return;
  try {
    Restaureaza();
  } catch (const std::exception& e) {
    if (raportor_) raportor_(e.what());
  } catch (...) {
    if (raportor_) raportor_("Datele nu au fost sterse. Unele fisiere nu au putut fi readuse.");
  }
}

void TStareStergereFisiere::RaporteazaLaStderr(const std::string& mesaj) {
  std::cerr << mesaj << std::endl;
}

fs::path TStareStergereFisiere::numeTemporar(const fs::path& cale, int n) const {
  // The process id, the clock tick and the attempt number together keep names from colliding
  // across processes and retries.
  std::string sufix = ".zav4_stergere_" + hex8(static_cast<unsigned long>(::getpid())) + "_" +
                      hex8(ceas_()) + "_" + std::to_string(n) + ".tmp";
  std::string nume = cale.filename().string();
  std::size_t maxim = os::maxFileNameLength(cale.parent_path());
  // A name the file system would refuse keeps only as much of the original as fits.
  if (nume.size() + sufix.size() > maxim) {
    // When the suffix alone is too long, the name keeps nothing of the original and only the
    // suffix remains.
    nume = taieUtf8(nume, maxim > sufix.size() ? maxim - sufix.size() : 0);
  }
  return cale.parent_path() / (nume + sufix);
}

void TStareStergereFisiere::Adauga(const std::string& text) {
  std::string_view taiat = Taie(text);
  if (taiat.empty()) return;
  // Absolute and normalised, so the same file named in two ways is staged once.
  fs::path cale = fs::absolute(fs::path(taiat)).lexically_normal();
  for (const auto& dejaPus : CaiFisiere_) {
    if (dejaPus == cale) return;
  }
  if (!exista(cale)) return;
  for (int n = 0;; ++n) {
    fs::path temporar = numeTemporar(cale, n);
    // A temporary name already in use moves on to the next n.
    if (exista(temporar)) continue;
    if (os::moveNoReplace(cale, temporar)) {
      CaiFisiere_.push_back(cale);
      CaiTemporare_.push_back(temporar);
      return;
    }
    // Only a collision (EEXIST, as errno reports it after the failed move) retries; any other
    // error, or more than 100000 attempts, throws.
    if (errno != EEXIST || n > 100000) {
      throw EroareRegistru(std::string("Nu se poate sterge fisierul. Inchideti-l daca este deschis:") +
                           kCrLf + cale.string() + motiv(errno));
    }
  }
}

void TStareStergereFisiere::Restaureaza() {
  std::string raport;
  // i-- > 0 counts down to index 0 without the unsigned index wrapping.
  for (std::size_t i = CaiFisiere_.size(); i-- > 0;) {
    // A temporary file that is already gone is skipped, not reported.
    if (!exista(CaiTemporare_[i])) continue;
    // Never over a file that appeared meanwhile under the old name.
    if (!os::moveNoReplace(CaiTemporare_[i], CaiFisiere_[i])) {
      raport += kCrLf + CaiTemporare_[i].string() + " -> " + CaiFisiere_[i].string() + motiv(errno);
    }
  }
  if (!raport.empty()) {
    throw EroareRegistru(
        "Datele nu au fost sterse. Unele fisiere trebuie readuse din locatiile temporare:" +
        raport);
  }
  // The lists are cleared only when every file came back, so after a failure the destructor tries
  // the remaining ones again.
  CaiFisiere_.clear();
  CaiTemporare_.clear();
}

std::string TStareStergereFisiere::Confirma() noexcept {
  // Set first, so the destructor never restores, even if a removal below fails.
  Confirmat_ = true;
  try {
    std::string avertisment;
    for (const auto& temporar : CaiTemporare_) {
      if (!exista(temporar)) continue;
      std::error_code ec;
      // Any file that cannot be deleted is listed with the system's reason.
      if (!fs::remove(temporar, ec) || ec) avertisment += kCrLf + temporar.string() + motiv(ec.value());
    }
    if (avertisment.empty()) return {};
    return "Inregistrarile au fost sterse. Nu s-au putut elimina definitiv urmatoarele fisiere "
           "temporare:" +
           avertisment;
  } catch (...) {
    return "Inregistrarile au fost sterse. Nu s-au putut elimina definitiv fisierele temporare.";
  }
}

}  // namespace zav::registry
