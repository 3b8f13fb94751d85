#include "ComunicareControl.h"

#include "Cp1250.h"

namespace zav::registry {

std::string TextComunicareControl(std::string_view stocat) {
  for (std::string_view mod : ModuriComunicareControl) {
    // The UTF-8 bytes of the entry, read back through the column's code page.
    if (stocat == zav::cp1250::toUtf8(mod)) return std::string(mod);
  }
  return std::string(stocat);
}

}  // namespace zav::registry
