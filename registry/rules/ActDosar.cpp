/*
 * Finds the act of a code with the greatest IDACT by scanning the dossier's acts from the end.
 */
#include "ActDosar.h"

namespace zav::registry {

const ActDosar* UltimulActDeTip(const ActeDosar& acte, std::string_view cod) {
  for (auto it = acte.rbegin(); it != acte.rend(); ++it) {
    if (it->TIPACT == cod) return &*it;
  }
  return nullptr;
}

}  // namespace zav::registry
