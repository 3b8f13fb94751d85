#include "ServerWeb.h"

#include <cstdlib>

namespace zav::shell {

namespace {

constexpr quint16 kPortBackupImplicit = 1235;

}  // namespace

QString AdresaServerWeb() {
  // No maker's server is known to this build: nothing is sent anywhere until an installation
  // sets ZAV4_SERVER_WEB.
  const char* valoare = std::getenv("ZAV4_SERVER_WEB");
  QString adresa = valoare != nullptr ? QString::fromUtf8(valoare).trimmed() : QString();
  while (adresa.endsWith('/')) adresa.chop(1);
  return adresa;
}

quint16 PortServerBackup() {
  const char* valoare = std::getenv("ZAV4_PORT_BACKUP");
  if (valoare == nullptr) return kPortBackupImplicit;
  bool ok = false;
  const uint port = QString::fromUtf8(valoare).toUInt(&ok);
  return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kPortBackupImplicit;
}

}  // namespace zav::shell
