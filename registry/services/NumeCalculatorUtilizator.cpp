/*
 * Forwards to the os layer; a user name it cannot supply becomes the text "Unknown".
 */
#include "NumeCalculatorUtilizator.h"

#include "RunFolders.h"

namespace zav::registry {

std::string NumeCalculator() {
  return os::computerName();
}

std::string NumeUtilizator() {
  return os::userName().value_or("Unknown");
}

}  // namespace zav::registry
