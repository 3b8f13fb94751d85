/*
 * Opens Qt's standard file and folder dialogs. Each dialog starts in the folder given by the
 * FolderInitial callback, or in the home folder when that callback is unset or returns an empty or
 * missing folder.
 */
#include "DialoguriFisiere.h"

#include <QDir>
#include <QFileDialog>

namespace zav::shell {

namespace {

QString folderExistent(const std::function<QString()>& folderInitial) {
  QString folder = folderInitial ? folderInitial() : QString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

}  // namespace

QString DialoguriQt::AlegeFolder(QWidget* parinte, const QString& titlu) {
  return QFileDialog::getExistingDirectory(parinte, titlu, folderExistent(FolderInitial));
}

QString DialoguriQt::FisierDeDeschis(QWidget* parinte, const QString& titlu, const QString& filtru) {
  return QFileDialog::getOpenFileName(parinte, titlu, folderExistent(FolderInitial), filtru);
}

QString DialoguriQt::FisierDeSalvat(QWidget* parinte, const QString& titlu, const QString& filtru) {
  // With DontConfirmOverwrite the dialog asks nothing when the chosen file already exists.
  return QFileDialog::getSaveFileName(parinte, titlu, folderExistent(FolderInitial), filtru, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace zav::shell
