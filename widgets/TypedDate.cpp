/*
 * Keeps a date entry as keys applied to a Typing state over the texts a box showed. Typing::digit,
 * separator and erase move the caret through day, month and year, and take applies each key to a
 * copy, so a refused key leaves the entry as it was. Each accepted key is also kept in keys_, so
 * that a key the starting part cannot take can be replayed, with all keys before it, from the day.
 * shown, text, cursor, date and problem only read the result.
 */
#include "TypedDate.h"

namespace zav::widgets {

namespace {

constexpr int kDay = static_cast<int>(DatePart::Day);
constexpr int kMonth = static_cast<int>(DatePart::Month);
constexpr int kYear = static_cast<int>(DatePart::Year);
// Widths of day, month and year, indexed by the part constants above; a part that reaches its
// width is whole.
constexpr int kWidth[3] = {2, 2, 4};

/// A part whose first digit is beyond this is whole at once: no day begins with 4, no month
/// with 2.
constexpr QChar kLastTwoDigitStart[2] = {QLatin1Char('3'), QLatin1Char('1')};

constexpr QChar kSeparator = QLatin1Char('.');
constexpr QChar kErase = QLatin1Char('\b');

QString twoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

// --- the parts typed ---

bool TypedDate::Typing::digit(QChar digit) {
  // emplace keeps what this part already has typed, or starts it empty, so the part counts as
  // typed from its first digit on.
  QString& part = typed[current].emplace(typed[current].value_or(QString()));
  if (part.size() == kWidth[current]) return false;  // only the year stays whole
  part += digit;
  last = current;
  endedByItself = false;
  // Example: a day typed "5" is whole at once, since '5' > '3', so the month comes next; a day "1"
  // waits for a second digit. The year is whole only at four digits and then stays current,
  // refusing more.
  const bool whole = part.size() == kWidth[current] ||
                     (current != kYear && part.size() == 1 && digit > kLastTwoDigitStart[current]);
  if (whole && current != kYear) {
    ++current;
    endedByItself = true;
  }
  return true;
}

bool TypedDate::Typing::separator() {
  // A part that ended by itself has already advanced current, so the separator after it must not
  // skip the next part as well: "5." followed by a month gives day 5 and that month.
  if (endedByItself) {
    endedByItself = false;
  } else if (current == kYear) {
    return false;
  } else {
    // A part left untyped keeps the text it showed, because shown() falls back to base_.
    ++current;
  }
  last = current;
  return true;
}

bool TypedDate::Typing::erase() {
  auto hasDigits = [this](int part) { return typed[part] && !typed[part]->isEmpty(); };
  // Walks back from the current part to the nearest one with digits, so Backspace goes on into the
  // part before once a part has been erased empty.
  int part = current;
  while (part > kDay && !hasDigits(part)) --part;
  if (!hasDigits(part)) return false;
  typed[part]->chop(1);
  current = last = part;
  endedByItself = false;
  return true;
}

// --- the entry ---

TypedDate::TypedDate(const QDate& held) : TypedDate(partTextsOf(held), DatePart::Day) {}

TypedDate::TypedDate(const DatePartTexts& shown, DatePart first)
    : base_(shown), first_(static_cast<int>(first)) {
  // last starts at the first part, so lastPart names it before any key.
  typing_.current = typing_.last = first_;
}

TypedDate TypedDate::pasted(const DatePartTexts& parts) {
  TypedDate entry(parts, DatePart::Year);
  for (int part = kDay; part <= kYear; ++part) entry.typing_.typed[part] = parts[part];
  // With no restart at the day, a digit after a whole pasted year is refused, and Backspace erases
  // back from the year.
  entry.mayBeginAtTheDay_ = false;
  return entry;
}

std::optional<TypedDate> TypedDate::erasing(const DatePartTexts& shown, int from, int to) {
  const QString text = dateText(shown);
  // Clamping keeps the range inside the text and keeps its end from falling before its start.
  from = std::clamp(from, 0, static_cast<int>(text.size()));
  to = std::clamp(to, from, static_cast<int>(text.size()));
  int firstErased = -1;
  int lastErased = -1;
  // Only digits count, so a range that holds only separators erases nothing and gives no entry.
  for (int i = from; i < to; ++i) {
    if (!isDateDigit(text[i])) continue;
    const int part = static_cast<int>(partOfCharacter(text, i));
    if (firstErased < 0) firstErased = part;
    lastErased = part;
  }
  if (firstErased < 0) return std::nullopt;

  TypedDate entry(shown, static_cast<DatePart>(firstErased));
  entry.mayBeginAtTheDay_ = false;
  // The parts before count as typed, so that Backspace goes on erasing them.
  for (int part = kDay; part < firstErased; ++part) entry.typing_.typed[part] = shown[part];
  const int firstStart = partStart(text, static_cast<DatePart>(firstErased));
  // A negative length becomes 0, and the part is then typed empty. Example: erasing both digits of
  // the month leaves the day typed as shown, the month typed empty and the year only shown.
  entry.typing_.typed[firstErased] = text.mid(firstStart, std::max(0, from - firstStart));
  for (int part = firstErased + 1; part <= lastErased; ++part)
    entry.typing_.typed[part] = QString();
  return entry;
}

bool TypedDate::take(QChar key) {
  auto apply = [](Typing& typing, QChar k) {
    if (k == kErase) return typing.erase();
    return k == kSeparator ? typing.separator() : typing.digit(k);
  };
  // Applying the key to a copy leaves typing_ untouched when the key is refused.
  Typing next = typing_;
  if (apply(next, key)) {
    typing_ = next;
    keys_ += key;
    return true;
  }
  // The restart happens at most once, since afterwards first_ is the day; an erase never restarts.
  if (!mayBeginAtTheDay_ || first_ == kDay || key == kErase) return false;
  Typing whole;
  // Example: after a click in the year, keys 1, 2, 3 and 4 fill the year. A fifth key, 5, is
  // refused, so "12345" is replayed from the day: day 12, month 3 (whole at once), year 45.
  for (QChar k : keys_ + key) {
    if (!apply(whole, k)) return false;
  }
  typing_ = whole;
  first_ = kDay;
  keys_ += key;
  return true;
}

bool TypedDate::typeDigit(QChar digit) {
  return take(digit);
}

bool TypedDate::typeSeparator() {
  return take(kSeparator);
}

bool TypedDate::erase() {
  return take(kErase);
}

// --- what the entry shows and names ---

QString TypedDate::shown(int part) const {
  // A part typed empty stays empty instead of falling back to what the box showed.
  return typing_.typed[part].value_or(base_[part]);
}

int TypedDate::value(int part) const {
  return shown(part).toInt();
}

DatePartTexts TypedDate::shownParts() const {
  return {shown(kDay), shown(kMonth), shown(kYear)};
}

QString TypedDate::text() const {
  return dateText(shownParts());
}

int TypedDate::cursor() const {
  // Example: day shown "12" and month current with "0" typed give 2 + 1 + 1 = 4, the caret after
  // the "0".
  int position = 0;
  for (int part = kDay; part < typing_.current; ++part)
    position += static_cast<int>(shown(part).size()) + 1;
  return position + static_cast<int>(typing_.typed[typing_.current].value_or(QString()).size());
}

DatePart TypedDate::lastPart() const {
  return static_cast<DatePart>(typing_.last);
}

QDate TypedDate::date() const {
  // A day that its month lacks gives an invalid date, never one rolled over into the next month.
  if (!problem().isEmpty()) return {};
  return QDate(value(kYear), value(kMonth), value(kDay));
}

QString TypedDate::problem() const {
  // Checks run in this order: nothing at all, a missing part, the year's width, the year's range,
  // the month, then the day against the month's length. Only the first failing check is reported.
  if (shown(kDay).isEmpty() && shown(kMonth).isEmpty() && shown(kYear).isEmpty()) {
    return QStringLiteral("Completati data.");
  }
  const QString notADate = text() + QStringLiteral(" nu este o data: ");
  if (shown(kDay).isEmpty()) return notADate + QStringLiteral("lipseste ziua.");
  if (shown(kMonth).isEmpty()) return notADate + QStringLiteral("lipseste luna.");
  if (shown(kYear).isEmpty()) return notADate + QStringLiteral("lipseste anul.");
  if (shown(kYear).size() < kWidth[kYear])
    return notADate + QStringLiteral("anul se scrie cu patru cifre.");
  if (value(kYear) == 0) return notADate + QStringLiteral("anul 0000 nu exista.");
  if (value(kYear) < kFirstYear) {
    return notADate +
           QStringLiteral("anul %1 este inainte de %2.").arg(shown(kYear)).arg(kFirstYear);
  }
  if (value(kMonth) < 1 || value(kMonth) > 12) {
    return notADate + QStringLiteral("luna %1 nu exista.").arg(shown(kMonth));
  }
  if (value(kDay) < 1) return notADate + QStringLiteral("ziua %1 nu exista.").arg(shown(kDay));
  // Day 1 exists once the year and month have passed the checks above. Example: 31.04.2024 reports
  // that month 04.2024 has 30 days.
  const int days = QDate(value(kYear), value(kMonth), 1).daysInMonth();
  if (value(kDay) > days) {
    return notADate + QStringLiteral("luna %1.%2 are %3 de zile.")
                          .arg(twoDigits(value(kMonth)), shown(kYear))
                          .arg(days);
  }
  return {};
}

}  // namespace zav::widgets
