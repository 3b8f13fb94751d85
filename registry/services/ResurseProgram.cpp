/*
 * Finds a carried file in two case-insensitive steps: first the type folder under the root, then
 * the file inside it. ResursaInFisier resolves the name through CaleResursa and hands the bytes to
 * the os layer's atomic write, so both functions match names the same way.
 */
#include "ResurseProgram.h"

#include <QDir>
#include <QFile>
#include <string>

#include "FileOps.h"
#include "OsError.h"

namespace zav::registry {

namespace {

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

/// The entry of the folder whose name equals `nume` ignoring case; empty when there is none.
QString intrareFaraCaz(const QString& folder, const QString& nume, QDir::Filters tip) {
  // The folder is listed again on every call; when two entries differ only in case, the first one
  // listed wins.
  const QStringList intrari = QDir(folder).entryList(tip);
  for (const QString& intrare : intrari) {
    if (intrare.compare(nume, Qt::CaseInsensitive) == 0) return folder + '/' + intrare;
  }
  return {};
}

}  // namespace

QString CaleResursa(std::string_view tip, std::string_view nume, std::string_view radacina) {
  if (tip.empty() || nume.empty()) return {};
  QString folderTip = intrareFaraCaz(text(radacina), text(tip), QDir::Dirs | QDir::NoDotAndDotDot);
  if (folderTip.isEmpty()) return {};
  return intrareFaraCaz(folderTip, text(nume), QDir::Files);
}

bool ResursaInFisier(std::string_view tip, std::string_view nume,
                     const std::filesystem::path& fisier, std::string_view radacina) {
  QString cale = CaleResursa(tip, nume, radacina);
  QFile resursa(cale);
  // The empty path is tested first, so no open is tried on it; a resource that is not found and
  // one that cannot be opened raise the same error.
  if (cale.isEmpty() || !resursa.open(QIODevice::ReadOnly)) {
    throw os::OsError("Resursa " + std::string(tip) + " / " + std::string(nume) +
                      " nu se gaseste in program.");
  }
  const QByteArray octeti = resursa.readAll();
  os::writeFileAtomically(
      fisier, std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())));
  return true;
}

}  // namespace zav::registry
