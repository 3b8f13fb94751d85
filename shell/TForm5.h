#pragma once
// "Autentificare": the password prompt of the administrator login.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zav::shell {

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);

  /// Shows the prompt modally; true with `text` set when "&Verifica" (or Enter) confirmed it.
  bool InputQuery2(QString& text);

  QLineEdit* Edit1;
  QPushButton* CheckBut;
  QPushButton* CloseBut;

 private:
  bool confirmat_ = false;
};

}  // namespace zav::shell
