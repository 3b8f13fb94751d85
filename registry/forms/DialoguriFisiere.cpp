/*
 * Implements the desktop choosers on QFileDialog. Each method builds a dialog that opens in the
 * folder FolderInitial returns and sets its mode. One helper then prepares and runs the dialog and
 * returns the first selected path, or an empty string. When FolderInitial is unset or gives an
 * empty or missing folder, the home folder is used.
 */
#include "DialoguriFisiere.h"

#include <QDir>
#include <QFileDialog>

#include "FileChooser.h"

namespace zav::registry {

namespace {

QString folderExistent(const std::function<QString()>& folderInitial) {
  QString folder = folderInitial ? folderInitial() : QString();
  // For example, a FolderInitial that returns a folder since deleted leads the dialog to the home
  // folder.
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

QString alege(QFileDialog& dialog) {
  widgets::prepareFileChooser(dialog);
  // Cancelling, or accepting with nothing selected, gives an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

QString DialoguriQt::AlegeFolder(QWidget* parinte, const QString& titlu) {
  QFileDialog dialog(parinte, titlu, folderExistent(FolderInitial));
  dialog.setFileMode(QFileDialog::Directory);
  // In Directory mode with ShowDirsOnly, files are hidden and only a folder can be accepted.
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return alege(dialog);
}

QString DialoguriQt::FisierDeDeschis(QWidget* parinte, const QString& titlu, const QString& filtru) {
  QFileDialog dialog(parinte, titlu, folderExistent(FolderInitial), filtru);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return alege(dialog);
}

QString DialoguriQt::FisierDeSalvat(QWidget* parinte, const QString& titlu, const QString& filtru) {
  QFileDialog dialog(parinte, titlu, folderExistent(FolderInitial), filtru);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The overwrite question is turned off because the form asks it itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return alege(dialog);
}

}  // namespace zav::registry
