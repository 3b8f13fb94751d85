/*
 * A modal password prompt. InputQuery2 clears the field, shows the dialog, and copies the typed
 * text into its argument only when "&Verifica" accepted it. Closing the dialog any other way
 * leaves the argument unchanged and returns false.
 */
#include "TForm5.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav::shell {

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
  setObjectName("Form5");
  setWindowTitle("Autentificare");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Parola de administrator:", this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setEchoMode(QLineEdit::Password);
  Edit1->setMaxLength(32);
  layout->addWidget(Edit1);
  auto* butoane = new QHBoxLayout;
  CheckBut = new QPushButton("&Verifica", this);
  CheckBut->setObjectName("CheckBut");
  // As the default button, "&Verifica" is also pressed by Enter.
  CheckBut->setDefault(true);
  CloseBut = new QPushButton("&Inchide", this);
  CloseBut->setObjectName("CloseBut");
  butoane->addWidget(CheckBut);
  butoane->addWidget(CloseBut);
  layout->addLayout(butoane);
  connect(CheckBut, &QPushButton::clicked, this, [this] {
    // The flag is set before accept, so InputQuery2 reads it once exec returns.
    confirmat_ = true;
    accept();
  });
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm5::InputQuery2(QString& text) {
  Edit1->clear();
  // Reset on each call, so an earlier confirmation does not count again.
  confirmat_ = false;
  Edit1->setFocus();
  exec();
  if (confirmat_) text = Edit1->text();
  return confirmat_;
}

}  // namespace zav::shell
