#include "ZvDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace zav::widgets {

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");
const QString kBlank = QStringLiteral(" ");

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

bool isDigitKey(const QKeyEvent& event) {
  return event.text().size() == 1 && event.text()[0].isDigit();
}

/// Keys that only move the caret or the selection.
bool isMovingKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
  }
}

/// The part of "dd.MM.yyyy" at text position `position`: 0 the day, 1 the month, 2 the year.
int partAt(const QString& text, int position) {
  return std::min<int>(2, text.left(position).count(QLatin1Char('.')));
}

}  // namespace

ZvDateEdit::ZvDateEdit(QWidget* parent) : QLineEdit(parent), date_(QDate::currentDate()) {
  setFocusPolicy(Qt::WheelFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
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
  fresh_ = true;
  blank_ = false;
  mark(false);
  holdDate(date);
  showText();
}

void ZvDateEdit::setBlank(bool blank) {
  if (blank && !optional_) return;
  typing_.reset();
  fresh_ = true;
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
  }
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

// --- typing ---

void ZvDateEdit::beginTyping() {
  if (!fresh_ && typing_) return;
  typing_.emplace(date_);
  fresh_ = false;
}

void ZvDateEdit::showTyping() {
  mark(false);
  showText();
  holdDate(typing_->date());
}

void ZvDateEdit::typeDigit(QChar digit) {
  blank_ = false;
  beginTyping();
  if (!typing_->typeDigit(digit)) {
    QApplication::beep();
    return;
  }
  showTyping();
}

void ZvDateEdit::typeSeparator() {
  if (blank_) {
    QApplication::beep();
    return;
  }
  beginTyping();
  if (!typing_->typeSeparator()) {
    QApplication::beep();
    return;
  }
  showTyping();
}

void ZvDateEdit::typeText(const QString& text) {
  fresh_ = true;
  for (QChar c : text.trimmed()) {
    if (c.isDigit()) {
      typeDigit(c);
    } else if (c == QLatin1Char('.')) {
      typeSeparator();
    } else {
      QApplication::beep();
      return;
    }
  }
}

void ZvDateEdit::erase(int key) {
  if (optional_) {
    setBlank(true);
    return;
  }
  if (key == Qt::Key_Backspace && typing_ && !fresh_ && typing_->erase()) {
    showTyping();
    return;
  }
  QApplication::beep();
}

void ZvDateEdit::endTyping() {
  if (typing_ && typing_->date().isValid()) {
    typing_.reset();
    showText();
  }
}

// --- steps and the calendar ---

void ZvDateEdit::step(int steps, int position) {
  if (blank_) {
    // A blank date steps to the date it holds, not one step past it.
    setBlank(false);
    return;
  }
  endTyping();
  if (typing_) {
    QApplication::beep();  // a text that names no date has no date to step from
    return;
  }
  const int part = partAt(text(), position);
  const QDate next = part == 0 ? date_.addDays(steps) : part == 1 ? date_.addMonths(steps)
                                                                   : date_.addYears(steps);
  holdDate(next);
  showText();
  setCursorPosition(position);
  fresh_ = true;
}

void ZvDateEdit::openCalendar() {
  endTyping();
  if (!calendar_) {
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(calendar_);
    auto choose = [this, popup](const QDate& day) {
      popup->hide();
      setDate(day);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, choose);
    connect(calendar_, &QCalendarWidget::activated, this, choose);
  }
  QWidget* popup = calendar_->parentWidget();
  calendar_->setSelectedDate(date_);
  popup->adjustSize();
  QPoint where = mapToGlobal(QPoint(0, height()));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    if (where.y() + popup->height() > room.bottom()) where.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    where.setX(std::clamp(where.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
  }
  popup->move(where);
  popup->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

// --- leaving the box ---

bool ZvDateEdit::refuseToLeave() {
  endTyping();
  const QString why = problem();
  if (why.isEmpty()) return false;
  mark(true);
  emit leaveRefused(why);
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
  emit leaveRefused(problem());
}

// --- events ---

void ZvDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && isDigitKey(*event)) {
    typeDigit(event->text()[0]);
    return;
  }
  if (plain && event->text() == QLatin1String(".")) {
    typeSeparator();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: erase(event->key()); return;
    case Qt::Key_Up: step(1, cursorPosition()); return;
    case Qt::Key_Down: step(-1, cursorPosition()); return;
    case Qt::Key_PageUp: step(10, cursorPosition()); return;
    case Qt::Key_PageDown: step(-10, cursorPosition()); return;
    case Qt::Key_F4: openCalendar(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter moves on in the program's windows: not from a text that names no date.
      if (!refuseToLeave()) event->ignore();
      return;
    default: break;
  }
  if (event->matches(QKeySequence::Paste)) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText()) typeText(data->text());
    return;
  }
  if (isMovingKey(*event)) {
    endTyping();
    fresh_ = true;
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Nothing else edits the date; a key with Ctrl or Alt, or one that types nothing, may be the
  // window's.
  const bool types = plain && !event->text().isEmpty() && event->text()[0].isPrint();
  if (!types) event->ignore();
}

void ZvDateEdit::focusInEvent(QFocusEvent* event) {
  fresh_ = true;
  QLineEdit::focusInEvent(event);
}

void ZvDateEdit::focusOutEvent(QFocusEvent* event) {
  endTyping();
  if (!problem().isEmpty()) {
    mark(true);
    // A click on another field leaves the box; it takes the focus back once the click is done.
    if (event->reason() == Qt::MouseFocusReason) QTimer::singleShot(0, this, &ZvDateEdit::takeFocusBack);
  }
  QLineEdit::focusOutEvent(event);
}

void ZvDateEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    endTyping();
    fresh_ = true;
  }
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

void ZvDateEdit::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) step(notches, cursorPositionAt(event->position().toPoint()));
  event->accept();
}

void ZvDateEdit::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

}  // namespace zav::widgets
