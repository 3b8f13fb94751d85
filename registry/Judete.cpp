/*
 * Holds the county names in a fixed array and hands them out either as a read-only span or by a
 * stored index, with bounds checking.
 */
#include "Judete.h"

#include <array>

namespace zav::registry {

namespace {

// Same order as JudeteRomania in DateAutoritate.cpp. A stored index picks the county at its
// position, so reordering this list changes what stored indexes mean.
constexpr std::array<std::string_view, 42> kJudete{
    "ALBA",      "ARAD",      "ARGES",     "BACAU",           "BIHOR",     "BISTRITA-NASAUD",
    "BOTOSANI",  "BRASOV",    "BRAILA",    "BUZAU",           "CARAS-SEVERIN", "CALARASI",
    "CLUJ",      "CONSTANTA", "COVASNA",   "DAMBOVITA",       "DOLJ",      "GALATI",
    "GIURGIU",   "GORJ",      "HARGHITA",  "HUNEDOARA",       "IALOMITA",  "IASI",
    "ILFOV",     "MARAMURES", "MEHEDINTI", "MURES",           "NEAMT",     "OLT",
    "PRAHOVA",   "SATU-MARE", "SALAJ",     "SIBIU",           "SUCEAVA",   "TELEORMAN",
    "TIMIS",     "TULCEA",    "VASLUI",    "VALCEA",          "VRANCEA",   "BUCURESTI"};

}  // namespace

std::span<const std::string_view> Judete() { return kJudete; }

std::string_view JudetDupaIndex(long index) {
  // A negative index, or 42 and above, gives an empty view instead of reading past the array.
  if (index < 0 || index >= static_cast<long>(kJudete.size())) return {};
  return kJudete[static_cast<std::size_t>(index)];
}

}  // namespace zav::registry
