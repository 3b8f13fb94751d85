/*
 * Splits, joins and locates the three parts of a date box's text, and reads whole dates a clerk
 * pastes. Which part a caret or character is in is found by counting the "." before it. partStart
 * and partLength work on any text: a part with no digits yet, or a text short of a dot, still
 * gives a position (the text's end) rather than failing.
 */
#include "DateText.h"

#include <QRegularExpression>

namespace zav::widgets {

namespace {

QString digits(int value, int width) {
  // Pads with zeros up to width, so day 5 gives "05"; a wider value, such as year 12345, is not
  // cut.
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

int index(DatePart part) {
  return static_cast<int>(part);
}

}  // namespace

DatePartTexts partTextsOf(const QDate& date) {
  return {digits(date.day(), 2), digits(date.month(), 2), digits(date.year(), 4)};
}

QString dateText(const DatePartTexts& parts) {
  return parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2];
}

DatePart partAt(const QString& text, int position) {
  // Counts the dots before the caret. A negative position counts none, and more than two dots
  // still mean Year. In "05.03.2024", position 3 has one dot before it, so it is in Month.
  const auto dots = text.left(std::max(0, position)).count(QLatin1Char('.'));
  return static_cast<DatePart>(std::min<qsizetype>(dots, 2));
}

DatePart partOfCharacter(const QString& text, int index) {
  // The index check keeps an index at or past the end from reading outside the text.
  const bool dot = index < text.size() && text[index] == QLatin1Char('.');
  return partAt(text, dot ? index + 1 : index);
}

int partStart(const QString& text, DatePart part) {
  int start = 0;
  for (int dots = 0; dots < index(part); ++dots) {
    const auto dot = text.indexOf(QLatin1Char('.'), start);
    // A missing dot puts the part at the text's end, so partLength gives it zero.
    if (dot < 0) return static_cast<int>(text.size());
    start = static_cast<int>(dot) + 1;
  }
  return start;
}

int partLength(const QString& text, DatePart part) {
  const int start = partStart(text, part);
  // Year runs to the end of the text, even past any further dot.
  const auto dot = part == DatePart::Year ? -1 : text.indexOf(QLatin1Char('.'), start);
  return static_cast<int>((dot < 0 ? text.size() : dot) - start);
}

bool isDateSeparator(QChar c) {
  return c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('/') ||
         c == QLatin1Char('-') || c == QLatin1Char(' ');
}

bool isDateDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::optional<DatePartTexts> pastedDateParts(const QString& text) {
  static const QRegularExpression separated(QStringLiteral(
      R"(^\s*([0-9]{1,2})\s*(?:[.,/-]|\s)\s*([0-9]{1,2})\s*(?:[.,/-]|\s)\s*([0-9]{4})\s*$)"));
  static const QRegularExpression together(
      QStringLiteral(R"(^\s*([0-9]{2})([0-9]{2})([0-9]{4})\s*$)"));
  // Captures are returned as typed, so "5" stays one digit and padding is left to the caller.
  for (const QRegularExpression* form : {&separated, &together}) {
    const QRegularExpressionMatch match = form->match(text);
    if (match.hasMatch())
      return DatePartTexts{match.captured(1), match.captured(2), match.captured(3)};
  }
  return std::nullopt;
}

}  // namespace zav::widgets
