/*
 * Opens the desktop file chooser at the home folder, letting the operator pick several existing
 * files.
 */
#include "AlegereFisiere.h"

#include <QDir>
#include <QFileDialog>

#include "FileChooser.h"

namespace zav::registry {

QStringList AlegereFisiereQt::FisiereExistente(QWidget* parinte, const QString& titlu,
                                               const QString& filtru) {
  QFileDialog dialog(parinte, titlu, QDir::homePath(), filtru);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  widgets::prepareFileChooser(dialog);
  // Any outcome other than Accepted, such as closing the dialog, returns an empty list.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace zav::registry
