#pragma once
// "Copie - inlocuieste baza de date": saving a copy of the data folder into an archive and
// restoring the data folder from one.

#include <QDialog>
#include <filesystem>
#include <functional>

class QPushButton;

namespace zav::registry {
class IDialoguriFisiere;
class IMesaje;
class ServiciiProgram;
}  // namespace zav::registry

namespace zav::shell {

class TContor;

class TForm6 : public QDialog {
  Q_OBJECT
 public:
  TForm6(registry::ServiciiProgram& servicii, registry::IMesaje& mesaje,
         registry::IDialoguriFisiere& dialoguri, TContor& contor, QWidget* parent = nullptr);

  /// Shows the form modally; true when a restore replaced the data folder (the program then
  /// ends).
  bool Execute();
  /// Packs the data folder into `tinta` under the progress window; false after a failure,
  /// which was shown. A warning about tables kept only as bytes is shown too.
  bool MakeArchive(const std::filesystem::path& tinta);
  /// Replaces the data folder by the archive's content; false after a failure, which was shown
  /// (the data folder is then as before).
  bool Restore(const std::filesystem::path& arhiva);
  /// Opens the online backup window, with an archive to upload or none.
  void SeteazaBackupOnline(std::function<void(const std::filesystem::path&)> deschide) {
    deschideBackup_ = std::move(deschide);
  }

  QPushButton* SaveBut;
  QPushButton* LoadBut;
  QPushButton* ServBut;

 public slots:
  void SaveDate();
  void LoadDate();
  void ServButClick();

 private:
  QString filtru() const;
  /// MakeArchive; `avertizat` tells whether a warning about the saved tables was shown.
  bool salveaza(const std::filesystem::path& tinta, bool& avertizat);

  registry::ServiciiProgram& servicii_;
  registry::IMesaje& mesaje_;
  registry::IDialoguriFisiere& dialoguri_;
  TContor& contor_;
  bool inlocuit_ = false;
  std::function<void(const std::filesystem::path&)> deschideBackup_;
};

}  // namespace zav::shell
