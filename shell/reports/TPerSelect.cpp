/*
 * Builds the period dialog of the expired-contracts report and checks its dates before it closes.
 * Each date field reports an unreadable text through the shared balloon. Enter walks from field to
 * field, and the accepted flag is set and the dialog closed only for a readable, ordered period.
 * The fields start on the six months ending today.
 */
#include "TPerSelect.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ValidationBalloon.h"
#include "ZvDateEdit.h"

namespace zav::shell {

void TPerSelect::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on a date field only moves the focus, so typing a date and pressing Enter does not reach
  // QDialog, which would press a button.
  if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

TPerSelect::TPerSelect(registry::IBalonProblema& balon, QWidget* parent)
    : QDialog(parent), balon_(balon) {
  setObjectName("PerSelect");
  setWindowTitle("Raport Contracte Expirate");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Contracte care se incheie in perioada", this), 0, 0, 1, 2);
  layout->addWidget(new QLabel("Perioada in care expira", this), 1, 0, 1, 2);
  layout->addWidget(new QLabel("de la", this), 2, 0);
  layout->addWidget(new QLabel("pana la", this), 3, 0);
  auto dataNoua = [this](const char* nume) {
    auto* d = new widgets::ZvDateEdit(this);
    d->setObjectName(nume);
    registry::BalonLaDataGresita(d, balon_);
    return d;
  };
  Data0 = dataNoua("Data0");
  Data1 = dataNoua("Data1");
  const QDate azi = QDate::currentDate();
  Data1->setDate(azi);
  Data0->setDate(azi.addMonths(-6));
  layout->addWidget(Data0, 2, 1);
  layout->addWidget(Data1, 3, 1);
  MemoBut = new QPushButton("&Am ales", this);
  MemoBut->setObjectName("MemoBut");
  RenuntBut = new QPushButton("&Renunt", this);
  layout->addWidget(MemoBut, 4, 0);
  layout->addWidget(RenuntBut, 4, 1);
  connect(MemoBut, &QPushButton::clicked, this, &TPerSelect::MemoButClick);
  connect(RenuntBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TPerSelect::MemoButClick() {
  if (registry::ArataDataGresita({Data0, Data1}, balon_)) return;
  // Equal dates pass: only an end before the start is refused, and the balloon points at the end
  // date.
  if (Data1->date() < Data0->date()) {
    balon_.ArataProblema(Data1, "Perioada incorecta!");
    return;
  }
  // The flag is set before accept(), so Acceptat() is already true once exec() returns.
  acceptat_ = true;
  accept();
}

}  // namespace zav::shell
