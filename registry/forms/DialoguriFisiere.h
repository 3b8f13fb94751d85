#pragma once
// The file and folder choosers the forms ask through; replaceable, so tests answer them.

#include <QString>
#include <functional>

class QWidget;

namespace zav::registry {

class IDialoguriFisiere {
 public:
  virtual ~IDialoguriFisiere() = default;
  /// A folder, or empty when cancelled.
  virtual QString AlegeFolder(QWidget* parinte, const QString& titlu) = 0;
  /// An existing file to open, or empty when cancelled.
  virtual QString FisierDeDeschis(QWidget* parinte, const QString& titlu, const QString& filtru) = 0;
  /// A file to write, or empty when cancelled. The form asks itself before replacing a file.
  virtual QString FisierDeSalvat(QWidget* parinte, const QString& titlu, const QString& filtru) = 0;
};

/// The desktop's choosers. They open in the folder `FolderInitial` gives (the backup or the data
/// folder), never in the program's working directory.
class DialoguriQt : public IDialoguriFisiere {
 public:
  std::function<QString()> FolderInitial;

  QString AlegeFolder(QWidget* parinte, const QString& titlu) override;
  QString FisierDeDeschis(QWidget* parinte, const QString& titlu, const QString& filtru) override;
  QString FisierDeSalvat(QWidget* parinte, const QString& titlu, const QString& filtru) override;
};

}  // namespace zav::registry
