#include "CampuriText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

#include "TNumericF.h"
#include "ValidationBalloon.h"

namespace zav::registry {

namespace {

/// Accepts any text and turns it into one letter case as it is typed or pasted.
class ValidatorCaz : public QValidator {
 public:
  ValidatorCaz(bool majuscule, QObject* parinte) : QValidator(parinte), majuscule_(majuscule) {}
  State validate(QString& text, int&) const override {
    text = majuscule_ ? text.toUpper() : text.toLower();
    return Acceptable;
  }

 private:
  bool majuscule_;
};

/// Clears the selection of an editable box's text before the box sees Enter.
class EnterFaraSelectie : public QObject {
 public:
  EnterFaraSelectie(QComboBox* caseta) : QObject(caseta), caseta_(caseta) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* tasta = static_cast<QKeyEvent*>(event);
    if ((tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter) && caseta_->lineEdit()) {
      caseta_->lineEdit()->deselect();
    }
    return false;
  }

 private:
  QComboBox* caseta_;
};

}  // namespace

void BalonLaNumarRefuzat(widgets::TNumericF* numar, IBalonProblema& balon) {
  QObject::connect(numar, &widgets::TNumericF::refused, numar,
                   [numar, &balon](const QString& cum) { balon.ArataProblema(numar, cum); });
}

void EnterTreceDinCaseta(QComboBox* caseta) {
  if (!caseta->lineEdit()) return;
  auto* filtru = new EnterFaraSelectie(caseta);
  caseta->installEventFilter(filtru);
  caseta->lineEdit()->installEventFilter(filtru);
}

void ScrieCuMajuscule(QLineEdit* camp) { camp->setValidator(new ValidatorCaz(true, camp)); }
void ScrieCuMinuscule(QLineEdit* camp) { camp->setValidator(new ValidatorCaz(false, camp)); }

bool EnterDeTrecere(const QDialog& dialog, const QKeyEvent* tasta) {
  const bool enter = tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter;
  if (!enter || (tasta->modifiers() & ~Qt::KeypadModifier)) return false;
  return !qobject_cast<QPushButton*>(dialog.focusWidget());
}

bool EnterLaUrmatorul(QWidget* forma, QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* control = forma->focusWidget();
  if (!enter || qobject_cast<QPushButton*>(control) || qobject_cast<QPlainTextEdit*>(control)) {
    return false;
  }
  // The edit passes Tab on to its form, which moves the focus as Tab does.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(control != nullptr ? control : forma, &tab);
  return true;
}

}  // namespace zav::registry
