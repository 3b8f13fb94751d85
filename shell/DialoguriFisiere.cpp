#include "DialoguriFisiere.h"

#include <QFileDialog>

namespace zav::shell {

QString DialoguriQt::AlegeFolder(QWidget* parinte, const QString& titlu) {
  return QFileDialog::getExistingDirectory(parinte, titlu);
}

QString DialoguriQt::FisierDeDeschis(QWidget* parinte, const QString& titlu, const QString& filtru) {
  return QFileDialog::getOpenFileName(parinte, titlu, {}, filtru);
}

QString DialoguriQt::FisierDeSalvat(QWidget* parinte, const QString& titlu, const QString& filtru) {
  return QFileDialog::getSaveFileName(parinte, titlu, {}, filtru, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

}  // namespace zav::shell
