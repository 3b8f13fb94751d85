#pragma once
// "Raport Contracte Expirate": a period chosen between two dates, checked to be in order.

#include <QDialog>

class QDateEdit;
class QPushButton;

namespace zav::registry {
class IBalonProblema;
}

namespace zav::shell {

class TPerSelect : public QDialog {
  Q_OBJECT
 public:
  TPerSelect(registry::IBalonProblema& balon, QWidget* parent = nullptr);

  QDateEdit* Data0;
  QDateEdit* Data1;
  QPushButton* MemoBut;
  QPushButton* RenuntBut;
  bool Acceptat() const { return acceptat_; }

 public slots:
  /// "&Am ales": accepts a period whose end is not before its start.
  void MemoButClick();

 protected:
  /// Enter moves to the next field; on a button it presses the button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  registry::IBalonProblema& balon_;
  bool acceptat_ = false;
};

}  // namespace zav::shell
