// A date typed over the parts a box showed, from the part the clerk was at: what it shows, the
// date it names, and why a text names none.
#include <gtest/gtest.h>

#include "TypedDate.h"

using zav::widgets::DatePart;
using zav::widgets::DatePartTexts;
using zav::widgets::TypedDate;

namespace {

/// Types `keys`: digits, "." and "<" for an erased digit. False when a key was refused.
bool type(TypedDate& entry, const std::string& keys) {
  // Starts true and is and-ed with each key's result, so one refusal makes the whole call false.
  bool taken = true;
  for (char key : keys) {
    if (key == '.') {
      // The call comes before && so every key is still sent after an earlier refusal.
      taken = entry.typeSeparator() && taken;
    } else if (key == '<') {
      taken = entry.erase() && taken;
    } else {
      // Every other character is passed through as a digit.
      taken = entry.typeDigit(QLatin1Char(key)) && taken;
    }
  }
  return taken;
}

// One row of keys typed, the text then shown, and the expected problem message.
struct Case {
  const char* keys;
  const char* text;
  const char* problem;  // empty: the text names the date it shows
};

// Typed over 13.12.2026 from the day.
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
    {"01010026", "01.01.0026", "01.01.0026 nu este o data: anul 0026 este inainte de 1900."},
    {"31121899", "31.12.1899", "31.12.1899 nu este o data: anul 1899 este inainte de 1900."},
    {"01011900", "01.01.1900", ""},
    {"0112<<02", "01.02.2026", ""},
    // An erased digit never comes back as the date held before.
    {"0112<<", "01..2026", "01..2026 nu este o data: lipseste luna."},
    {"31022026<<<<<<1", "31.1.", "31.1. nu este o data: lipseste anul."},
    {"31<<", ".12.2026", ".12.2026 nu este o data: lipseste ziua."},
};

// Each row types over a fresh entry showing 13.12.2026, starting from the day, and every key must
// be taken. Parts left untyped keep the shown value: "3" gives 3.12.2026, and "..2027" passes day
// and month to give 13.12.2027.
TEST(TypedDate, ShowsWhatIsTypedAndNamesADateOnlyWhenItIsOne) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    TypedDate entry(QDate(2026, 12, 13));
    EXPECT_TRUE(type(entry, c.keys));
    EXPECT_EQ(entry.text().toStdString(), c.text);
    EXPECT_EQ(entry.problem().toStdString(), c.problem);
    // With no problem, the date must equal the text read as d.M.yyyy, so unpadded parts such as
    // 1.2.2026 count. With a problem the date is invalid.
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(entry.date(), QDate::fromString(entry.text(), "d.M.yyyy"));
    } else {
      EXPECT_FALSE(entry.date().isValid());
    }
  }
}

// From the month or the year the digits change that part; a key the parts from there cannot take
// makes what was typed the whole date, typed from the day.
TEST(TypedDate, FromTheMonthOrTheYearThePartAloneChangesAndAWholeDateIsStillWhole) {
  // Starting part, keys typed from it, and the text expected.
  struct FromPart {
    DatePart first;
    const char* keys;
    const char* text;
  };
  // Over 15.03.2024: from the month, "12" gives 15.12.2024, but "01122026" is more than month and
  // year can take, so it becomes a whole date, 01.12.2026. "0402" yields 15.04.02 with the year
  // incomplete. From the year, "26" gives 15.03.26.
  const FromPart cases[] = {
      {DatePart::Month, "12", "15.12.2024"},       {DatePart::Month, "7", "15.7.2024"},
      {DatePart::Month, "122026", "15.12.2026"},   {DatePart::Month, "12.2026", "15.12.2026"},
      {DatePart::Month, "01122026", "01.12.2026"}, {DatePart::Month, "1.12.2026", "1.12.2026"},
      {DatePart::Month, "..2025", "15.03.2025"},   {DatePart::Month, "0112202655", "01.12.2026"},
      {DatePart::Month, "0402", "15.04.02"},       {DatePart::Year, "2027", "15.03.2027"},
      {DatePart::Year, "01122026", "01.12.2026"},  {DatePart::Year, "1.12.2026", "1.12.2026"},
      {DatePart::Year, "1.12", "1.12.2024"},       {DatePart::Year, "26", "15.03.26"},
      {DatePart::Day, "12", "12.03.2024"},
  };
  const DatePartTexts shown{"15", "03", "2024"};
  for (const FromPart& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " from part " + std::to_string(static_cast<int>(c.first)));
    TypedDate entry(shown, c.first);
    // The result is ignored because some rows type more than is taken, such as the two extra
    // digits of "0112202655".
    type(entry, c.keys);
    EXPECT_EQ(entry.text().toStdString(), c.text);
  }
}

TEST(TypedDate, AWholeYearTakesNoMoreDigitsAndNothingTypedErasesNothing) {
  TypedDate entry(QDate(2026, 12, 13));
  // Nothing typed yet means nothing to erase. After a full date, neither a digit nor a separator
  // is taken, and the text stays as it was.
  EXPECT_FALSE(entry.erase());
  EXPECT_TRUE(type(entry, "01122026"));
  EXPECT_FALSE(entry.typeDigit(QLatin1Char('5')));
  EXPECT_FALSE(entry.typeSeparator());
  EXPECT_EQ(entry.text(), "01.12.2026");
  // From the month, Backspace erases what was typed there and nothing before it.
  TypedDate month(DatePartTexts{"15", "03", "2024"}, DatePart::Month);
  // Typing "1" then erasing leaves the month empty. A second erase is refused, since the day 15
  // was not typed here.
  EXPECT_TRUE(type(month, "1<"));
  EXPECT_FALSE(month.erase());
  EXPECT_TRUE(type(month, "1"));
  EXPECT_EQ(month.text(), "15.1.2024");
}

TEST(TypedDate, TheCaretFollowsTheLastDigitTypedAndTheStepsTheirPart) {
  struct Caret {
    const char* keys;
    int cursor;
    DatePart steps;
  };
  // After "01" the caret is 3, past the separator. After "4" it is already 2, yet the part stays
  // Day until "." is typed. "0112<" leaves it at 4 in the month.
  const Caret cases[] = {
      {"", 0, DatePart::Day},           {"0", 1, DatePart::Day},      {"01", 3, DatePart::Day},
      {"011", 4, DatePart::Month},      {"0112", 6, DatePart::Month}, {"01122", 7, DatePart::Year},
      {"01122026", 10, DatePart::Year}, {"3.", 2, DatePart::Month},   {"4", 2, DatePart::Day},
      {"4.", 2, DatePart::Month},       {"0112<", 4, DatePart::Month}};
  for (const Caret& c : cases) {
    SCOPED_TRACE(c.keys);
    TypedDate entry(QDate(2026, 12, 13));
    type(entry, c.keys);
    // cursor is a position in text(), and lastPart is the part the last key went to.
    EXPECT_EQ(entry.cursor(), c.cursor);
    EXPECT_EQ(entry.lastPart(), c.steps);
  }
}

// Erasing positions of the text shown: the entry goes on in the first part erased.
TEST(TypedDate, ErasingARangeLeavesItsPartsEmptyAndGoesOnInTheFirst) {
  // Range erased, from inclusive to exclusive, in positions of "15.03.2024". Then the text and
  // caret right after, further keys, and the final text.
  struct Range {
    int from;
    int to;
    const char* shown;  // right after erasing
    int cursor;
    const char* typed;  // then typed
    const char* text;
  };
  // From 2 to 5 erases ".03" yet leaves the caret at 3, inside the month. From 4 to 8, the month
  // keeps its 0 while the year, of which only "20" was erased, is emptied. Eight erasures after
  // 9..10 clear every part, leaving "..".
  const Range cases[] = {
      {9, 10, "15.03.202", 9, "5", "15.03.2025"}, {0, 10, "..", 0, "01122026", "01.12.2026"},
      {3, 5, "15..2024", 3, "07", "15.07.2024"},  {2, 5, "15..2024", 3, "1", "15.1.2024"},
      {1, 2, "1.03.2024", 1, "8", "18.03.2024"},  {4, 8, "15.0.", 4, "3", "15.03."},
      {9, 10, "15.03.202", 9, "<<<<<<<<", ".."},
  };
  const DatePartTexts shown{"15", "03", "2024"};
  for (const Range& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to) + " then " + c.typed);
    std::optional<TypedDate> entry = TypedDate::erasing(shown, c.from, c.to);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->text().toStdString(), c.shown);
    EXPECT_EQ(entry->cursor(), c.cursor);
    type(*entry, c.typed);
    EXPECT_EQ(entry->text().toStdString(), c.text);
  }
  // A range holding no digit, such as a lone separator or an empty range, gives no entry.
  EXPECT_FALSE(TypedDate::erasing(shown, 2, 3).has_value()) << "a \".\" alone erases nothing";
  EXPECT_FALSE(TypedDate::erasing(shown, 4, 4).has_value());
  // With every part empty, the problem is a general message rather than one naming a single
  // missing part.
  EXPECT_EQ(TypedDate::erasing(shown, 0, 10)->problem(), "Completati data.");
}

TEST(TypedDate, APasteShowsItsPartsAsPastedAndTakesNoMoreDigits) {
  // Pasted parts keep their form, so "1" stays unpadded. The caret ends at 9 and no further digit
  // is taken. An impossible pasted date gets the same problem as if it had been typed.
  TypedDate entry = TypedDate::pasted({"1", "12", "2026"});
  EXPECT_EQ(entry.text(), "1.12.2026");
  EXPECT_EQ(entry.date(), QDate(2026, 12, 1));
  EXPECT_EQ(entry.cursor(), 9);
  EXPECT_FALSE(entry.typeDigit(QLatin1Char('1')));
  EXPECT_EQ(TypedDate::pasted({"31", "02", "2027"}).problem(),
            "31.02.2027 nu este o data: luna 02.2027 are 28 de zile.");
}

}  // namespace
