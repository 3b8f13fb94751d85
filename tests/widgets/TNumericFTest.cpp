/*
 * Drives the numeric line edit by single keys, typed sequences, inserted text, Ctrl+V, the context
 * menu's paste and drops, then reads back its text, caret, GetValue, validity and the beeped and
 * refused signals. MaskInt bounds the digits before the separator and MaskZec those after it; a
 * MaskInt of 0 lifts the bound and lets a leading minus through, and a MaskZec of 0 refuses any
 * separator. The separator may be typed or pasted as "." or "," and the text holds it as ".". A
 * number drops a leading zero, while a box set to keep leading zeros holds every digit typed, as a
 * postal code does. Pastes are taken whole or refused whole, and a refused key or paste sends
 * refused with the box's howToType text.
 */
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "TNumericF.h"

using namespace zav::widgets;

namespace {

// One key pressed into a box of given masks and text: a selStart of 0 or more selects selLength
// characters from there, otherwise the caret stands at caret; the result is the text, the caret
// and whether exactly one beep was sent.
struct KeyCase {
  const char* name;
  int maskInt;
  int maskZec;
  const char* text;
  int caret;
  int selStart;  // -1: no selection
  int selLength;
  Qt::Key key;
  const char* expectedText;
  int expectedCaret;
  bool beeps;
};

class NumericKeyTest : public zav::test::QtFixtureWithParam<KeyCase> {};

TEST_P(NumericKeyTest, FiltersTheKey) {
  const KeyCase& c = GetParam();
  TNumericF box;
  box.setMaskInt(c.maskInt);
  box.setMaskZec(c.maskZec);
  box.setText(QString::fromLatin1(c.text));
  // setText leaves the caret at the end of the text, so the selection or caret is set after it.
  if (c.selStart >= 0)
    box.setSelection(c.selStart, c.selLength);
  else
    box.setCursorPosition(c.caret);
  // Made after the setup, so only the key's beeps are counted.
  QSignalSpy beeps(&box, &TNumericF::beeped);
  QTest::keyClick(&box, c.key);
  EXPECT_EQ(box.text(), QString::fromLatin1(c.expectedText));
  EXPECT_EQ(box.cursorPosition(), c.expectedCaret);
  EXPECT_EQ(beeps.count(), c.beeps ? 1 : 0);
}

// Notable cases: typing over the lone "0" replaces it yet beeps; backspace on a lone digit leaves
// "0" with a beep; a backspace that would turn "1005" into "005" is refused; a minus after the
// leading "0" of "05" empties the box without a beep; nothing can be typed before a minus; with
// MaskInt 2 a separator after three digits is refused; Delete changes nothing and does not beep.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumericKeyTest,
    ::testing::Values(
        KeyCase{"digitReplacesTheInitialZero", 0, 0, "0", 1, -1, 0, Qt::Key_5, "5", 1, true},
        KeyCase{"eighthIntegerDigitRefused", 7, 0, "1234567", 7, -1, 0, Qt::Key_8, "1234567", 7, true},
        KeyCase{"secondDecimalAccepted", 9, 2, "123.4", 5, -1, 0, Qt::Key_5, "123.45", 6, false},
        KeyCase{"thirdDecimalRefused", 9, 2, "123.45", 6, -1, 0, Qt::Key_6, "123.45", 6, true},
        KeyCase{"secondSeparatorRefused", 9, 2, "123.4", 3, -1, 0, Qt::Key_Period, "123.4", 3, true},
        KeyCase{"separatorWithoutDecimalsRefused", 9, 0, "12", 2, -1, 0, Qt::Key_Period, "12", 2, true},
        KeyCase{"separatorTooFarRefused", 2, 2, "123", 3, -1, 0, Qt::Key_Period, "123", 3, true},
        KeyCase{"letterRefused", 7, 0, "12", 2, -1, 0, Qt::Key_A, "12", 2, true},
        KeyCase{"backspaceOnOneDigitLeavesZero", 7, 0, "5", 1, -1, 0, Qt::Key_Backspace, "0", 1, true},
        KeyCase{"backspaceRemovesADigit", 7, 0, "12", 2, -1, 0, Qt::Key_Backspace, "1", 1, false},
        KeyCase{"backspaceMakingLeadingZerosRefused", 7, 0, "1005", 1, -1, 0, Qt::Key_Backspace, "1005", 1, true},
        KeyCase{"minusAtTheStartWithoutLimit", 0, 0, "12", 0, -1, 0, Qt::Key_Minus, "-12", 1, false},
        KeyCase{"minusRefusedWithAnIntegerLimit", 7, 0, "12", 0, -1, 0, Qt::Key_Minus, "12", 0, true},
        KeyCase{"minusInsideRefused", 0, 0, "12", 1, -1, 0, Qt::Key_Minus, "12", 1, true},
        KeyCase{"minusAfterLeadingZeroEmpties", 0, 0, "05", 1, -1, 0, Qt::Key_Minus, "", 0, false},
        KeyCase{"nothingBeforeTheMinus", 0, 0, "-12", 0, -1, 0, Qt::Key_3, "-12", 0, true},
        KeyCase{"leadingZeroRefused", 7, 0, "15", 0, -1, 0, Qt::Key_0, "15", 0, true},
        KeyCase{"zeroInsideAccepted", 7, 0, "15", 1, -1, 0, Qt::Key_0, "105", 2, false},
        KeyCase{"typingOverASelection", 7, 0, "1234567", 0, 0, 7, Qt::Key_9, "9", 1, false},
        KeyCase{"backspaceRemovesOnlyTheSelection", 7, 0, "1234", 0, 1, 2, Qt::Key_Backspace, "14", 1, false},
        KeyCase{"deleteIsSwallowed", 7, 0, "12", 0, -1, 0, Qt::Key_Delete, "12", 0, false},
        KeyCase{"commaIsTheSeparator", 9, 2, "250", 3, -1, 0, Qt::Key_Comma, "250.", 4, false},
        KeyCase{"commaAfterASeparatorRefused", 9, 2, "250.5", 5, -1, 0, Qt::Key_Comma, "250.5", 5, true},
        KeyCase{"commaWithoutDecimalsRefused", 7, 0, "405", 3, -1, 0, Qt::Key_Comma, "405", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

/// The land surface of an act, empty: 9 integer digits, 2 decimals, at most 12 characters.
void asSurface(TNumericF& box) {
  // Nine digits, the separator and two decimals make the 12 characters; the empty text replaces
  // the box's starting "0".
  box.setMaskInt(9);
  box.setMaskZec(2);
  box.setMaxLength(12);
  box.setText(QString());
}

// What a clerk types, key after key, into the empty land surface of a new act (9 integer digits,
// 2 decimals): the text the box keeps, its value and the keys refused with a beep.
TEST(NumericTyping, RomanianDecimalsAreTakenAndTheRestRefused) {
  // A plain TEST has no fixture, so the application is made here before any box.
  zav::test::qtTestApp();
  struct Caz {
    const char* tastat;
    const char* text;
    double valoare;
    int refuzate;
  };
  // Typing keeps the first two decimals and refuses the third, so "1.500" ends as "1.50" with one
  // refusal; a second separator is refused; a leading separator is taken with no zero before it,
  // and ".5" is worth 0.5.
  const Caz cazuri[] = {
      {"12,5", "12.5", 12.5, 0},     {"12.5", "12.5", 12.5, 0},  {"250,5", "250.5", 250.5, 0},
      {"1.500", "1.50", 1.5, 1},     {"1,500", "1.50", 1.5, 1},  {"abc", "", 0, 3},
      {"12,5,", "12.5", 12.5, 1},    {",5", ".5", 0.5, 0},       {"0,75", "0.75", 0.75, 0},
  };
  for (const Caz& caz : cazuri) {
    // A fresh box for each case, so no text or refusal carries over.
    TNumericF box;
    asSurface(box);
    QSignalSpy beeps(&box, &TNumericF::beeped);
    for (const char* c = caz.tastat; *c; ++c) QTest::keyClicks(&box, QString(QLatin1Char(*c)));
    EXPECT_EQ(box.text(), QString::fromLatin1(caz.text)) << caz.tastat;
    EXPECT_DOUBLE_EQ(box.GetValue(), caz.valoare) << caz.tastat;
    EXPECT_EQ(beeps.count(), caz.refuzate) << caz.tastat;
  }
}

class NumericBoxTest : public zav::test::QtFixture {
 protected:
  TNumericF box;
};

TEST_F(NumericBoxTest, StartsAsARightAlignedZero) {
  EXPECT_EQ(box.text(), QStringLiteral("0"));
  EXPECT_TRUE(box.alignment() & Qt::AlignRight);
  EXPECT_EQ(box.maxLength(), 10);
}

// The key is refused and "23" stays selected, neither replaced nor deselected.
TEST_F(NumericBoxTest, ARefusedKeyLeavesTheSelectionAsItWas) {
  box.setMaskInt(7);
  box.setText(QStringLiteral("1234"));
  box.setSelection(1, 2);
  QTest::keyClick(&box, Qt::Key_X);
  EXPECT_EQ(box.text(), QStringLiteral("1234"));
  EXPECT_EQ(box.selectionStart(), 1);
  EXPECT_EQ(box.selectedText(), QStringLiteral("23"));
}

TEST_F(NumericBoxTest, PastedOrDroppedTextIsCheckedLikeTypedText) {
  box.setMaskInt(9);
  box.setText(QStringLiteral("12"));
  box.setCursorPosition(2);
  // A text with any refused character is refused whole: "45" is not kept from "RO45".
  box.insert(QStringLiteral("RO45"));
  EXPECT_EQ(box.text(), QStringLiteral("12"));
  box.insert(QStringLiteral("3456789"));
  EXPECT_EQ(box.text(), QStringLiteral("123456789"));
  box.insert(QStringLiteral("0"));  // a tenth digit
  EXPECT_EQ(box.text(), QStringLiteral("123456789"));
  box.selectAll();
  box.insert(QStringLiteral("-5"));  // no sign with an integer limit
  EXPECT_EQ(box.text(), QStringLiteral("123456789"));
  box.insert(QStringLiteral("1.5"));  // no separator without decimals
  EXPECT_EQ(box.text(), QStringLiteral("123456789"));
}

TEST_F(NumericBoxTest, APastedRomanianDecimalIsTakenWithTheSeparator) {
  box.setMaskInt(9);
  box.setMaskZec(2);
  box.setMaxLength(12);
  // Each paste replaces a selected "7", and a refused one leaves the "7". Unlike typing, which
  // keeps "1.50" of "1.500", a paste with a third decimal is refused whole, and so is one with a
  // thousands point.
  const std::pair<const char*, const char*> cases[] = {
      {"12,5", "12.5"}, {"12.5", "12.5"}, {"1.500", "7"}, {"1,500", "7"}, {"abc", "7"},
      {"1.234,5", "7"}, {"250,75", "250.75"}};
  for (const auto& [pasted, kept] : cases) {
    box.setText(QStringLiteral("7"));
    box.selectAll();
    box.insert(QString::fromUtf8(pasted));
    EXPECT_EQ(box.text(), QString::fromLatin1(kept)) << pasted;
  }
}

// Leading zeros make a text invalid, as "00" and "-001" show; with both masks 0 IsValid has no
// bound, so 13 digits pass.
TEST_F(NumericBoxTest, ValidityFollowsTheMasks) {
  box.setMaskInt(9);
  box.setMaskZec(2);
  EXPECT_TRUE(box.IsValid(QString()));
  EXPECT_TRUE(box.IsValid(QStringLiteral("123456789.12")));
  EXPECT_FALSE(box.IsValid(QStringLiteral("1234567890")));
  EXPECT_FALSE(box.IsValid(QStringLiteral("1.123")));
  EXPECT_FALSE(box.IsValid(QStringLiteral("00")));
  EXPECT_FALSE(box.IsValid(QStringLiteral("-001")));
  box.setMaskInt(0);
  box.setMaskZec(0);
  EXPECT_TRUE(box.IsValid(QStringLiteral("1234567890123")));
}

// A comma is read as the separator, while a lone "-", letters, or a second separator as in "1.2.3"
// give 0 rather than a partial number.
TEST_F(NumericBoxTest, ValueOfTheText) {
  const std::pair<const char*, double> cases[] = {
      {".5", 0.5}, {"-.5", -0.5}, {"12.25", 12.25}, {"abc", 0}, {"", 0}, {"-", 0}, {"7", 7},
      {"12,5", 12.5}, {"1.2.3", 0}};
  for (const auto& [text, value] : cases) {
    box.setText(QString::fromLatin1(text));
    EXPECT_DOUBLE_EQ(box.GetValue(), value) << text;
  }
}

}  // namespace

// --- postal codes: every digit typed is kept ---

namespace {

// One sequence of keys from a start text: the text kept and how many refused signals were sent.
struct CodeCase {
  const char* start;
  bool selectAll;  // the box reached by Tab: its text stands selected
  const char* typed;
  const char* text;
  int refused;
};

class CodeBoxTest : public zav::test::QtFixture {
 protected:
  // Seven digits, no decimals, seven characters at most and every leading zero kept, as a postal
  // code needs.
  CodeBoxTest() {
    box.setMaskInt(7);
    box.setMaskZec(0);
    box.setMaxLength(7);
    box.setKeepLeadingZeros(true);
  }
  TNumericF box;
};

// What a clerk types into a postal code box, key after key: the text it keeps and the keys refused.
TEST_F(CodeBoxTest, EveryDigitTypedIsKeptALeadingZeroIncluded) {
  // A selected start text is replaced by the first key typed; the eighth digit, a letter, a comma
  // (MaskZec 0) and a minus (MaskInt set) are each refused once.
  const CodeCase cases[] = {
      {"", false, "010011", "010011", 0},   // Bucharest
      {"0", true, "010011", "010011", 0},   // the box's start text, selected on entering
      {"410001", true, "077190", "077190", 0},
      {"", false, "00", "00", 0},
      {"", false, "01001122", "0100112", 1},  // an eighth digit
      {"", false, "01a", "01", 1},
      {"", false, "01,", "01", 1},
      {"", false, "-01", "01", 1},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.typed);
    box.setText(QString::fromLatin1(c.start));
    if (c.selectAll) box.selectAll();
    // A new spy per case counts only that case's refusals.
    QSignalSpy refused(&box, &TNumericF::refused);
    for (const char* k = c.typed; *k; ++k) QTest::keyClicks(&box, QString(QLatin1Char(*k)));
    EXPECT_EQ(box.text(), QString::fromLatin1(c.text));
    EXPECT_EQ(refused.count(), c.refused);
  }
}

TEST_F(CodeBoxTest, BackspaceEmptiesTheCodeInsteadOfLeavingAZero) {
  box.setText(QStringLiteral("010011"));
  // Caret to the end without selecting, so each backspace removes the last digit.
  box.end(false);
  for (int i = 0; i < 6; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
  // Unlike a number box, which would leave "0", the code empties, and a "0" typed next is kept.
  EXPECT_EQ(box.text(), QString());
  QTest::keyClicks(&box, QStringLiteral("0"));
  QTest::keyClicks(&box, QStringLiteral("1"));
  EXPECT_EQ(box.text(), QStringLiteral("01"));
}

// The same keys in a box for a number (the fiscal code, an amount) keep the procedure's rule: a
// number has no leading zero.
TEST(NumericTyping, ANumberDropsTheLeadingZeroACodeKeepsIt) {
  zav::test::qtTestApp();
  // The same "010011" into an empty box: a number loses its first "0" and becomes "10011", a code
  // keeps all six digits.
  for (bool code : {false, true}) {
    TNumericF box;
    box.setMaskInt(7);
    box.setKeepLeadingZeros(code);
    box.setText(QString());
    for (QChar c : QStringLiteral("010011")) QTest::keyClicks(&box, QString(c));
    EXPECT_EQ(box.text(), code ? QStringLiteral("010011") : QStringLiteral("10011")) << code;
  }
}

// --- refusals say how a number is typed ---

TEST(NumericTyping, ASecondSeparatorOrAThirdDecimalIsRefusedSayingHowANumberIsTyped) {
  zav::test::qtTestApp();
  TNumericF box;
  asSurface(box);
  QSignalSpy refused(&box, &TNumericF::refused);
  QSignalSpy beeps(&box, &TNumericF::beeped);
  for (QChar c : QStringLiteral("1.250,50")) QTest::keyClicks(&box, QString(c));
  EXPECT_EQ(box.text(), QStringLiteral("1.25"));
  // "0" (a third decimal), "," (a second separator), "5" and "0".
  ASSERT_EQ(refused.count(), 4);
  EXPECT_EQ(beeps.count(), 4);
  // Every refusal carries the box's howToType text as its first argument.
  for (const auto& arguments : refused) EXPECT_EQ(arguments.at(0).toString(), box.howToType());
}

TEST(NumericTyping, HowANumberIsTypedFollowsTheBoxsLimits) {
  zav::test::qtTestApp();
  struct Case {
    int maskInt, maskZec;
    const char* text;
  };
  // The example's decimals follow MaskZec, ",50" for 2 and ",5" for 1; with MaskZec 0 only digits
  // are asked for, with a count only when MaskInt is set.
  const Case cases[] = {
      {9, 2,
       "Se scriu cel mult 9 cifre inainte de virgula si cel mult 2 dupa ea, fara puncte intre mii: "
       "de exemplu 1250,50."},
      {3, 1,
       "Se scriu cel mult 3 cifre inainte de virgula si cel mult 1 dupa ea, fara puncte intre mii: "
       "de exemplu 125,5."},
      {7, 0, "Se scriu numai cifre, cel mult 7."},
      {0, 0, "Se scriu numai cifre."},
  };
  for (const Case& c : cases) {
    TNumericF box;
    box.setMaskInt(c.maskInt);
    box.setMaskZec(c.maskZec);
    EXPECT_EQ(box.howToType(), QString::fromLatin1(c.text));
  }
}

// --- pastes are taken whole or refused whole ---

struct PasteCase {
  const char* name;
  int maskInt, maskZec, maxLength;
  bool code;
  const char* start;
  const char* pasted;
  const char* text;  // the box's text after the paste
  bool refused;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class NumericPasteTest : public zav::test::QtFixtureWithParam<PasteCase> {
 protected:
  // The box is shown, made active and focused for the shortcut and the context menu, its text
  // selected so a paste replaces it, and the pasted text put on the clipboard. Its ASSERT only
  // leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void prepare() {
    const PasteCase& c = GetParam();
    box.setMaskInt(c.maskInt);
    box.setMaskZec(c.maskZec);
    box.setMaxLength(c.maxLength);
    box.setKeepLeadingZeros(c.code);
    box.setText(QString::fromLatin1(c.start));
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    box.selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
  }
  void check(const QSignalSpy& refused) { check(refused, QString::fromLatin1(GetParam().text)); }
  void check(const QSignalSpy& refused, const QString& text) {
    const PasteCase& c = GetParam();
    EXPECT_EQ(box.text(), text);
    // Asserted first, so refused.at(0) is read only when a signal came.
    ASSERT_EQ(refused.count(), c.refused ? 1 : 0);
    if (c.refused) EXPECT_EQ(refused.at(0).at(0).toString(), box.howToType());
  }
  TNumericF box;
};

TEST_P(NumericPasteTest, ByCtrlV) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  QSignalSpy refused(&box, &TNumericF::refused);
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  check(refused);
}

TEST_P(NumericPasteTest, ByTheContextMenu) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  QSignalSpy refused(&box, &TNumericF::refused);
  QContextMenuEvent event(QContextMenuEvent::Mouse, box.rect().center(), box.mapToGlobal(box.rect().center()));
  QApplication::sendEvent(&box, &event);
  // The menu is found as the active popup once the event returns, and its paste action by the
  // English text "&Paste".
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
  }
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  // Closed here, so no popup is left open for the next test.
  menu->close();
  check(refused);
}

// Dropped into the empty box: a text it takes is all it holds, one it refuses leaves it empty.
TEST_P(NumericPasteTest, ByDroppingText) {
  ASSERT_NO_FATAL_FAILURE(prepare());
  // Emptied after prepare, so the drop lands in an empty box and a refused drop leaves it empty.
  box.clear();
  QSignalSpy refused(&box, &TNumericF::refused);
  QMimeData data;
  data.setText(QGuiApplication::clipboard()->text());
  const QPoint at = box.rect().center();
  // Enter, move and drop in the order a drag delivers them, all at the centre, carrying the
  // clipboard text.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&box, &drop);
  check(refused, GetParam().refused ? QString() : QString::fromLatin1(GetParam().text));
}

// Notable cases: a pasted number loses its leading zeros, "007,5" giving "7.5" and "000000" giving
// "0"; blanks around a pasted text are dropped, as a cell copy shows, but a blank inside is
// refused; ten integer digits against a MaskInt of 9 are refused; and a postal code too long is
// refused whole rather than cut to seven digits.
INSTANTIATE_TEST_SUITE_P(
    Pastes, NumericPasteTest,
    ::testing::Values(
        // The land surface of an act: 9 integer digits, 2 decimals, at most 12 characters.
        PasteCase{"surfaceWithItsUnit", 9, 2, 12, false, "450", "250,50 mp", "450", true},
        PasteCase{"surfaceWithAThousandsPoint", 9, 2, 12, false, "450", "1.250,50", "450", true},
        PasteCase{"surfaceWithAComma", 9, 2, 12, false, "450", "250,50", "250.50", false},
        PasteCase{"surfaceCopiedFromACell", 9, 2, 12, false, "450", " 250,50\n", "250.50", false},
        PasteCase{"surfaceTooLong", 9, 2, 12, false, "450", "1234567890", "450", true},
        PasteCase{"surfaceWithLeadingZeros", 9, 2, 12, false, "450", "007,5", "7.5", false},
        // The code of a new backup account, six digits as the e-mail writes it.
        PasteCase{"confirmationCodeWithTwoLeadingZeros", 8, 0, 10, false, "0", "004512", "4512", false},
        PasteCase{"confirmationCodeAllZeros", 8, 0, 10, false, "0", "000000", "0", false},
        // A postal code: 7 digits kept as typed.
        PasteCase{"postalCodeOfBucharest", 7, 0, 7, true, "", "010011", "010011", false},
        PasteCase{"postalCodeTooLongIsNotCut", 7, 0, 7, true, "405200", "01001122", "405200", true},
        PasteCase{"postalCodeWithABlank", 7, 0, 7, true, "405200", "010 011", "405200", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
