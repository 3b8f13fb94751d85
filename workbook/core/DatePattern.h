#pragma once
// Dates and times shown through the date part of a number format ("dd.mm.yyyy", "h:mm AM/PM",
// "[h]:mm"), in the program's regional settings: "." between the parts of a date, ":" in times,
// Romanian names of months and days.

#include <string>
#include <string_view>

namespace zav::xls {

/// The most decimals of a second that are worked out ("ss.000"); further ones show 0.
constexpr int kMaxSecondDecimals = 3;

/// Serials of a billion days or more (either way) are no dates: they are not split.
constexpr double kLargestDateSerial = 1e9;

/// A date-time serial split into its parts (days since 30 December 1899, the fraction the time
/// of day). Without decimals of the second the serial is rounded to the millisecond and the
/// second shown is the whole one; with decimals it is rounded to the last decimal shown.
/// A negative serial counts back from 30 December 1899: -0.4 is 29 December 1899, 14:24.
struct XlsDateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  long secondFraction = 0;  // the decimals of the second, as a whole number of their unit
  int dayOfWeek = 6;        // 0 Sunday .. 6 Saturday
  double days = 0;          // the whole days of the serial, after rounding
  double totalSeconds = 0;  // the whole serial in seconds, after rounding
};
XlsDateParts SplitDateSerial(double serial, int secondDecimals = 0);

/// The decimals of the second ("ss.0" has one) as they are shown: "4" for 53.376 seconds.
std::u16string SecondDecimalsText(double serial, int secondDecimals);

/// What a date pattern showed.
struct XlsDateFlags {
  bool hasDate = false;
  bool hasTime = false;
};

/// The text of a serial through one run of date characters (. / : A C D H M N P Q S T W Y).
/// `afterHour` says whether the last date part shown before the run was an hour, and is
/// updated; `minutesFollow` says whether seconds come next, so that an "m" right before them is
/// minutes; `twelveHour` shows hours 1..12 (the section holds AM/PM); `secondDecimals` is the
/// number of decimals the section shows after the seconds. "/" is shown as ".".
std::u16string FormatDateRun(double serial, std::u16string_view run, bool& afterHour, bool minutesFollow,
                             bool twelveHour, int secondDecimals, XlsDateFlags& flags);

/// Elapsed time of an "[h]", "[m]" or "[s]" tag: whole hours, minutes or seconds of the serial.
std::u16string FormatElapsed(double serial, char16_t unit, int width, int secondDecimals);

/// The program's long date ("15 martie 2026") and long time ("14:05:09").
std::u16string LongDateText(double serial);
std::u16string LongTimeText(double serial);

}  // namespace zav::xls
