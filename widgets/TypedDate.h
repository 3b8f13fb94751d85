#pragma once
// What a clerk has typed of a date, day first, over the date the box held: the parts typed take
// the place of the held date's, those not typed keep them. What is typed is never changed into
// another date: a day that its month does not have stays as typed, and the text says why it
// names no date.

#include <QDate>
#include <QString>
#include <array>

namespace zav::widgets {

class TypedDate {
 public:
  /// An entry over `held` (a valid date), about to take the day.
  explicit TypedDate(const QDate& held);

  /// Takes a digit into the part being typed; a part that is whole moves on to the next (a day
  /// from 4 and a month from 2 are whole at their first digit). False when the year is whole.
  bool typeDigit(QChar digit);
  /// "." ends the part being typed, one not typed keeping the held value; right after a part
  /// that ended by itself it only confirms it. False at the year.
  bool typeSeparator();
  /// Erases the last digit typed; false when nothing is typed.
  bool erase();

  /// The text shown: "dd.MM.yyyy", each typed part as it was typed.
  QString text() const;
  /// Where the caret stands: after the last digit typed.
  int cursor() const;
  /// The date the text names; an invalid date when it names none.
  QDate date() const;
  /// Why the text names no date, in the clerk's words; empty when it names one.
  QString problem() const;

 private:
  enum Part { Day, Month, Year };
  static constexpr int kWidth[3] = {2, 2, 4};

  QString shown(int part) const;
  int value(int part) const;

  QDate held_;
  std::array<QString, 3> typed_;
  int current_ = Day;
  bool endedByItself_ = false;
};

}  // namespace zav::widgets
