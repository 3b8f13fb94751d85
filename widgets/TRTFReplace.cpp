/*
 * Opens the RTFDest document by passing its absolute path and folder to the launcher, but only
 * when the name has a folder part and an existing file is found there.
 */
#include "TRTFReplace.h"

#include <QFileInfo>

#include "Launcher.h"

namespace zav::widgets {

TRTFReplace::TRTFReplace(QObject* parent, os::ILauncher* launcher)
    : QObject(parent), launcher_(launcher ? launcher : &os::defaultLauncher()) {}

void TRTFReplace::OpenDest(bool) {
  if (RTFDest.isEmpty()) return;
  const bool hasFolder = RTFDest.contains(QLatin1Char('/')) || RTFDest.contains(QLatin1Char('\\'));
  if (!hasFolder) return;
  const QFileInfo file(RTFDest);
  if (!file.isFile()) return;
  launcher_->open(file.absoluteFilePath(), file.absolutePath());
}

}  // namespace zav::widgets
