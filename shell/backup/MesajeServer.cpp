/*
 * Splits a reply's messages into at most kMaximCaseteMesaje boxes, the last one joining the
 * messages left with CR separators.
 */
#include "MesajeServer.h"

namespace zav::shell {

std::vector<std::string> CaseteMesaje(const std::vector<std::string>& mesaje) {
  if (mesaje.size() <= kMaximCaseteMesaje) return mesaje;
  std::vector<std::string> casete(mesaje.begin(), mesaje.begin() + (kMaximCaseteMesaje - 1));
  std::string comuna;
  std::size_t alaturate = kMaximCaseteMesaje - 1;
  for (; alaturate < mesaje.size(); ++alaturate) {
    const std::string& mesaj = mesaje[alaturate];
    const std::size_t lungime = comuna.size() + (comuna.empty() ? 0 : 1) + mesaj.size();
    // The first joined message always goes in, whatever its length. Example: eight 1500-character
    // messages give a fifth box holding two of them (3001 characters) that ends "... si inca 2".
    if (!comuna.empty() && lungime > kLungimeMaximaCasetaComuna) break;
    if (!comuna.empty()) comuna += '\r';
    comuna += mesaj;
  }
  if (alaturate < mesaje.size()) {
    comuna += "\r... si inca " + std::to_string(mesaje.size() - alaturate) + " mesaje de la server.";
  }
  casete.push_back(std::move(comuna));
  return casete;
}

}  // namespace zav::shell
