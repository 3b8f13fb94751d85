/*
 * Turns date-time serials into text for the date part of number formats. SplitDateSerial rounds a
 * serial and splits it into calendar and clock parts. FormatDateRun walks a run of pattern
 * letters, groups equal letters and shows each group from those parts, telling months from minutes
 * by the hour before and the seconds after. FormatElapsed gives whole elapsed units for bracket
 * tags. Month names are looked up at month - 1, and day names by day of week from Sunday.
 */
#include "DatePattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr std::u16string_view kMonths[] = {u"ianuarie", u"februarie", u"martie",     u"aprilie",
                                           u"mai",      u"iunie",     u"iulie",      u"august",
                                           u"septembrie", u"octombrie", u"noiembrie", u"decembrie"};
constexpr std::u16string_view kShortMonths[] = {u"ian", u"febr", u"mar", u"apr", u"mai", u"iun",
                                                u"iul", u"aug",  u"sept", u"oct", u"nov", u"dec"};
constexpr std::u16string_view kDays[] = {u"duminică", u"luni", u"marți", u"miercuri",
                                         u"joi",      u"vineri", u"sâmbătă"};
constexpr std::u16string_view kShortDays[] = {u"D", u"L", u"Ma", u"Mi", u"J", u"V", u"S"};

constexpr long kSerialZeroFromEpoch = -25569;  // 30 December 1899, counted from 1 January 1970

// Pads with zeros to width: Number(7, 2) is "07" and Number(2026, 4) is "2026".
std::u16string Number(long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return Utf8ToWide(text);
}

// Only ASCII capitals are lowered, which covers the pattern letters.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Counts the letters equal to the one at start, ignoring case: in "DDmm" the run from 0 is 2.
size_t RunLength(std::u16string_view run, size_t start) {
  size_t end = start;
  while (end < run.size() && Lower(run[end]) == Lower(run[start])) ++end;
  return end - start;
}

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view prefix) {
  // Callers pass an at below text.size(), so this compares the length that remains.
  if (text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[at + i]) != Lower(prefix[i])) return false;
  return true;
}

std::u16string ShortDate(const XlsDateParts& p) {
  return Number(p.day, 2) + u"." + Number(p.month, 2) + u"." + Number(p.year, 4);
}

std::u16string LongTime(const XlsDateParts& p) {
  return Number(p.hour, 2) + u":" + Number(p.minute, 2) + u":" + Number(p.second, 2);
}

// Whether the next date letter after `from` is "s", so that an "m" before it means minutes; when
// the run ends first, `afterRun` answers.
bool SecondsNext(std::u16string_view run, size_t from, bool afterRun) {
  // Characters that are not letters, such as ":", are passed over: in "m:ss" the first letter
  // after the m is s.
  for (size_t k = from; k < run.size(); ++k) {
    const char16_t c = Lower(run[k]);
    if (c >= u'a' && c <= u'z') return c == u's';
  }
  return afterRun;
}

// Hours 0 and 12 show as 12, and 13 shows as 1.
int TwelveHour(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

}  // namespace

XlsDateParts SplitDateSerial(double serial, int secondDecimals) {
  XlsDateParts p;
  // The negated test also turns away NaN, which leaves the default parts of 30 December 1899.
  if (!(std::fabs(serial) < kLargestDateSerial)) return p;
  // Without decimals milliseconds are rounded first and then cut to the second, so 14:58.56
  // shows as 14:58; with them the serial is rounded to the last decimal shown.
  const int decimals = std::clamp(secondDecimals, 0, kMaxSecondDecimals);
  const long unitsPerSecond = decimals == 0 ? 1000 : static_cast<long>(std::lround(std::pow(10.0, decimals)));
  const double unitsPerDay = 86400.0 * static_cast<double>(unitsPerSecond);
  // Worked for 1.5 with no decimals: a day is 86,400,000 units, so 1.5 is 129,600,000 units. That
  // gives 1 day and 43,200 seconds, which is 12:00:00.
  const double units = std::round(serial * unitsPerDay);
  // floor keeps the time of day positive: -0.4 gives days -1 and 51,840 seconds, which is 14:24.
  const double days = std::floor(units / unitsPerDay);
  const long dayUnits = static_cast<long>(units - days * unitsPerDay);
  const long seconds = dayUnits / unitsPerSecond;
  if (decimals > 0) p.secondFraction = dayUnits % unitsPerSecond;
  p.days = days;
  p.totalSeconds = days * 86400.0 + static_cast<double>(seconds);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  const long day = static_cast<long>(days) + kSerialZeroFromEpoch;
  CivilFromDays(day, p.year, p.month, p.day);
  // The +7 lifts the negative remainder C++ gives for negative days. Day -25570 leaves -6, and (-6
  // + 11) % 7 is 5, a Friday.
  p.dayOfWeek = static_cast<int>(((day % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
  return p;
}

std::u16string SecondDecimalsText(double serial, int secondDecimals) {
  const int worked = std::min(secondDecimals, kMaxSecondDecimals);
  std::u16string text = Number(SplitDateSerial(serial, worked).secondFraction, worked);
  // Places beyond kMaxSecondDecimals are shown as zeros: five decimals give the three worked
  // digits followed by "00".
  text.append(static_cast<size_t>(secondDecimals - worked), u'0');
  return text;
}

std::u16string FormatDateRun(double serial, std::u16string_view run, bool& afterHour, bool minutesFollow,
                             bool twelveHour, int secondDecimals, XlsDateFlags& flags) {
  const XlsDateParts p = SplitDateSerial(serial, secondDecimals);
  std::u16string text;
  for (size_t i = 0; i < run.size();) {
    const char16_t c = Lower(run[i]);
    // The am/pm markers are tested before letters are grouped, so their a, m and p never count as
    // date letters. A capital first A makes the whole marker upper case.
    if (StartsWithNoCase(run, i, u"ampm") || StartsWithNoCase(run, i, u"a/p")) {
      const bool full = StartsWithNoCase(run, i, u"ampm");
      const bool upper = run[i] == u'A';
      std::u16string marker = p.hour < 12 ? (full ? u"am" : u"a") : (full ? u"pm" : u"p");
      if (upper)
        for (auto& m : marker) m = static_cast<char16_t>(m - 32);
      text += marker;
      i += full ? 4 : 3;
      continue;
    }
    const size_t n = RunLength(run, i);
    switch (c) {
      case u'd':
        flags.hasDate = true;
        if (n == 1) text += Number(p.day, 1);
        else if (n == 2) text += Number(p.day, 2);
        else if (n == 3) text += kShortDays[p.dayOfWeek];
        else if (n == 4) text += kDays[p.dayOfWeek];
        else if (n == 5) text += ShortDate(p);
        else text += LongDateText(serial);
        break;
      case u'm':
        // An m is minutes right after an hour or right before seconds. In "h:mm" the ":" leaves
        // afterHour set; in "mm:ss" the s after the colon decides.
        if (afterHour || SecondsNext(run, i + n, minutesFollow)) {
          flags.hasTime = true;
          text += Number(p.minute, n >= 2 ? 2 : 1);
        } else {
          flags.hasDate = true;
          // One or two m give the month number, three the short name, four the full name, and five
          // or more the name's first letter.
          if (n <= 2) text += Number(p.month, static_cast<int>(n));
          else if (n == 3) text += kShortMonths[p.month - 1];
          else if (n == 4) text += kMonths[p.month - 1];
          else text += kMonths[p.month - 1].substr(0, 1);
        }
        break;
      case u'y':
        flags.hasDate = true;
        // One or two y give the last two digits, 26 for 2026; more y give all four digits.
        text += n <= 2 ? Number(p.year % 100, 2) : Number(p.year, 4);
        break;
      case u'h':
        flags.hasTime = true;
        text += Number(twelveHour ? TwelveHour(p.hour) : p.hour, n >= 2 ? 2 : 1);
        break;
      case u'n':
        flags.hasTime = true;
        text += Number(p.minute, n >= 2 ? 2 : 1);
        break;
      case u's':
        flags.hasTime = true;
        text += Number(p.second, n >= 2 ? 2 : 1);
        break;
      case u't':
        flags.hasTime = true;
        text += Number(p.hour, 2) + u":" + Number(p.minute, 2);
        if (n >= 2) text += u":" + Number(p.second, 2);
        break;
      case u'c':
        flags.hasDate = true;
        text += ShortDate(p);
        // The time is added to the date only when the time of day, after rounding, is not
        // midnight.
        if (p.hour || p.minute || p.second) {
          flags.hasTime = true;
          text += u" " + LongTime(p);
        }
        break;
      case u'/': text += std::u16string(n, u'.'); break;
      default: text += run.substr(i, n); break;
    }
    // Only date letters change afterHour; literals such as ":" and "/" leave it as it was for the
    // next group or run.
    if (c == u'h') afterHour = true;
    else if (c == u'd' || c == u'y' || c == u'm' || c == u's' || c == u'n' || c == u't' || c == u'c') afterHour = false;
    i += n;
  }
  return text;
}

std::u16string FormatElapsed(double serial, char16_t unit, int width, int secondDecimals) {
  const XlsDateParts p = SplitDateSerial(serial, secondDecimals);
  const double seconds = p.totalSeconds;
  double value = seconds;
  // Units are floored to whole ones: serial 1.25 is 108,000 seconds, which shows 30 in "[h]"; -0.5
  // shows -12.
  if (Lower(unit) == u'h') value = std::floor(seconds / 3600);
  else if (Lower(unit) == u'm') value = std::floor(seconds / 60);
  // The sign goes in front of the zero padding, so -5 at width 2 is "-05".
  const std::u16string sign = value < 0 ? u"-" : u"";
  return sign + Number(static_cast<long>(std::fabs(value)), width);
}

std::u16string LongDateText(double serial) {
  const XlsDateParts p = SplitDateSerial(serial);
  return Number(p.day, 1) + u" " + std::u16string(kMonths[p.month - 1]) + u" " + Number(p.year, 4);
}

std::u16string LongTimeText(double serial) { return LongTime(SplitDateSerial(serial)); }

}  // namespace zav::xls
