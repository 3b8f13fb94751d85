#pragma once
// Small behaviours the shell's forms share: an edit that turns what is typed into upper case,
// and Enter moving to the next control.

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace zav::shell {

/// Turns every typed letter of the edit into upper case, keeping the caret where it was.
void ScrieCuMajuscule(QLineEdit* edit);

/// Enter (outside a button) moves the focus to the next control of `forma`; true when it did,
/// so the caller's key handler stops there.
bool EnterLaUrmatorul(QWidget* forma, QKeyEvent* event);

}  // namespace zav::shell
