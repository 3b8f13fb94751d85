#pragma once
// Small behaviours the registry's forms give their text boxes.

class QDialog;
class QKeyEvent;
class QLineEdit;

namespace zav::registry {

/// Keeps the box's text in upper case as the operator types or pastes.
void ScrieCuMajuscule(QLineEdit* camp);
/// Keeps the box's text in lower case as the operator types or pastes.
void ScrieCuMinuscule(QLineEdit* camp);

/// True for Enter pressed on one of the dialog's entry fields: the dialog then moves the focus
/// to the next control in tab order instead of pressing a button.
bool EnterDeTrecere(const QDialog& dialog, const QKeyEvent* tasta);

}  // namespace zav::registry
