#pragma once
// The text of a date box, "dd.MM.yyyy" or what a clerk typed of it: its three parts and where each
// stands, the separators a clerk types between them, and the whole dates a clerk pastes.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace zav::widgets {

/// The parts of a date, in the order they are typed.
enum class DatePart { Day, Month, Year };

/// The texts of the three parts, day first.
using DatePartTexts = std::array<QString, 3>;

/// The earliest year a date box takes.
constexpr int kFirstYear = 1900;

/// The parts of `date` as the box shows them: "05", "03", "2024".
DatePartTexts partTextsOf(const QDate& date);
/// The text shown for `parts`: the three joined by ".".
QString dateText(const DatePartTexts& parts);

/// The part of `text` that caret position `position` is in: a caret right after a part's last
/// digit is in that part, one right after a "." in the next.
DatePart partAt(const QString& text, int position);
/// The part that holds the character at `index`; a "." belongs to the part after it.
DatePart partOfCharacter(const QString& text, int index);
/// Where `part` begins in `text`.
int partStart(const QString& text, DatePart part);
/// How many characters `part` has in `text`.
int partLength(const QString& text, DatePart part);

/// What a clerk types between the parts: ".", and as well "," (the keypad's decimal key on a
/// Romanian keyboard), "/", "-" and the blank.
bool isDateSeparator(QChar c);
/// A digit 0 to 9.
bool isDateDigit(QChar c);

/// The parts of a whole date pasted: day and month of one or two digits and a year of four,
/// separated by one separator each (blanks around a separator, and around the date, are allowed),
/// or eight digits "ddMMyyyy". Nothing when the text is not a whole date written so; the date
/// itself (a day its month has) is not judged here.
std::optional<DatePartTexts> pastedDateParts(const QString& text);

}  // namespace zav::widgets
