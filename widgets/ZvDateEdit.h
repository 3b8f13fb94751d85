#pragma once
// The program's date box, one for every date a clerk types: the act's dates, the dossier's and a
// report's period. It shows "dd.MM.yyyy".
//
// Digits go into the part the caret or the selection is in (after Tab the whole date is selected:
// the day), so that "12" typed after a click on the month changes the month alone; a date typed
// whole (eight digits, or with separators) after a click anywhere is the whole date. Whatever
// selects the text is typed over. ".", ",", "/", "-" and the blank end a part; any other key is
// refused with a beep. A paste is a whole date, or is refused whole. Backspace erases the digit
// before the caret, or the selection.
//
// A text that names no date (a day that its month does not have, a year before 1900) is kept as
// typed, never changed into another date: the box is not left (Tab, Enter or a click elsewhere keep
// it, drawn in red) and says why through `refused`; its window asks problem() before it saves.
// Up, Down, PgUp and PgDn step the part the clerk is at: the day after Tab, the part clicked, the
// part of the digits typed last. The wheel steps the part under the pointer of a box that has the
// focus; a box without the focus leaves the wheel to the page, which scrolls. F4 and the button at
// its right open a calendar.
//
// An optional box may also be blank: it shows a single blank and gives no date. A digit typed
// into it, a step or a day chosen in the calendar sets it; Backspace and Delete blank it.

#include <QDate>
#include <QLineEdit>
#include <optional>
#include <utility>

#include "TypedDate.h"

class QCalendarWidget;

namespace zav::widgets {

class ZvDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit ZvDateEdit(QWidget* parent = nullptr);

  /// An optional box may be blank; a fixed one (the default) always holds a date.
  void setOptional(bool optional);
  bool isOptional() const { return optional_; }

  /// The date held: the one shown, or the last one shown while the text names no date or the
  /// box is blank.
  QDate date() const { return date_; }
  /// Shows `date` (a blank box is set), dropping what was being typed.
  void setDate(const QDate& date);
  bool isBlank() const { return blank_; }
  /// Blanks an optional box, keeping its date for the steps and the calendar; or sets it again.
  void setBlank(bool blank);
  /// Why the text names no date, in the clerk's words; empty when it names one, or is blank.
  QString problem() const;

  /// The calendar, once it was opened.
  QCalendarWidget* calendar() const { return calendar_; }

 public slots:
  void openCalendar();

 signals:
  /// The date held changed: typed, pasted, stepped, chosen or set.
  void dateChanged(const QDate& date);
  /// The box refused what the clerk did, and says why: leaving it while its text names no date,
  /// or pasting a text that is not a whole date.
  void refused(const QString& why);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void typeKey(QChar key);
  void paste();
  void erase(int key);
  /// The text positions Backspace or Delete erase: the selection, or the digit before the caret.
  std::optional<std::pair<int, int>> rangeToErase(int key) const;
  /// Steps `part` of the date by `steps`.
  void step(int steps, DatePart part);
  /// True while the keys go on with the entry being typed: the caret stands where the last key
  /// left it and nothing is selected.
  bool entryGoesOn() const;
  /// The part a new entry begins at: the one the selection or the caret is in.
  DatePart partToType() const;
  /// The part the keys step: that of the digits typed last, or the one to type.
  DatePart partToStep() const;
  /// The parts shown, which a new entry types over.
  DatePartTexts shownParts() const;
  /// After a key taken: the text, and the date when the text names a new one.
  void showTyping();
  /// Ends the entry when its text names a date; a text that names none stays.
  void endTyping();
  /// True (after saying so) when the text names no date and the box must not be left.
  bool refuseToLeave();
  void takeFocusBack();
  void holdDate(const QDate& date);
  void showText();
  void selectPart(DatePart part);
  void mark(bool notADate);

  QDate date_;
  bool optional_ = false;
  bool blank_ = false;
  std::optional<TypedDate> typing_;
  bool entryOpen_ = false;  // the next key may go on with typing_
  bool marked_ = false;
  int wheelAngle_ = 0;  // what the wheel turned short of a notch
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace zav::widgets
