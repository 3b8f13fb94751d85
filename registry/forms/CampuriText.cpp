/*
 * Gives the registry's text boxes small behaviours: validators that keep a line edit's text upper
 * case or on one line, an event filter that clears an editable combo box's selection before Enter,
 * a hook that shows a numeric box's refusals in a balloon, and two Enter handlers that move the
 * focus as Tab does. Each validator and filter is parented to the box it serves, so the box
 * deletes it. Line breaks and tabs are found through one shared pattern, which both tests and
 * flattens text.
 */
#include "CampuriText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

#include "TNumericF.h"
#include "ValidationBalloon.h"

namespace zav::registry {

namespace {

/// Accepts any text and turns it into upper case as it is typed or pasted.
class ValidatorMajuscule : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& text, int&) const override {
    // The text is rewritten in place and Acceptable is returned, so no input is ever refused, only
    // upper-cased.
    text = text.toUpper();
    return Acceptable;
  }
};

/// Keeps a one-line box's text on one line (TextPeUnRand). The letters keep the case asked for.
class ValidatorOLinie : public QValidator {
 public:
  ValidatorOLinie(Litere litere, QObject* parinte) : QValidator(parinte), litere_(litere) {}
  State validate(QString& text, int& pozitie) const override {
    if (AreMaiMulteRanduri(text)) {
      const qsizetype inainte = text.size();
      text = TextPeUnRand(text);
      // The cursor moves back by the number of characters removed and is clamped into the new
      // text. For example, "ab\r\ncd" with the cursor at 6 becomes "ab cd" (one character
      // shorter), so the cursor lands at 5.
      pozitie = std::clamp(pozitie - static_cast<int>(inainte - text.size()), 0, static_cast<int>(text.size()));
    }
    // Only Mari and Mici change the case; CaTastate leaves the letters as typed.
    if (litere_ == Litere::Mari) text = text.toUpper();
    if (litere_ == Litere::Mici) text = text.toLower();
    return Acceptable;
  }

 private:
  Litere litere_;
};

/// Clears the selection of an editable box's text before the box sees Enter.
class EnterFaraSelectie : public QObject {
 public:
  EnterFaraSelectie(QComboBox* caseta) : QObject(caseta), caseta_(caseta) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* tasta = static_cast<QKeyEvent*>(event);
    // A combo box that is not editable has no line edit, so there is nothing to deselect.
    if ((tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter) && caseta_->lineEdit()) {
      caseta_->lineEdit()->deselect();
    }
    // The filter always returns false, so the box still gets the key and handles Enter itself;
    // only the deselection is added.
    return false;
  }

 private:
  QComboBox* caseta_;
};

const QRegularExpression& rupturi() {
  // A single run of any mix of CR, LF, tab and the Unicode line and paragraph separators counts as
  // one break. The pattern is static, so it is compiled once.
  static const QRegularExpression rupturi(QStringLiteral("[\\r\\n\\t\\x{2028}\\x{2029}]+"));
  return rupturi;
}

}  // namespace

bool AreMaiMulteRanduri(const QString& text) { return text.contains(rupturi()); }

QString TextPeUnRand(QString text) {
  static const QRegularExpression laCapete(
      QStringLiteral("^[\\r\\n\\t\\x{2028}\\x{2029}]+|[\\r\\n\\t\\x{2028}\\x{2029}]+$"));
  // The ends are stripped before the inner runs are replaced, so a break at either end leaves no
  // blank. For example, "\tNume\r\nPrenume\n" becomes "Nume\r\nPrenume" and then "Nume Prenume".
  return text.remove(laCapete).replace(rupturi(), QStringLiteral(" "));
}

void BalonLaNumarRefuzat(widgets::TNumericF* numar, IBalonProblema& balon) {
  // The numeric box is the context object, so the connection ends with the box. The balloon is
  // captured by reference and must outlive the box.
  QObject::connect(numar, &widgets::TNumericF::refused, numar,
                   [numar, &balon](const QString& cum) { balon.ArataProblema(numar, cum); });
}

void EnterTreceDinCaseta(QComboBox* caseta) {
  if (!caseta->lineEdit()) return;
  auto* filtru = new EnterFaraSelectie(caseta);
  // The filter is installed on both the box and its line edit, since a key press can be delivered
  // to either.
  caseta->installEventFilter(filtru);
  caseta->lineEdit()->installEventFilter(filtru);
}

// The validator is parented to the field, so the field deletes it; setValidator replaces any
// earlier validator.
void ScrieCuMajuscule(QLineEdit* camp) { camp->setValidator(new ValidatorMajuscule(camp)); }
void TextPeOLinie(QLineEdit* camp, Litere litere) { camp->setValidator(new ValidatorOLinie(litere, camp)); }

bool EnterDeTrecere(const QDialog& dialog, const QKeyEvent* tasta) {
  const bool enter = tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter;
  // Any modifier other than the keypad flag rules the key out. A keypad Enter still counts, while
  // Ctrl+Enter or Shift+Enter does not.
  if (!enter || (tasta->modifiers() & ~Qt::KeypadModifier)) return false;
  // When nothing has the focus, the cast yields null and the result is true.
  return !qobject_cast<QPushButton*>(dialog.focusWidget());
}

bool EnterLaUrmatorul(QWidget* forma, QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QWidget* control = forma->focusWidget();
  // A push button keeps Enter to be pressed, and a plain text edit keeps it for a new line.
  if (!enter || qobject_cast<QPushButton*>(control) || qobject_cast<QPlainTextEdit*>(control)) {
    return false;
  }
  // The edit passes Tab on to its form, which moves the focus as Tab does.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  // With no focused control, the Tab goes to the form itself. True is returned whether or not the
  // focus actually moved.
  QCoreApplication::sendEvent(control != nullptr ? control : forma, &tab);
  return true;
}

}  // namespace zav::registry
