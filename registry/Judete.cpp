#include "Judete.h"

#include "ServiciiProgram.h"

namespace zav::registry {

const QStringList& Judete() {
  static const QStringList judete = {
      "ALBA", "ARAD", "ARGES", "BACAU", "BIHOR", "BISTRITA-NASAUD", "BOTOSANI", "BRASOV",
      "BRAILA", "BUZAU", "CARAS-SEVERIN", "CALARASI", "CLUJ", "CONSTANTA", "COVASNA",
      "DAMBOVITA", "DOLJ", "GALATI", "GIURGIU", "GORJ", "HARGHITA", "HUNEDOARA", "IALOMITA",
      "IASI", "ILFOV", "MARAMURES", "MEHEDINTI", "MURES", "NEAMT", "OLT", "PRAHOVA",
      "SATU-MARE", "SALAJ", "SIBIU", "SUCEAVA", "TELEORMAN", "TIMIS", "TULCEA", "VASLUI",
      "VALCEA", "VRANCEA", "BUCURESTI"};
  return judete;
}

int JudetulUnitatii(const ServiciiProgram& servicii) {
  const NumarFix4 pozitie = servicii.CitesteSetareNum("CONST", "JUDET") / 10000;
  return pozitie >= 0 && pozitie < Judete().size() ? static_cast<int>(pozitie) : 0;
}

}  // namespace zav::registry
