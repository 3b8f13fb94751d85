// The settings-file services of ServiciiProgram.

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "EroareRegistru.h"
#include "FolderMoveMark.h"
#include "IniFile.h"
#include "ServiciiProgram.h"

namespace zav::registry {

namespace {

// Every GMT.dII value this file reads or writes lives in this one section.
constexpr std::string_view kSectiuneMasina = "107";

/// Refuses a write into the settings of a data folder whose files a restore moves or left half
/// moved: the file at that name may be the replaced data's, the archive's, or none.
void refuzaInTimpulRestaurarii(const std::filesystem::path& fisier) {
  // The check takes the folder that holds the settings file; a move error is thrown again as
  // EroareRegistru with the same message.
  try {
    db::refuseWhileFilesMove(fisier.parent_path());
  } catch (const db::FilesMovingError& e) {
    throw EroareRegistru(e.what());
  }
}

// Trims only blanks and tabs, unlike Taie, so a stored number followed by CR or LF does not parse
// and reads as 0.
std::string_view faraSpatii(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string TextNumarFix4(NumarFix4 valoare) {
  // Negates in unsigned arithmetic, so the smallest int64 value still gets its magnitude instead
  // of overflowing.
  std::uint64_t absolut = valoare < 0 ? 0 - static_cast<std::uint64_t>(valoare)
                                      : static_cast<std::uint64_t>(valoare);
  std::string text = (valoare < 0 ? "-" : "") + std::to_string(absolut / 10000);
  // Example: 25000 gives whole part "2" and remainder 5000, then "15000".substr(1) is "5000", cut
  // to "5", giving "2.5". For -4 the result is "-0" plus "0004", so "-0.0004".
  if (auto zecimale = absolut % 10000) {
    std::string cifre = std::to_string(10000 + zecimale).substr(1);
    // A nonzero remainder always has a nonzero digit, so find_last_not_of never returns npos here.
    cifre.erase(cifre.find_last_not_of('0') + 1);
    text += "." + cifre;
  }
  return text;
}

NumarFix4 CitesteNumarFix4(std::string_view text) {
  text = faraSpatii(text);
  double numar = 0;
  auto [capat, eroare] = std::from_chars(text.data(), text.data() + text.size(), numar);
  // The whole trimmed text must parse: "2,5", "2.5x", "+2" and an empty text all give 0.
  if (text.empty() || eroare != std::errc() || capat != text.data() + text.size()) return 0;
  double scalat = numar * 10000.0;
  // Infinity, NaN and magnitudes above 9e18, just under the int64 limit, read as 0 instead of
  // overflowing llround.
  if (!std::isfinite(scalat) || std::fabs(scalat) > 9.0e18) return 0;
  // Rounds halves away from zero; for example, "1.23456" scales to about 12345.6 and is stored as
  // 12346.
  return static_cast<NumarFix4>(std::llround(scalat));
}

std::string ServiciiProgram::CitesteLocalSet(std::string_view sectiune, std::string_view cheie,
                                             std::string_view implicit) const {
  return os::readIniString(foldere_.ProgDir / "Local.set", sectiune, cheie, implicit);
}

void ServiciiProgram::ScrieLocalSet(std::string_view sectiune, std::string_view cheie,
                                    std::string_view valoare) {
  // Local.set is written directly, without the restore check that both ZAV4.set writes go through.
  os::writeIniString(foldere_.ProgDir / "Local.set", sectiune, cheie, valoare);
}

std::string ServiciiProgram::CitesteSetareLocala(std::string_view sectiune,
                                                 std::string_view cheie,
                                                 std::string_view implicit) const {
  return os::readIniString(foldere_.LocalDataDir / "ZAV4.set", sectiune, cheie, implicit);
}

void ServiciiProgram::ScrieSetareLocala(std::string_view sectiune, std::string_view cheie,
                                        std::string_view valoare) {
  // Passed to ModificaSetariDate, so the restore check runs inside the change to the file.
  ModificaSetariDate(foldere_.LocalDataDir / "ZAV4.set",
                     [&](os::IniDocument& setari) { setari.setValue(sectiune, cheie, valoare); });
}

std::string ServiciiProgram::CitesteSetare(std::string_view sectiune, std::string_view cheie,
                                           std::string_view implicit) const {
  return os::readIniString(FisierSetariDate(), sectiune, cheie, implicit);
}

void ServiciiProgram::ScrieSetare(std::string_view sectiune, std::string_view cheie,
                                  std::string_view valoare) {
  ModificaSetariDate(FisierSetariDate(),
                     [&](os::IniDocument& setari) { setari.setValue(sectiune, cheie, valoare); });
}

// First pairs each value with its target file, then checks every file for a restore, so a refusal
// throws before writeIniValues writes anything.
void ServiciiProgram::ScrieSetari(const std::vector<SetareNoua>& setari) {
  std::vector<os::IniValue> valori;
  for (const SetareNoua& setare : setari) {
    valori.push_back({setare.locala ? foldere_.LocalDataDir / "ZAV4.set" : FisierSetariDate(),
                      setare.sectiune, setare.cheie, setare.valoare});
  }
  for (const os::IniValue& valoare : valori) refuzaInTimpulRestaurarii(valoare.file);
  os::writeIniValues(valori);
}

void ServiciiProgram::ModificaSetariDate(const std::filesystem::path& fisier,
                                         const std::function<void(os::IniDocument&)>& schimbare) {
  // The check sits inside the callback, so it runs during the change and not before it; a refusal
  // throws before schimbare touches the document.
  os::modifyIniFile(fisier, [&](os::IniDocument& setari) {
    refuzaInTimpulRestaurarii(fisier);
    schimbare(setari);
  });
}

NumarFix4 ServiciiProgram::CitesteSetareNum(std::string_view sectiune,
                                            std::string_view cheie) const {
  // The empty default turns into 0, so a missing key reads the same as an unreadable value.
  return CitesteNumarFix4(CitesteSetare(sectiune, cheie, ""));
}

void ServiciiProgram::ScrieSetareNum(std::string_view sectiune, std::string_view cheie,
                                     NumarFix4 valoare) {
  // Stores the shortest form: 25000 is written as "2.5" and 150000 as "15".
  ScrieSetare(sectiune, cheie, TextNumarFix4(valoare));
}

std::string ServiciiProgram::CitesteSetareMasina(std::string_view cheie,
                                                 std::string_view implicit) const {
  return os::readIniString(foldere_.WinDir / "GMT.dII", kSectiuneMasina, cheie, implicit);
}

void ServiciiProgram::ScrieSetareMasina(std::string_view cheie, std::string_view valoare) {
  // GMT.dII is written without any restore check, because it is not part of a data folder.
  os::writeIniString(foldere_.WinDir / "GMT.dII", kSectiuneMasina, cheie, valoare);
}

void ServiciiProgram::ScrieSetariMasina(
    const std::vector<std::pair<std::string, std::string>>& cheiSiValori) {
  std::vector<os::IniValue> valori;
  for (const auto& [cheie, valoare] : cheiSiValori) {
    // Every key goes to the same file and section, and the whole batch goes in one writeIniValues
    // call.
    valori.push_back({foldere_.WinDir / "GMT.dII", std::string(kSectiuneMasina), cheie, valoare});
  }
  os::writeIniValues(valori);
}

}  // namespace zav::registry
