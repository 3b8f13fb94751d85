// The id counters of ServiciiProgram: key INDEX of a section of the data folder's ZAV4.set, the
// next id to hand out. Advancing is a read and a write under the settings file's lock, so two
// computers sharing the data folder never receive the same id, and none moves while a restore
// of the folder lies cut short.

#include "IniFile.h"
#include "ServiciiProgram.h"

namespace zav::registry {

namespace {

constexpr std::string_view kCheieIndex = "INDEX";

/// The id a counter value gives: its whole part, and 1 for a missing, zero or negative value.
std::int64_t idDinValoare(NumarFix4 valoare) {
  std::int64_t id = valoare / 10000;
  return id <= 0 ? 1 : id;
}

}  // namespace

std::int64_t ServiciiProgram::UrmatorulIDNum(std::string_view sectiune) {
  std::int64_t id = 0;
  ModificaSetariDate(FisierSetariDate(), [&](os::IniDocument& setari) {
    id = idDinValoare(CitesteNumarFix4(setari.value(sectiune, kCheieIndex).value_or("")));
    setari.setValue(sectiune, kCheieIndex, std::to_string(id + 1));
  });
  return id;
}

std::string ServiciiProgram::UrmatorulID(std::string_view sectiune) {
  return std::to_string(UrmatorulIDNum(sectiune));
}

std::int64_t ServiciiProgram::IDCurentNum(std::string_view sectiune) const {
  return idDinValoare(CitesteSetareNum(sectiune, kCheieIndex));
}

std::string ServiciiProgram::IDCurent(std::string_view sectiune) const {
  return std::to_string(IDCurentNum(sectiune));
}

void ServiciiProgram::SeteazaID(std::string_view sectiune, std::int64_t valoare) {
  ScrieSetare(sectiune, kCheieIndex, std::to_string(valoare));
}

}  // namespace zav::registry
