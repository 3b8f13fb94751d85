#include "Launcher.h"

#include <QProcess>
#include <QStringList>

namespace zav::os {

void XdgLauncher::open(const QString& path, const QString& workingFolder) {
  QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{path}, workingFolder);
}

ILauncher& defaultLauncher() {
  static XdgLauncher launcher;
  return launcher;
}

}  // namespace zav::os
