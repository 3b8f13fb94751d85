/*
 * Shared form behaviours wired onto Qt widgets: an upper-casing hook on a line edit's textEdited
 * signal, and a key-handler helper that turns Enter into a Tab press.
 */
#include "ControaleForma.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zav::shell {

void ScrieCuMajuscule(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    // textEdited fires only for user edits, not for setText, so rewriting the text here does not
    // run the handler again.
    if (text != text.toUpper()) {
      const int pozitie = edit->cursorPosition();
      edit->setText(text.toUpper());
      edit->setCursorPosition(pozitie);
    }
  });
}

bool EnterLaUrmatorul(QWidget* forma, QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* control = forma->focusWidget();
  // Buttons keep Enter so it presses them, and multi-line edits keep it for new lines.
  if (!enter || qobject_cast<QPushButton*>(control) || qobject_cast<QPlainTextEdit*>(control)) {
    return false;
  }
  // The edit passes Tab on to its form, which moves the focus as Tab does.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(control != nullptr ? control : forma, &tab);
  return true;
}

}  // namespace zav::shell
