/*
 * Holds the 42 county names in a fixed order. The JUDET setting stores a position in this list as
 * a fixed-point number (value / 10000). The list is offered as a span, as a Qt list built once,
 * and by position with a range check. FormaJudet reduces typed text to the list's spelling.
 */
#include "Judete.h"

#include <array>

#include "ServiciiProgram.h"

namespace zav::registry {

namespace {

constexpr std::array<std::string_view, 42> kJudete{
    "ALBA",      "ARAD",      "ARGES",     "BACAU",     "BIHOR",         "BISTRITA-NASAUD",
    "BOTOSANI",  "BRASOV",    "BRAILA",    "BUZAU",     "CARAS-SEVERIN", "CALARASI",
    "CLUJ",      "CONSTANTA", "COVASNA",   "DAMBOVITA", "DOLJ",          "GALATI",
    "GIURGIU",   "GORJ",      "HARGHITA",  "HUNEDOARA", "IALOMITA",      "IASI",
    "ILFOV",     "MARAMURES", "MEHEDINTI", "MURES",     "NEAMT",         "OLT",
    "PRAHOVA",   "SATU-MARE", "SALAJ",     "SIBIU",     "SUCEAVA",       "TELEORMAN",
    "TIMIS",     "TULCEA",    "VASLUI",    "VALCEA",    "VRANCEA",       "BUCURESTI"};

}  // namespace

std::span<const std::string_view> Judete() { return kJudete; }

// The list is built on first use and kept in a function-local static.
const QStringList& JudeteLista() {
  static const QStringList lista = [] {
    QStringList judete;
    for (std::string_view judet : kJudete) judete.append(QString::fromLatin1(judet));
    return judete;
  }();
  return lista;
}

// The text is trimmed, decomposed (NFD), stripped of its combining marks and uppercased. Example:
// " Argeș " becomes "ARGES".
QString FormaJudet(const QString& text) {
  QString forma;
  for (QChar c : text.trimmed().normalized(QString::NormalizationForm_D)) {
    if (c.category() != QChar::Mark_NonSpacing) forma += c.toUpper();
  }
  return forma;
}

std::string_view JudetDupaIndex(long index) {
  if (index < 0 || index >= static_cast<long>(kJudete.size())) return {};
  return kJudete[static_cast<std::size_t>(index)];
}

int JudetulUnitatii(const ServiciiProgram& servicii) {
  // The fixed-point value divided by 10000 gives the whole position. A position outside 0–41 reads
  // as 0, the first county.
  const NumarFix4 pozitie = servicii.CitesteSetareNum("CONST", "JUDET") / 10000;
  return JudetDupaIndex(static_cast<long>(pozitie)).empty() ? 0 : static_cast<int>(pozitie);
}

}  // namespace zav::registry
