// The text of a date box: which part a caret or a character is in, and which pasted texts are a
// whole date.
#include <gtest/gtest.h>

#include "DateText.h"

using zav::widgets::DatePart;

namespace {

TEST(DateText, ACaretRightAfterAPartsLastDigitIsInThatPart) {
  const QString text = QStringLiteral("15.03.2024");
  // Indexed by caret position 0 to 10 over the ten characters: caret 2, right after "15", still
  // counts as Day, while caret 3, right after the first ".", is Month; carets 5 and 6 split Month
  // and Year the same way.
  const DatePart caretAt[] = {DatePart::Day,   DatePart::Day,   DatePart::Day,  DatePart::Month,
                              DatePart::Month, DatePart::Month, DatePart::Year, DatePart::Year,
                              DatePart::Year,  DatePart::Year,  DatePart::Year};
  for (int caret = 0; caret <= 10; ++caret)
    EXPECT_EQ(zav::widgets::partAt(text, caret), caretAt[caret]) << caret;
  // A character: the "." belongs to the part after it.
  EXPECT_EQ(zav::widgets::partOfCharacter(text, 1), DatePart::Day);
  // Index 2 is the first "." and index 5 the second; index 1 is the day's "5".
  EXPECT_EQ(zav::widgets::partOfCharacter(text, 2), DatePart::Month);
  EXPECT_EQ(zav::widgets::partOfCharacter(text, 5), DatePart::Year);
  // Parts of any length, also empty ones.
  const QString typed = QStringLiteral("1..2024");
  // In "1..2024" the separators stand at 1 and 2, so the empty month starts at 2 with length 0 and
  // the year starts at 3 with its 4 digits.
  EXPECT_EQ(zav::widgets::partStart(typed, DatePart::Month), 2);
  EXPECT_EQ(zav::widgets::partLength(typed, DatePart::Month), 0);
  EXPECT_EQ(zav::widgets::partStart(typed, DatePart::Year), 3);
  EXPECT_EQ(zav::widgets::partLength(typed, DatePart::Year), 4);
  EXPECT_EQ(zav::widgets::partLength(text, DatePart::Day), 2);
}

TEST(DateText, APasteIsAWholeDateWithOneSeparatorBetweenPartsOrEightDigits) {
  struct Paste {
    const char* text;
    const char* parts;  // joined by "|"; nullptr: not a whole date
  };
  // Taken: any listed separator, mixed ones, a separator followed by a blank, blanks around the
  // whole text, and eight bare digits split 2, 2 and 4; the calendar is not checked, as
  // "31.02.2027" passes. Refused: a two-digit or leading year, only two parts, a trailing time, 7
  // or 9 bare digits, a trailing or doubled separator, an empty text and a three-digit day.
  const Paste cases[] = {
      {"01.12.2026", "01|12|2026"},    {"1.12.2026", "1|12|2026"}, {"01/12/2026", "01|12|2026"},
      {"01-12-2026", "01|12|2026"},    {"1,12,2026", "1|12|2026"}, {"1 12 2026", "1|12|2026"},
      {" 01.12.2026\n", "01|12|2026"}, {"01122026", "01|12|2026"}, {"01. 12. 2026", "01|12|2026"},
      {"31.02.2027", "31|02|2027"},    {"1/2-2026", "1|2|2026"},   {"abc", nullptr},
      {"01.12.26", nullptr},           {"12/01", nullptr},         {"2026-12-01", nullptr},
      {"01.12.2026 10:30", nullptr},   {"0112202", nullptr},       {"011220261", nullptr},
      {"1.12.2026.", nullptr},         {"01..12.2026", nullptr},   {"", nullptr},
      {"001.12.2026", nullptr},        {"١.١٢.٢٠٢٦", nullptr},
  };
  for (const Paste& c : cases) {
    const auto parts = zav::widgets::pastedDateParts(QString::fromUtf8(c.text));
    if (!c.parts) {
      EXPECT_FALSE(parts.has_value()) << c.text;
      continue;
    }
    // Stops this case before the optional is dereferenced when no whole date was found.
    ASSERT_TRUE(parts.has_value()) << c.text;
    EXPECT_EQ(((*parts)[0] + "|" + (*parts)[1] + "|" + (*parts)[2]).toStdString(), c.parts)
        << c.text;
  }
}

TEST(DateText, TheSeparatorsAreThoseAClerkTypes) {
  for (QChar c : QStringLiteral(".,/- "))
    EXPECT_TRUE(zav::widgets::isDateSeparator(c)) << int(c.unicode());
  // Tab, semicolon, colon, underscore, letters and digits are refused; the code point is printed
  // because blanks do not show in a message.
  for (QChar c : QStringLiteral("a;:_\t0"))
    EXPECT_FALSE(zav::widgets::isDateSeparator(c)) << int(c.unicode());
}

}  // namespace
