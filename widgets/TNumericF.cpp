/*
 * A line edit for numbers that filters every change before it reaches the text. Typed characters
 * and Backspace go through filterKey and filterBackspace. These work on a copy of text and caret
 * (EditState) and report whether it was inserted, applied with a beep, or refused; keyPressEvent
 * then writes the copy back. Keyboard paste, the menu's Paste, middle-button paste and drops from
 * elsewhere all go through pasteChecked, and any other change is checked by the validator through
 * isAcceptable. maskInt_ bounds the integer digits by its absolute value, and a value of zero or
 * below allows a leading minus; maskZec_ bounds the decimals. A refusal beeps and emits refused
 * with the hint from howToType.
 */
#include "TNumericF.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace zav::widgets {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QChar kMinus = QLatin1Char('-');

/// How many zeros stand before the first digit that counts in `text` (after a leading "-"): "007"
/// has two, "0.5" and "0" none.
int leadingZeros(const QString& text) {
  // Stops one character short of the end and counts a zero only if another digit follows it, so
  // "0" and "0.5" keep their zero; "-007" gives two.
  const int sign = text.startsWith(kMinus) ? 1 : 0;
  int zeros = 0;
  while (sign + zeros + 1 < text.size() && text[sign + zeros] == QLatin1Char('0') &&
         isDigit(text[sign + zeros + 1])) {
    ++zeros;
  }
  return zeros;
}

/// Checks text that arrives other than by typing (paste, drop, cut, undo).
class NumericValidator : public QValidator {
 public:
  explicit NumericValidator(const TNumericF* box) : QValidator(const_cast<TNumericF*>(box)), box_(box) {}
  State validate(QString& input, int&) const override {
    // Replaces kVirgula with kSeparator in the input itself, so text that arrives other than by
    // typing is stored with kSeparator.
    input.replace(TNumericF::kVirgula, TNumericF::kSeparator);
    return box_->isAcceptable(input) ? Acceptable : Invalid;
  }

 private:
  const TNumericF* box_;
};

}  // namespace

TNumericF::TNumericF(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(10);
  // Starts at "0", the same text Backspace leaves when it empties a box that drops leading zeros.
  setText(QStringLiteral("0"));
  setValidator(new NumericValidator(this));
}

bool TNumericF::IsValid(const QString& candidate) const {
  if (candidate.isEmpty()) return true;
  const QString text = candidate.startsWith(kMinus) ? candidate.mid(1) : candidate;
  // Two zeros at the start are refused unless leading zeros are kept; "0" alone passes.
  if (!keepLeadingZeros_ && text.startsWith(QStringLiteral("00"))) return false;
  if (maskInt_ == 0 && maskZec_ == 0) return true;
  const int integerDigits = std::abs(maskInt_);
  const qsizetype separator = text.indexOf(kSeparator);
  // Without a separator, the whole text counts as integer digits. With maskInt_ = -5, five digits
  // pass and six fail.
  if (separator < 0) return text.size() <= integerDigits;
  // At most integerDigits may stand before the separator and maskZec_ after it. With maskInt_ 3
  // and maskZec_ 2, three digits, the separator and two digits pass, but a third decimal fails.
  return separator + 1 <= integerDigits + 1 && text.size() - separator - 1 <= maskZec_;
}

bool TNumericF::isAcceptable(const QString& text) const {
  int separators = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A minus is allowed only as the first character and only when maskInt_ is not positive. A
    // second separator, or any separator when maskZec_ is 0, falls through to the digit test and
    // fails.
    if (c == kMinus && i == 0 && maskInt_ <= 0) continue;
    if (c == kSeparator && maskZec_ != 0 && ++separators == 1) continue;
    if (!isDigit(c)) return false;
  }
  // IsValid therefore only sees digits, at most one leading minus and at most one separator.
  return IsValid(text) && text.size() <= maxLength();
}

double TNumericF::GetValue() const {
  const QString t = QString(text()).replace(kVirgula, kSeparator);  // a text set with a comma
  for (QChar c : t)
    if (!isDigit(c) && c != kMinus && c != kSeparator) return 0;
  const QByteArray bytes = t.toLatin1();  // from_chars reads ".5" and "-.5" as they stand
  double value = 0;
  const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
  // An empty text, or one from_chars cannot read to its end, also gives 0.
  if (error != std::errc() || end != bytes.data() + bytes.size()) return 0;
  return value;
}

QString TNumericF::howToType() const {
  const int integerDigits = std::abs(maskInt_);
  if (maskZec_ == 0) {
    return integerDigits > 0 ? QStringLiteral("Se scriu numai cifre, cel mult %1.").arg(integerDigits)
                             : QStringLiteral("Se scriu numai cifre.");
  }
  // The example keeps within the box's own limits.
  const QString whole = integerDigits > 0 ? QStringLiteral("1250").left(integerDigits) : QStringLiteral("1250");
  // With maskInt_ 2 and maskZec_ 1, the example is "12", then kVirgula, then "5".
  const QString example = whole + kVirgula + QStringLiteral("50").left(maskZec_);
  const QString before = integerDigits > 0 ? QStringLiteral("cel mult %1 cifre").arg(integerDigits)
                                           : QStringLiteral("cifrele");
  return QStringLiteral("Se scriu %1 inainte de virgula si cel mult %2 dupa ea, fara puncte intre "
                        "mii: de exemplu %3.")
      .arg(before)
      .arg(maskZec_)
      .arg(example);
}

void TNumericF::beep() {
  QApplication::beep();
  // beeped follows every beep, including the beep of an Applied change.
  emit beeped();
}

void TNumericF::refuse() {
  beep();
  // refused carries the typing hint, for the receiver to show.
  emit refused(howToType());
}

void TNumericF::pasteChecked(const QString& pasted) {
  // A cell copied from a spreadsheet ends in a line break; blanks around the number are no part
  // of it.
  QString added = pasted.trimmed();
  added.replace(kVirgula, kSeparator);
  // Text of blanks only changes nothing and does not beep.
  if (added.isEmpty()) return;
  QString candidate = text();
  int at = cursorPosition();
  if (hasSelectedText()) {
    at = selectionStart();
    // The candidate is the whole text as it would be after the paste replaces the selection.
    candidate.remove(at, selectedText().size());
  }
  candidate.insert(at, added);
  // A number pasted is the number: the zeros before it go, as they do when it is typed ("004512"
  // copied from a message is 4512). A code keeps them.
  const int zeros = keepLeadingZeros_ ? 0 : leadingZeros(candidate);
  // With "0" selected, pasting "004512" gives the candidate "004512"; its two zeros go, leaving
  // "4512".
  if (zeros > 0) candidate.remove(candidate.startsWith(kMinus) ? 1 : 0, zeros);
  if (!isAcceptable(candidate)) {
    refuse();
    return;
  }
  // With nothing stripped, the paste goes in through insert, at the caret or over the selection.
  if (zeros == 0) {
    insert(added);
    return;
  }
  selectAll();
  insert(candidate);
  // The caret goes after the paste, less the zeros removed: 0 + 6 - 2 = 4, the end of "4512".
  setCursorPosition(std::max(0, at + static_cast<int>(added.size()) - zeros));
}

TNumericF::KeyOutcome TNumericF::filterKey(QChar typed, EditState& s) const {
  const QChar key = typed == kVirgula ? kSeparator : typed;
  const bool digit = isDigit(key);
  if (!digit && key != kMinus && key != kSeparator) return KeyOutcome::Refused;
  // At most one separator, and none when the mask has no decimals.
  if (key == kSeparator && (maskZec_ == 0 || s.text.contains(kSeparator))) return KeyOutcome::Refused;
  if (key == kMinus && (s.text.contains(kMinus) || maskInt_ > 0)) return KeyOutcome::Refused;
  if (key == kMinus && s.caret != 0) {
    if (s.caret == 1 && s.text.startsWith(QLatin1Char('0')) && !keepLeadingZeros_) {
      s = EditState{};
      return KeyOutcome::AppliedSilently;
    }
    return KeyOutcome::Refused;
  }
  // A box holding just "0" is replaced rather than extended by a digit or a minus: typing 7 gives
  // "7" with the caret at 1, and a beep (Applied).
  if (!keepLeadingZeros_ && s.text == QStringLiteral("0") && (digit || key == kMinus)) {
    s = EditState{QString(key), 1};
    return KeyOutcome::Applied;
  }
  // Nothing may go in front of a minus.
  if (s.caret == 0 && s.text.contains(kMinus)) return KeyOutcome::Refused;
  const int c = s.caret;
  // Refuses a 0 that would stand before a non-zero digit at the number's start, whether at caret 0
  // or at caret 1 after a minus. "-5" with the caret at 1 refuses 0, and "5" with the caret at 0
  // does too.
  const bool leadingZero = !keepLeadingZeros_ && key == QLatin1Char('0') && c <= 1 && c < s.text.size() &&
                           (c == 0 || s.text[c - 1] != kSeparator) && isDigit(s.text[c]) &&
                           s.text[c] != QLatin1Char('0') && (c == 0 || s.text[0] == kMinus);
  if (leadingZero) return KeyOutcome::Refused;
  QString candidate = s.text;
  candidate.insert(c, key);
  // A minus that gets this far is at caret 0 and is not checked against the masks.
  if ((digit || key == kSeparator) && !IsValid(candidate)) return KeyOutcome::Refused;
  if (candidate.size() > maxLength()) return KeyOutcome::Refused;
  s = EditState{candidate, c + 1};
  return KeyOutcome::Inserted;
}

TNumericF::KeyOutcome TNumericF::filterBackspace(EditState& s, bool hadSelection) const {
  // With a selection, Backspace removes the selection and nothing more.
  if (hadSelection) return IsValid(s.text) ? KeyOutcome::Inserted : KeyOutcome::Refused;
  // Backspace at the start removes nothing; the unchanged state is written back.
  if (s.caret == 0) return KeyOutcome::Inserted;
  // Deleting the only character leaves "0" with the caret after it, plus a beep, instead of an
  // empty box.
  if (s.text.size() == 1 && s.caret == 1 && !keepLeadingZeros_) {
    s = EditState{QStringLiteral("0"), 1};
    return KeyOutcome::Applied;
  }
  QString candidate = s.text;
  candidate.remove(s.caret - 1, 1);
  if (!IsValid(candidate)) return KeyOutcome::Refused;
  s = EditState{candidate, s.caret - 1};
  return KeyOutcome::Inserted;
}

void TNumericF::keyPressEvent(QKeyEvent* event) {
  // Delete is swallowed and does nothing.
  if (event->key() == Qt::Key_Delete) {
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    if (!isReadOnly()) pasteChecked(QGuiApplication::clipboard()->text());
    return;
  }
  const bool backspace = event->key() == Qt::Key_Backspace;
  // Ctrl, Alt and Meta combinations are not characters and go on to QLineEdit, so its shortcuts
  // keep working.
  const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString typed = event->text();
  const bool character = !commandKey && typed.size() == 1 && typed[0].isPrint();
  if (!backspace && !character) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  EditState state{text(), cursorPosition()};
  const bool hadSelection = hasSelectedText();
  // The selection is taken out of the state first, so the key replaces it and the filters see the
  // text as it would become.
  if (hadSelection) {
    state.caret = selectionStart();
    state.text.remove(selectionStart(), selectedText().size());
  }
  const KeyOutcome outcome = backspace ? filterBackspace(state, hadSelection) : filterKey(typed[0], state);
  if (outcome == KeyOutcome::Refused) {
    // A refused Backspace only beeps; a refused character also sends the hint.
    if (backspace) {
      beep();
    } else {
      refuse();
    }
    return;
  }
  setText(state.text);
  setCursorPosition(state.caret);
  if (outcome == KeyOutcome::Applied) beep();
}

void TNumericF::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Deferred until control is back in the event loop, after the event that gave the focus is done.
  QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TNumericF::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu's Paste is the entry that pastes through the edit's own slot.
  for (QAction* action : menu->actions()) {
    // Both the string-based and the pointer-based connection are tried; disconnect returns true
    // only for a connection that exists.
    const bool paste = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                       disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
    if (!paste) continue;
    connect(action, &QAction::triggered, this, [this] {
      if (!isReadOnly()) pasteChecked(QGuiApplication::clipboard()->text());
    });
  }
  // The menu deletes itself when closed, and popup does not wait for it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TNumericF::mouseReleaseEvent(QMouseEvent* event) {
  // The window system's selection, pasted with the middle button.
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    // The selection is dropped so the paste goes in at the caret rather than over selected text.
    deselect();
    pasteChecked(clipboard->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TNumericF::dropEvent(QDropEvent* event) {
  // Drags from the box itself, drops without text, and any drop on a read-only box keep
  // QLineEdit's handling.
  if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
    QLineEdit::dropEvent(event);
    return;
  }
  const QString before = text();
  deselect();
  // Moves the caret to the drop point, where pasteChecked inserts.
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  pasteChecked(event->mimeData()->text());
  // The drop is accepted only if the paste changed the text; a refused drop is ignored.
  if (text() != before) event->acceptProposedAction();
  else event->ignore();
}

}  // namespace zav::widgets
