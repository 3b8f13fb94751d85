#include "Aplicatie.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QToolTip>
#include <QTranslator>

#include "ErrorReport.h"
#include "ScreenFit.h"

namespace zav::shell {

bool Aplicatie::notify(QObject* receiver, QEvent* event) {
  // An exception must not go on into Qt's event loop, which cannot pass it and ends the program.
  bool tratat = false;
  widgets::runGuarded(qobject_cast<QWidget*>(receiver),
                      [&] { tratat = QApplication::notify(receiver, event); });
  return tratat;
}

void ConfigureazaAplicatia() {
  // No display name: Qt would append it to every window title.
  QApplication::setApplicationName("ZAV 4");
  // The program ends when its run is over, not when no window is visible: the message about a
  // failed save on exit comes after the main window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own texts (file dialogs, edit menus) in Romanian, and dates in its file lists as
  // Romanians write them. The program formats its own numbers and dates itself.
  QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
  static QTranslator texteQt;
  if (texteQt.isEmpty() && texteQt.load(QStringLiteral(":/zav4/qtbase_ro.qm"))) {
    QCoreApplication::installTranslator(&texteQt);
  }
  QApplication::setWindowIcon(QIcon(":/zav4/icon.png"));
  QPalette indicii = QToolTip::palette();
  indicii.setColor(QPalette::ToolTipBase, Qt::white);
  QToolTip::setPalette(indicii);
  // Every window opens within the screen, a laptop's with a desktop panel included.
  widgets::keepWindowsWithinScreen();
}

}  // namespace zav::shell
