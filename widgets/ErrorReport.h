#pragma once
// Where the components' own event handlers report a failure: an exception never leaves a key,
// mouse or menu handler into Qt's event loop; it is shown to the user instead. The program
// routes the report to its message box; without one, a plain message box shows it.

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace zav::widgets {

/// Shows `message` to the user on behalf of `where`.
using ErrorReporter = std::function<void(QWidget* where, const QString& message)>;

/// Replaces the reporter (the program's message box; tests record the reports).
void setErrorReporter(ErrorReporter reporter);

/// Shows the failure through the reporter.
void reportError(QWidget* where, const QString& message);

/// Runs `handler`; a failure it throws is reported instead of passed on.
template <typename Handler>
void runGuarded(QWidget* where, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    reportError(where, QString::fromStdString(error.what()));
  } catch (...) {
    reportError(where, QStringLiteral("Eroare necunoscuta."));
  }
}

}  // namespace zav::widgets
