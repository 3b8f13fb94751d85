#include "Resurse.h"

#include <QFile>

#include "FileOps.h"
#include "OsError.h"

// Qt's resource initialiser must be called outside any namespace.
static void incarcaResurseQt() { Q_INIT_RESOURCE(zav4); }

namespace zav::shell {

void IncarcaResurse() { incarcaResurseQt(); }

QString CaleResursa(std::string_view tip, std::string_view nume) {
  QString cale = QStringLiteral(":/zav4/res/%1/%2")
                     .arg(QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())).toUpper(),
                          QString::fromUtf8(nume.data(), static_cast<qsizetype>(nume.size())).toUpper());
  return QFile::exists(cale) ? cale : QString();
}

void ResursaInFisier(std::string_view tip, std::string_view nume,
                     const std::filesystem::path& fisier) {
  QString cale = CaleResursa(tip, nume);
  QFile resursa(cale);
  if (cale.isEmpty() || !resursa.open(QIODevice::ReadOnly)) {
    throw os::OsError("Resursa " + std::string(tip) + " / " + std::string(nume) +
                      " nu se gaseste in program.");
  }
  QByteArray octeti = resursa.readAll();
  os::writeFileAtomically(fisier, std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())));
}

}  // namespace zav::shell
