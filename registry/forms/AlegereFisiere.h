#pragma once
// Choosing the files to attach to a dossier; replaceable, so tests answer it.

#include <QStringList>

class QWidget;

namespace zav::registry {

class IAlegereFisiere {
 public:
  virtual ~IAlegereFisiere() = default;
  /// Existing files chosen by the operator, several at once; empty when cancelled.
  virtual QStringList FisiereExistente(QWidget* parinte, const QString& titlu,
                                       const QString& filtru) = 0;
};

/// The desktop's file chooser, opening in the operator's home folder.
class AlegereFisiereQt : public IAlegereFisiere {
 public:
  QStringList FisiereExistente(QWidget* parinte, const QString& titlu,
                               const QString& filtru) override;
};

}  // namespace zav::registry
