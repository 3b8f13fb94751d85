#pragma once
// The program's application object, and what the program sets on it before any window: its name,
// Romanian texts for Qt's own dialogs and menus, that it ends only when its run is over, and that
// its windows open within the screen.

#include <QApplication>

namespace zav::shell {

/// The application object of the program. It is the program's last guard: a failure that an
/// event handler let through is shown to the clerk (through the components' error reporter, the
/// program's message box) and the program goes on, as it would have had the handler caught it.
class Aplicatie : public QApplication {
 public:
  Aplicatie(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

/// Call once, after the application object exists and the resources are registered.
void ConfigureazaAplicatia();

}  // namespace zav::shell
