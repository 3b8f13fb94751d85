/*
 * Opens documents by starting an opener program in the background, and tells whether another
 * program holds a document. open waits briefly for the opener: a non-zero exit or a crash within
 * the wait is reported as no program for the type, while an opener still running is left alone and
 * freed when it ends. documentInUse looks for an office lock file beside the document, then tries
 * an open-file-description write lock on it.
 */
#include "Launcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace zav::os {

XdgLauncher::XdgLauncher(QString opener, int refusalWaitMs)
    : opener_(std::move(opener)), refusalWaitMs_(refusalWaitMs) {}

void XdgLauncher::open(const QString& path, const QString& workingFolder) {
  const QString name = QFileInfo(path).fileName();
  // The process outlives this call when the opener keeps running; the application frees it.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(opener_);
  process->setArguments({path});
  process->setWorkingDirectory(workingFolder);
  // All three standard streams go to the null device, so the opener neither waits for input nor
  // writes into this program's output.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // Frees the process whenever it ends, even long after open has returned.
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start();
  if (!process->waitForStarted(5000)) {
    // Deleted at once, since a process that never started emits no finished signal that would free
    // it.
    delete process;
    throw EroareDeschidere("Nu pot porni programul care deschide documentele (" +
                           opener_.toStdString() + "). Instalati pachetul xdg-utils.");
  }
  // Wait a moment for a refusal, letting the windows repaint meanwhile.
  QEventLoop wait;
  bool finished = false;
  int exitCode = 0;
  bool crashed = false;
  // Records how the opener ended; the connection belongs to wait and so ends when open returns.
  QObject::connect(process, &QProcess::finished, &wait,
                   [&](int code, QProcess::ExitStatus status) {
                     finished = true;
                     exitCode = code;
                     crashed = status != QProcess::NormalExit;
                     wait.quit();
                   });
  // The loop ends on whichever comes first, the opener's exit or refusalWaitMs_ (1500 ms by
  // default).
  QTimer::singleShot(refusalWaitMs_, &wait, &QEventLoop::quit);
  // Excluding user input lets windows repaint while keeping clicks and keys from acting during the
  // wait.
  if (process->state() != QProcess::NotRunning) wait.exec(QEventLoop::ExcludeUserInputEvents);
  // Only an exit within the wait counts: an opener still running, or one ending with code 0, is
  // taken as success.
  if (finished && (crashed || exitCode != 0)) {
    throw EroareDeschidere("Nu exista o aplicatie care sa deschida documentul " +
                           name.toStdString() + ".");
  }
}

bool documentInUse(const QString& path) {
  const QFileInfo file(path);
  // Office programs keep ".~lock.<name>#" beside a document while they have it open.
  if (QFileInfo::exists(file.absolutePath() + "/.~lock." + file.fileName() + "#")) return true;
  // Opening read-write needs write permission; when the open fails, a file that exists is reported
  // in use and a missing one is not.
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return file.exists();
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // l_len is zero, so the probe covers the whole file; a refusal means another holder has a
  // conflicting lock, and a granted probe lock ends with the close below.
  const bool locked = ::fcntl(descriptor, F_OFD_SETLK, &lock) != 0;
  ::close(descriptor);
  return locked;
}

ILauncher& defaultLauncher() {
  // Made on first use and shared by every caller.
  static XdgLauncher launcher;
  return launcher;
}

}  // namespace zav::os
