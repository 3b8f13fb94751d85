#pragma once
// The program's date box, one for every date a clerk types: the act's dates, the dossier's and a
// report's period. It shows "dd.MM.yyyy". The first digit typed after the box is entered (by Tab,
// by a click anywhere in it, by a double click) begins the date at its day, so that a date typed
// whole ("01122026") is the date kept, and Tab then leaves the box.
//
// A day that its month does not have ("31022026") is kept as typed, never changed into another
// date: the box is not left (Tab, Enter or a click elsewhere keep it, drawn in red) and says why
// through leaveRefused; its window asks problem() before it saves. Up, Down, PgUp, PgDn and the
// wheel step the part of the date under the caret; F4 and the button at its right open a
// calendar.
//
// An optional box may also be blank: it shows a single blank and gives no date. A digit typed
// into it, a step or a day chosen in the calendar sets it; Backspace and Delete blank it.

#include <QDate>
#include <QLineEdit>
#include <optional>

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
  /// The date held changed: typed, stepped, chosen or set.
  void dateChanged(const QDate& date);
  /// The clerk tried to leave the box while its text names no date; the box kept the focus.
  void leaveRefused(const QString& problem);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void typeDigit(QChar digit);
  void typeSeparator();
  void typeText(const QString& text);
  void erase(int key);
  /// Steps the part of the date at text position `position`.
  void step(int steps, int position);
  /// Begins an entry when the next key is the first since the box was entered.
  void beginTyping();
  /// After a key typed: the text, and the date when the text names a new one.
  void showTyping();
  /// Ends the entry when its text names a date; a text that names none stays.
  void endTyping();
  /// True (after saying so) when the text names no date and the box must not be left.
  bool refuseToLeave();
  void takeFocusBack();
  void holdDate(const QDate& date);
  void showText();
  void mark(bool notADate);

  QDate date_;
  bool optional_ = false;
  bool blank_ = false;
  std::optional<TypedDate> typing_;
  bool fresh_ = true;  // the next digit begins the date at its day
  bool marked_ = false;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace zav::widgets
