#include "AlegereFisiere.h"

#include <QDir>
#include <QFileDialog>

namespace zav::registry {

QStringList AlegereFisiereQt::FisiereExistente(QWidget* parinte, const QString& titlu,
                                               const QString& filtru) {
  return QFileDialog::getOpenFileNames(parinte, titlu, QDir::homePath(), filtru);
}

}  // namespace zav::registry
