#pragma once
// "Raport Contracte Expirate": a period chosen between two dates, checked to be in order.

#include <QDialog>

class QPushButton;

namespace zav::registry {
class IBalonProblema;
}
namespace zav::widgets {
class ZvDateEdit;
}

namespace zav::shell {

class TPerSelect : public QDialog {
  Q_OBJECT
 public:
  TPerSelect(registry::IBalonProblema& balon, QWidget* parent = nullptr);

  widgets::ZvDateEdit* Data0;
  widgets::ZvDateEdit* Data1;
  QPushButton* MemoBut;
  QPushButton* RenuntBut;
  bool Acceptat() const { return acceptat_; }

 public slots:
  /// "&Am ales": accepts a period of two dates whose end is not before its start.
  void MemoButClick();

 protected:
  /// Enter moves to the next field; on a button it presses the button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  registry::IBalonProblema& balon_;
  bool acceptat_ = false;
};

}  // namespace zav::shell
