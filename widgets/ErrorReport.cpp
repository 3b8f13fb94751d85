/*
 * Keeps one process-wide reporter in a function-local static, and falls back to a critical message
 * box while none is set.
 */
#include "ErrorReport.h"

#include <QMessageBox>

namespace zav::widgets {

namespace {

ErrorReporter& reporter() {
  static ErrorReporter current;
  return current;
}

}  // namespace

void setErrorReporter(ErrorReporter reporter_) { reporter() = std::move(reporter_); }

void reportError(QWidget* where, const QString& message) {
  if (reporter()) {
    reporter()(where, message);
    return;
  }
  QMessageBox::critical(where, QStringLiteral("Eroare"), message);
}

}  // namespace zav::widgets
