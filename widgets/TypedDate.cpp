#include "TypedDate.h"

namespace zav::widgets {

namespace {

/// A part whose first digit is beyond this is whole at once: no day begins with 4, no month
/// with 2.
constexpr QChar kLastTwoDigitStart[2] = {QLatin1Char('3'), QLatin1Char('1')};

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

TypedDate::TypedDate(const QDate& held) : held_(held) {}

bool TypedDate::typeDigit(QChar digit) {
  QString& part = typed_[current_];
  if (part.size() == kWidth[current_]) return false;  // only the year stays whole
  part += digit;
  endedByItself_ = false;
  const bool whole = part.size() == kWidth[current_] ||
                     (current_ != Year && part.size() == 1 && digit > kLastTwoDigitStart[current_]);
  if (whole && current_ != Year) {
    ++current_;
    endedByItself_ = true;
  }
  return true;
}

bool TypedDate::typeSeparator() {
  if (endedByItself_) {
    endedByItself_ = false;
    return true;
  }
  if (current_ == Year) return false;
  ++current_;
  return true;
}

bool TypedDate::erase() {
  while (typed_[current_].isEmpty() && current_ > Day) --current_;
  if (typed_[current_].isEmpty()) return false;
  typed_[current_].chop(1);
  endedByItself_ = false;
  return true;
}

QString TypedDate::shown(int part) const {
  if (!typed_[part].isEmpty()) return typed_[part];
  switch (part) {
    case Day: return twoDigits(held_.day());
    case Month: return twoDigits(held_.month());
    default: return QStringLiteral("%1").arg(held_.year(), 4, 10, QLatin1Char('0'));
  }
}

int TypedDate::value(int part) const { return shown(part).toInt(); }

QString TypedDate::text() const {
  return shown(Day) + QLatin1Char('.') + shown(Month) + QLatin1Char('.') + shown(Year);
}

int TypedDate::cursor() const {
  int position = 0;
  for (int part = Day; part < current_; ++part) position += shown(part).size() + 1;
  return position + typed_[current_].size();
}

QDate TypedDate::date() const {
  if (!problem().isEmpty()) return {};
  return QDate(value(Year), value(Month), value(Day));
}

QString TypedDate::problem() const {
  const QString notADate = text() + QStringLiteral(" nu este o data: ");
  if (shown(Year).size() < kWidth[Year]) return notADate + QStringLiteral("anul se scrie cu patru cifre.");
  if (value(Year) == 0) return notADate + QStringLiteral("anul 0000 nu exista.");
  if (value(Month) < 1 || value(Month) > 12) {
    return notADate + QStringLiteral("luna %1 nu exista.").arg(shown(Month));
  }
  if (value(Day) < 1) return notADate + QStringLiteral("ziua %1 nu exista.").arg(shown(Day));
  const int days = QDate(value(Year), value(Month), 1).daysInMonth();
  if (value(Day) > days) {
    return notADate + QStringLiteral("luna %1.%2 are %3 de zile.")
                          .arg(twoDigits(value(Month)), shown(Year))
                          .arg(days);
  }
  return {};
}

}  // namespace zav::widgets
