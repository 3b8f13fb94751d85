#include "CampuriText.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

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

}  // namespace

void ScrieCuMajuscule(QLineEdit* camp) { camp->setValidator(new ValidatorCaz(true, camp)); }
void ScrieCuMinuscule(QLineEdit* camp) { camp->setValidator(new ValidatorCaz(false, camp)); }

bool EnterDeTrecere(const QDialog& dialog, const QKeyEvent* tasta) {
  const bool enter = tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter;
  if (!enter || (tasta->modifiers() & ~Qt::KeypadModifier)) return false;
  return !qobject_cast<QPushButton*>(dialog.focusWidget());
}

}  // namespace zav::registry
