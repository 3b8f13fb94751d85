#include "ZvDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

namespace zav::widgets {

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");
const QString kBlank = QStringLiteral(" ");
constexpr int kNotch = 120;  // the wheel's turn for one step
constexpr int kMostShownOfAPaste = 30;

/// The down arrow of the button that opens the calendar, drawn by the style.
QIcon arrowIcon(const QWidget& box) {
  QPixmap arrow(12, 12);
  arrow.fill(Qt::transparent);
  QPainter painter(&arrow);
  QStyleOption option;
  option.initFrom(&box);
  option.rect = arrow.rect();
  box.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &box);
  return QIcon(arrow);
}

/// Keys that only move the caret or the selection.
bool isMovingKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

/// How far Up, Down, PgUp and PgDn step; 0 for any other key.
int stepsOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Up:
      return 1;
    case Qt::Key_Down:
      return -1;
    case Qt::Key_PageUp:
      return 10;
    case Qt::Key_PageDown:
      return -10;
    default:
      return 0;
  }
}

/// Why a paste was refused, with as much of the text pasted as a balloon shows.
QString pasteRefusal(const QString& pasted) {
  QString shown = pasted.simplified();
  if (shown.size() > kMostShownOfAPaste)
    shown = shown.left(kMostShownOfAPaste) + QStringLiteral("...");
  return QStringLiteral("\"%1\" nu este o data: lipiti o data intreaga, de forma zz.ll.aaaa.")
      .arg(shown);
}

}  // namespace

ZvDateEdit::ZvDateEdit(QWidget* parent) : QLineEdit(parent), date_(QDate::currentDate()) {
  // Not the wheel's focus: the wheel over a box without the focus scrolls the page.
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  QAction* button = addAction(arrowIcon(*this), QLineEdit::TrailingPosition);
  connect(button, &QAction::triggered, this, &ZvDateEdit::openCalendar);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
  showText();
}

void ZvDateEdit::setOptional(bool optional) {
  optional_ = optional;
  if (!optional_) setBlank(false);
}

void ZvDateEdit::setDate(const QDate& date) {
  typing_.reset();
  entryOpen_ = false;
  blank_ = false;
  mark(false);
  holdDate(date);
  showText();
}

void ZvDateEdit::setBlank(bool blank) {
  if (blank && !optional_) return;
  typing_.reset();
  entryOpen_ = false;
  blank_ = blank;
  mark(false);
  showText();
}

QString ZvDateEdit::problem() const {
  return typing_ && !blank_ ? typing_->problem() : QString();
}

void ZvDateEdit::holdDate(const QDate& date) {
  if (!date.isValid() || date == date_) return;
  date_ = date;
  emit dateChanged(date_);
}

void ZvDateEdit::showText() {
  if (typing_) {
    setText(typing_->text());
    setCursorPosition(typing_->cursor());
  } else {
    setText(blank_ ? kBlank : date_.toString(kFormat));
    setCursorPosition(0);  // at the day
  }
}

void ZvDateEdit::selectPart(DatePart part) {
  const QString shown = text();
  setSelection(partStart(shown, part), partLength(shown, part));
}

void ZvDateEdit::mark(bool notADate) {
  if (marked_ == notADate) return;
  marked_ = notADate;
  if (!notADate) {
    setPalette(QPalette());
    return;
  }
  QPalette red = palette();
  red.setColor(QPalette::Text, Qt::red);
  setPalette(red);
}

// --- where the keys go ---

bool ZvDateEdit::entryGoesOn() const {
  return typing_ && entryOpen_ && !hasSelectedText() && cursorPosition() == typing_->cursor();
}

DatePart ZvDateEdit::partToType() const {
  if (blank_) return DatePart::Day;
  if (hasSelectedText()) return partOfCharacter(text(), selectionStart());
  return partAt(text(), cursorPosition());
}

DatePart ZvDateEdit::partToStep() const {
  return entryGoesOn() ? typing_->lastPart() : partToType();
}

DatePartTexts ZvDateEdit::shownParts() const {
  if (typing_ && !blank_) return typing_->shownParts();
  return partTextsOf(date_);
}

// --- typing ---

void ZvDateEdit::showTyping() {
  mark(false);
  showText();
  holdDate(typing_->date());
}

void ZvDateEdit::typeKey(QChar key) {
  const bool separator = isDateSeparator(key);
  if (separator && blank_) {
    QApplication::beep();  // a blank date has no part to end
    return;
  }
  if (!entryGoesOn()) typing_.emplace(shownParts(), partToType());
  entryOpen_ = true;
  if (!(separator ? typing_->typeSeparator() : typing_->typeDigit(key))) {
    QApplication::beep();
    return;
  }
  blank_ = false;
  showTyping();
}

void ZvDateEdit::paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString pasted = data && data->hasText() ? data->text() : QString();
  const std::optional<DatePartTexts> parts = pastedDateParts(pasted);
  if (!parts) {
    QApplication::beep();
    if (!pasted.trimmed().isEmpty()) emit refused(pasteRefusal(pasted));
    return;
  }
  blank_ = false;
  typing_ = TypedDate::pasted(*parts);
  entryOpen_ = true;
  showTyping();
}

void ZvDateEdit::erase(int key) {
  if (optional_) {
    setBlank(true);
    return;
  }
  if (key == Qt::Key_Backspace && entryGoesOn()) {
    if (typing_->erase()) {
      showTyping();
    } else {
      QApplication::beep();
    }
    return;
  }
  const std::optional<std::pair<int, int>> range = rangeToErase(key);
  std::optional<TypedDate> erased;
  if (range) erased = TypedDate::erasing(shownParts(), range->first, range->second);
  if (!erased) {
    QApplication::beep();
    return;
  }
  typing_ = std::move(erased);
  entryOpen_ = true;
  showTyping();
}

std::optional<std::pair<int, int>> ZvDateEdit::rangeToErase(int key) const {
  if (hasSelectedText()) {
    return std::pair{selectionStart(), selectionStart() + static_cast<int>(selectedText().size())};
  }
  // Backspace erases the digit before the caret; right after a "." the one before it.
  int to = cursorPosition();
  if (key != Qt::Key_Backspace || to == 0) return std::nullopt;
  if (text()[to - 1] == QLatin1Char('.')) --to;
  return std::pair{to - 1, to};
}

void ZvDateEdit::endTyping() {
  if (typing_ && typing_->date().isValid()) {
    typing_.reset();
    showText();
  }
}

// --- steps ---

void ZvDateEdit::step(int steps, DatePart part) {
  if (blank_) {
    // A blank date steps to the date it holds, not one step past it.
    setBlank(false);
    selectPart(part);
    return;
  }
  endTyping();
  if (typing_) {
    QApplication::beep();  // a text that names no date has no date to step from
    return;
  }
  const QDate next = part == DatePart::Day     ? date_.addDays(steps)
                     : part == DatePart::Month ? date_.addMonths(steps)
                                               : date_.addYears(steps);
  if (!next.isValid() || next.year() < kFirstYear) {
    QApplication::beep();
    return;
  }
  holdDate(next);
  showText();
  selectPart(part);
}

// --- leaving the box ---

bool ZvDateEdit::refuseToLeave() {
  endTyping();
  const QString why = problem();
  if (why.isEmpty()) return false;
  mark(true);
  emit refused(why);
  return true;
}

bool ZvDateEdit::focusNextPrevChild(bool next) {
  if (refuseToLeave()) return true;
  return QLineEdit::focusNextPrevChild(next);
}

void ZvDateEdit::takeFocusBack() {
  if (problem().isEmpty() || hasFocus() || !isVisible() || !isEnabled() ||
      !window()->isActiveWindow()) {
    return;
  }
  setFocus(Qt::OtherFocusReason);
  mark(true);
  emit refused(problem());
}

// --- events ---

void ZvDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool plain =
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  const QString typed = event->text();
  if (plain && typed.size() == 1 && (isDateDigit(typed[0]) || isDateSeparator(typed[0]))) {
    typeKey(typed[0]);
    return;
  }
  if (const int steps = stepsOf(*event)) {
    step(steps, partToStep());
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      erase(event->key());
      return;
    case Qt::Key_F4:
      openCalendar();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter moves on in the program's windows: not from a text that names no date.
      if (!refuseToLeave()) event->ignore();
      return;
    default:
      break;
  }
  if (event->matches(QKeySequence::Paste)) {
    paste();
    return;
  }
  if (isMovingKey(*event) || event->matches(QKeySequence::Copy) ||
      event->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Nothing else edits the date. A key that would type is refused; one with Ctrl or Alt, or one
  // that types nothing, may be the window's.
  if (plain && !typed.isEmpty() && typed[0].isPrint()) {
    QApplication::beep();
    return;
  }
  event->ignore();
}

void ZvDateEdit::focusInEvent(QFocusEvent* event) {
  entryOpen_ = false;
  QLineEdit::focusInEvent(event);
}

void ZvDateEdit::focusOutEvent(QFocusEvent* event) {
  endTyping();
  if (!problem().isEmpty()) {
    mark(true);
    // A click on another field leaves the box; it takes the focus back once the click is done.
    if (event->reason() == Qt::MouseFocusReason)
      QTimer::singleShot(0, this, &ZvDateEdit::takeFocusBack);
  }
  QLineEdit::focusOutEvent(event);
}

void ZvDateEdit::mousePressEvent(QMouseEvent* event) {
  // A click begins a new entry where it puts the caret; the text stays as it is, so that the
  // click lands on the part it was aimed at.
  if (event->button() == Qt::LeftButton) entryOpen_ = false;
  QLineEdit::mousePressEvent(event);
}

void ZvDateEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11: not into a date.
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void ZvDateEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click selects the whole date, which the keys that follow type over; a text box would
  // select only the part under the pointer.
  if (event->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  entryOpen_ = false;
  selectAll();
  event->accept();
}

void ZvDateEdit::wheelEvent(QWheelEvent* event) {
  const int turned = event->angleDelta().y();
  if (!hasFocus() || turned == 0) {
    wheelAngle_ = 0;
    event->ignore();
    return;
  }
  wheelAngle_ += turned;
  const int notches = wheelAngle_ / kNotch;
  wheelAngle_ %= kNotch;
  if (notches != 0) step(notches, partAt(text(), cursorPositionAt(event->position().toPoint())));
  event->accept();
}

void ZvDateEdit::inputMethodEvent(QInputMethodEvent* event) {
  event->ignore();
}

}  // namespace zav::widgets
