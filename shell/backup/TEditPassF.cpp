/*
 * A modal dialog that asks for the online account's new password and accepts it only once it is
 * cleaned, not empty and on a single line. Execute shows it, MemoButClick validates it, and the
 * caller reads the result from PassN.
 */
#include "TEditPassF.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CampuriText.h"
#include "PrelucrareText.h"
#include "ValidationBalloon.h"

namespace zav::shell {

TEditPassF::TEditPassF(registry::IBalonProblema& balon, QWidget* parent)
    : QDialog(parent), balon_(balon) {
  setObjectName("EditPassF");
  setWindowTitle("Schimbare parola");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Parola noua:", this));
  PassN = new QLineEdit(this);
  PassN->setObjectName("PassN");
  PassN->setMaxLength(40);
  registry::ScrieCuMajuscule(PassN);
  layout->addWidget(PassN);
  auto* butoane = new QHBoxLayout;
  MemoBut = new QPushButton("&Memoreaza", this);
  MemoBut->setObjectName("MemoBut");
  CloseBut = new QPushButton("&Renunt", this);
  CloseBut->setObjectName("CloseBut");
  // Without auto-default neither button becomes the default, so Enter is left to keyPressEvent
  // instead of pressing a focused button.
  MemoBut->setAutoDefault(false);
  CloseBut->setAutoDefault(false);
  butoane->addWidget(MemoBut);
  butoane->addWidget(CloseBut);
  layout->addLayout(butoane);
  connect(MemoBut, &QPushButton::clicked, this, &TEditPassF::MemoButClick);
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(320);
}

// Clearing first means a password typed in an earlier, cancelled showing is never offered again.
bool TEditPassF::Execute() {
  PassN->clear();
  PassN->setFocus();
  return exec() == QDialog::Accepted;
}

void TEditPassF::MemoButClick() {
  // The cleaned text is written back into the edit, so the checks below and the caller see the
  // same value.
  PassN->setText(QString::fromStdString(registry::CurataText(PassN->text().toStdString())));
  if (PassN->text().isEmpty()) {
    balon_.ArataProblema(PassN, "Nu ati scris nicio parola!");
    return;
  }
  // Pasted over several lines it could not be typed at the login, and would break the command.
  if (registry::AreMaiMulteRanduri(PassN->text())) {
    balon_.ArataProblema(PassN, "Parola nu poate avea mai multe randuri: scrieti-o pe un singur rand.");
    return;
  }
  accept();
}

// Keys that EnterLaUrmatorul does not take keep QDialog's handling, so Escape still rejects.
void TEditPassF::keyPressEvent(QKeyEvent* event) {
  if (!registry::EnterLaUrmatorul(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace zav::shell
