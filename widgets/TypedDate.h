#pragma once
// What a clerk has typed of a date over the parts a box showed: the parts typed take the place of
// those shown, the others keep them. An entry begins at the part the caret or the selection was
// in; keys that part and those after it cannot take begin the whole date again at the day, so
// that a date typed whole after a click on its month or year is still the whole date. What is
// typed is never changed into another date: a day that its month does not have stays as typed,
// and the text says why it names no date.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "DateText.h"

namespace zav::widgets {

class TypedDate {
 public:
  /// An entry over the date a box held, about to take the day.
  explicit TypedDate(const QDate& held);
  /// An entry over the parts a box shows, about to take `first`.
  TypedDate(const DatePartTexts& shown, DatePart first);
  /// A whole date pasted: each part as pasted.
  static TypedDate pasted(const DatePartTexts& parts);
  /// The text of `shown` with positions [from, to) erased: the entry goes on in the first part
  /// erased, from its digits before `from`; the other parts erased (and what follows the range in
  /// them) stay empty until typed, the parts before it may be erased on. Nothing when the range
  /// holds no digit.
  static std::optional<TypedDate> erasing(const DatePartTexts& shown, int from, int to);

  /// Takes a digit into the part being typed; a part that is whole moves on to the next (a day
  /// from 4 and a month from 2 are whole at their first digit). False when no part can take it.
  bool typeDigit(QChar digit);
  /// A separator ends the part being typed, one not typed keeping what it showed; right after a
  /// part that ended by itself it only confirms it. False when no part can take it.
  bool typeSeparator();
  /// Erases the last digit typed; a part erased whole stays empty until typed. False when nothing
  /// is typed.
  bool erase();

  /// The text shown: each typed part as it was typed, joined by ".".
  QString text() const;
  DatePartTexts shownParts() const;
  /// Where the caret stands: after the last digit typed.
  int cursor() const;
  /// The part the last key went to (the part a separator moved to); before any key, the first.
  DatePart lastPart() const;
  /// The date the text names; an invalid date when it names none.
  QDate date() const;
  /// Why the text names no date, in the clerk's words; empty when it names one.
  QString problem() const;

 private:
  /// The parts typed so far and the part the next digit goes to.
  struct Typing {
    std::array<std::optional<QString>, 3> typed;
    int current = 0;
    int last = 0;
    bool endedByItself = false;

    bool digit(QChar digit);
    bool separator();
    bool erase();
  };

  /// Takes `key` (a digit, a separator or an erase) into the entry, beginning it again at the
  /// day when the parts from the first cannot take it.
  bool take(QChar key);
  QString shown(int part) const;
  int value(int part) const;

  DatePartTexts base_;
  int first_ = 0;
  bool mayBeginAtTheDay_ = true;
  QString keys_;
  Typing typing_;
};

}  // namespace zav::widgets
