#pragma once
// "Schimbare parola": asks the online account's new password. Like the login box it takes upper
// case only, so the new password can be typed at the next login.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zav::registry {
class IBalonProblema;
}

namespace zav::shell {

class TEditPassF : public QDialog {
  Q_OBJECT
 public:
  explicit TEditPassF(registry::IBalonProblema& balon, QWidget* parent = nullptr);

  /// Shows the dialog with an empty edit; true when a new password was confirmed, left
  /// (cleaned) in PassN.
  bool Execute();

  QLineEdit* PassN;
  QPushButton* MemoBut;
  QPushButton* CloseBut;

 public slots:
  void MemoButClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  registry::IBalonProblema& balon_;
};

}  // namespace zav::shell
