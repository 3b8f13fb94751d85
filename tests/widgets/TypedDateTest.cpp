// A date typed day first over the one a box held: what it shows, the date it names, and why a
// text names none.
#include <gtest/gtest.h>

#include "TypedDate.h"

using zav::widgets::TypedDate;

namespace {

/// Types `keys` over 13.12.2026: digits, "." and "<" for an erased digit. False when a key was
/// refused.
bool type(TypedDate& entry, const std::string& keys) {
  bool taken = true;
  for (char key : keys) {
    if (key == '.') {
      taken = entry.typeSeparator() && taken;
    } else if (key == '<') {
      taken = entry.erase() && taken;
    } else {
      taken = entry.typeDigit(QLatin1Char(key)) && taken;
    }
  }
  return taken;
}

struct Case {
  const char* keys;
  const char* text;
  const char* problem;  // empty: the text names the date it shows
};

const Case kCases[] = {
    {"01122026", "01.12.2026", ""},
    {"01.12.2026", "01.12.2026", ""},
    {"1.2.2026", "1.2.2026", ""},
    {"3", "3.12.2026", ""},
    {"4122026", "4.12.2026", ""},
    {"0112", "01.12.2026", ""},
    {"..2027", "13.12.2027", ""},
    {"29022028", "29.02.2028", ""},
    {"29022024", "29.02.2024", ""},
    {"31122026", "31.12.2026", ""},
    {"31022026", "31.02.2026", "31.02.2026 nu este o data: luna 02.2026 are 28 de zile."},
    {"30022027", "30.02.2027", "30.02.2027 nu este o data: luna 02.2027 are 28 de zile."},
    {"29022027", "29.02.2027", "29.02.2027 nu este o data: luna 02.2027 are 28 de zile."},
    {"31042026", "31.04.2026", "31.04.2026 nu este o data: luna 04.2026 are 30 de zile."},
    {"30022028", "30.02.2028", "30.02.2028 nu este o data: luna 02.2028 are 29 de zile."},
    {"3.0", "3.0.2026", "3.0.2026 nu este o data: luna 0 nu exista."},
    {"01132026", "01.13.2026", "01.13.2026 nu este o data: luna 13 nu exista."},
    {"00122026", "00.12.2026", "00.12.2026 nu este o data: ziua 00 nu exista."},
    {"3512", "35.12.2026", "35.12.2026 nu este o data: luna 12.2026 are 31 de zile."},
    {"0112202", "01.12.202", "01.12.202 nu este o data: anul se scrie cu patru cifre."},
    {"01120000", "01.12.0000", "01.12.0000 nu este o data: anul 0000 nu exista."},
    {"0112<<02", "01.02.2026", ""},
    {"31022026<<<<<<1", "31.1.2026", ""},
};

TEST(TypedDate, ShowsWhatIsTypedAndNamesADateOnlyWhenItIsOne) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    TypedDate entry(QDate(2026, 12, 13));
    EXPECT_TRUE(type(entry, c.keys));
    EXPECT_EQ(entry.text().toStdString(), c.text);
    EXPECT_EQ(entry.problem().toStdString(), c.problem);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(entry.date(), QDate::fromString(entry.text(), "d.M.yyyy"));
    } else {
      EXPECT_FALSE(entry.date().isValid());
    }
  }
}

TEST(TypedDate, AWholeYearTakesNoMoreDigitsAndNothingTypedErasesNothing) {
  TypedDate entry(QDate(2026, 12, 13));
  EXPECT_FALSE(entry.erase());
  EXPECT_TRUE(type(entry, "01122026"));
  EXPECT_FALSE(entry.typeDigit(QLatin1Char('5')));
  EXPECT_FALSE(entry.typeSeparator());
  EXPECT_EQ(entry.text(), "01.12.2026");
}

TEST(TypedDate, TheCaretFollowsTheLastDigitTyped) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"0", 1}, {"01", 3}, {"011", 4}, {"0112", 6}, {"01122", 7}, {"01122026", 10},
      {"3.", 2}, {"4", 2}};
  for (const auto& [keys, cursor] : cases) {
    TypedDate entry(QDate(2026, 12, 13));
    type(entry, keys);
    EXPECT_EQ(entry.cursor(), cursor) << keys;
  }
}

}  // namespace
