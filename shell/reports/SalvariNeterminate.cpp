#include "SalvariNeterminate.h"

#include <chrono>
#include <string>
#include <system_error>

#include "FileOps.h"

namespace zav::shell {

namespace fs = std::filesystem;

namespace {

bool DoarCifre(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// How long a save in the older form may go without writing before it is taken as abandoned: a
// report is written in well under a minute.
constexpr auto kSalvareVeche = std::chrono::hours(1);

// "<file>.tmp<digits>", left by the engine's own save of `file`, unwritten for an hour.
bool SalvareVecheAbandonata(const fs::directory_entry& intrare, const std::string& nume,
                            const std::function<bool(std::string_view)>& alNostru) {
  const size_t tmp = nume.rfind(".tmp");
  if (tmp == std::string::npos || !DoarCifre(std::string_view(nume).substr(tmp + 4)) ||
      !alNostru(std::string_view(nume).substr(0, tmp)))
    return false;
  std::error_code eroare;
  const auto scris = intrare.last_write_time(eroare);
  return !eroare && fs::file_time_type::clock::now() - scris > kSalvareVeche;
}

}  // namespace

void StergeSalvariNeterminate(const fs::path& folder, const std::function<bool(std::string_view)>& alNostru) {
  std::error_code eroare;
  for (fs::directory_iterator it(folder, eroare), end; !eroare && it != end; it.increment(eroare)) {
    const std::string nume = it->path().filename().string();
    const auto temporar = os::temporarySiblingOf(nume);
    const bool abandonat = temporar ? alNostru(temporar->targetName) && !os::processRunning(temporar->process)
                                    : SalvareVecheAbandonata(*it, nume, alNostru);
    std::error_code ignorat;  // a file that cannot be removed stays; the save goes on
    if (abandonat && it->is_regular_file(ignorat)) fs::remove(it->path(), ignorat);
  }
}

bool EsteNumeRaport(std::string_view nume) {
  if (!nume.starts_with("Rap") || !nume.ends_with(".xls")) return false;
  const std::string_view numar = nume.substr(3, nume.size() - 7);
  return DoarCifre(numar) && numar.size() <= 3 && (numar.size() == 1 || numar[0] != '0') && std::stoi(std::string(numar)) <= 100;
}

}  // namespace zav::shell
