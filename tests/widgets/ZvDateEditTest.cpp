// The program's date box driven as a clerk drives it: every way into it (Tab, a click on each
// part, whatever selects the text, the caret moved with the keys), then a whole date, a part
// alone, each separator, a paste, and Tab; days that their month does not have and years before
// 1900; the steps of the keys and of the wheel, the wheel over a page, Backspace, the calendar,
// the clipboard, a blank optional date and the signal of every change.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "DateBoxSteps.h"
#include "QtTestApp.h"
#include "WheelSteps.h"
#include "ZvDateEdit.h"

using zav::test::clickIn;
using zav::test::DatePart;
using zav::test::pointAtCaret;
using zav::test::press;
using zav::test::WayIn;
using zav::widgets::ZvDateEdit;

namespace {

const QDate kHeld(2024, 3, 15);

/// A window whose page scrolls, with the date box between two fields near its top, as in a form.
class ZvDateEditTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&page);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->addWidget(&before);
    column->addWidget(&box);
    column->addWidget(&after);
    column->addSpacing(1500);
    page.setWidget(fields);
    page.setWidgetResizable(true);
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setDate(QDate(2026, 12, 13));
  }

  QPoint at(DatePart part) { return zav::test::pointIn(box, part); }

  /// Leaves the box as it was before a case: the date held, the focus elsewhere, the page at its
  /// top.
  void reset(const QDate& held, bool optional = false) {
    box.setOptional(optional);
    box.setDate(held);
    before.setFocus();
    page.verticalScrollBar()->setValue(0);
  }

  static void type(const char* keys) { zav::test::typeKeys(keys); }

  /// After Tab: the date given, or (nullopt) a refusal that kept the box and a text naming no date.
  void expectTabGave(const std::optional<QDate>& kept) {
    if (kept) {
      EXPECT_EQ(QApplication::focusWidget(), &after) << "Tab leaves the box";
      EXPECT_EQ(box.date(), *kept);
      EXPECT_EQ(box.text(), kept->toString("dd.MM.yyyy"));
      EXPECT_TRUE(box.problem().isEmpty()) << box.problem().toStdString();
    } else {
      EXPECT_EQ(QApplication::focusWidget(), &box) << "Tab keeps a text that names no date";
      EXPECT_FALSE(box.problem().isEmpty()) << box.text().toStdString();
      EXPECT_EQ(box.palette().color(QPalette::Text), QColor(Qt::red));
    }
  }

  QWidget window;
  QScrollArea page;
  QLineEdit before;
  ZvDateEdit box;
  QLineEdit after;
};

TEST_F(ZvDateEditTest, AfterEnteringTheBoxAnyWayTabLeavesItWithTheDateTypedWholeOrTheOneItHeld) {
  struct Case {
    const char* keys;
    QDate kept;
  };
  // Nothing typed leaves the caret where the way in put it: Tab still leaves the box, not for the
  // next part of the date.
  const Case cases[] = {{"01122026", {2026, 12, 1}}, {"", {2026, 12, 13}}};
  for (const Case& c : cases) {
    for (bool optional : {false, true}) {
      for (const WayIn& way : zav::test::waysIn()) {
        SCOPED_TRACE(std::string("\"") + c.keys + "\", " + way.name +
                     (optional ? ", optional" : ", fixed"));
        reset(QDate(2026, 12, 13), optional);
        way.enter(box);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        type(c.keys);
        EXPECT_EQ(box.text(), c.kept.toString("dd.MM.yyyy"));
        QTest::keyClick(&box, Qt::Key_Tab);
        expectTabGave(c.kept);
        EXPECT_FALSE(box.isBlank());
      }
    }
  }
}

TEST_F(ZvDateEditTest, DigitsGoIntoThePartTheClerkIsAtAndADateTypedWholeIsTheWholeDate) {
  struct Case {
    const char* keys;
    // What Tab gives when the digits begin at the day, the month, the year; nullopt: refused.
    std::optional<QDate> at[3];
  };
  const QDate whole(2026, 12, 1);
  const Case cases[] = {
      {"7", {QDate(2024, 3, 7), QDate(2024, 7, 15), std::nullopt}},
      {"12", {QDate(2024, 3, 12), QDate(2024, 12, 15), std::nullopt}},
      {"2027", {std::nullopt, std::nullopt, QDate(2027, 3, 15)}},
      {"0402", {QDate(2024, 2, 4), std::nullopt, std::nullopt}},
      {"12.2027", {std::nullopt, QDate(2027, 12, 15), std::nullopt}},
      {"1.2.2027", {QDate(2027, 2, 1), QDate(2027, 2, 1), QDate(2027, 2, 1)}},
      {"01.02.2027", {QDate(2027, 2, 1), QDate(2027, 2, 1), QDate(2027, 2, 1)}},
      {"..2025", {QDate(2025, 3, 15), QDate(2025, 3, 15), QDate(2025, 3, 15)}},
      {"01122026", {whole, whole, whole}},
      {"0112202655", {whole, whole, whole}},
      {"1,12,2026", {whole, whole, whole}},
      {"1/12/2026", {whole, whole, whole}},
      {"1-12-2026", {whole, whole, whole}},
      {"1 12 2026", {whole, whole, whole}},
      {"01,12,2026", {whole, whole, whole}},
  };
  for (const Case& c : cases) {
    for (const WayIn& way : zav::test::waysIn()) {
      SCOPED_TRACE(std::string(c.keys) + ", " + way.name);
      reset(kHeld);
      way.enter(box);
      type(c.keys);
      QTest::keyClick(&box, Qt::Key_Tab);
      expectTabGave(c.at[static_cast<int>(way.typesAt)]);
    }
  }
  // A second entry into the box begins where the caret is, whatever the first left.
  reset(kHeld);
  clickIn(box, DatePart::Year);
  type("0112");
  clickIn(box, DatePart::Year);
  type("2025");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.date(), QDate(2025, 3, 15)) << "the year typed again over 15.03.0112";
}

TEST_F(ZvDateEditTest, AKeyThatIsNeitherADigitNorASeparatorChangesNothing) {
  for (const WayIn& way : zav::test::waysIn()) {
    SCOPED_TRACE(way.name);
    reset(kHeld);
    way.enter(box);
    type("0a1b;1c2d2e0f2g6");
    EXPECT_EQ(box.text(), "01.12.2026");
    QTest::keyClick(&box, Qt::Key_Tab);
    expectTabGave(QDate(2026, 12, 1));
  }
}

TEST_F(ZvDateEditTest, ADayItsMonthDoesNotHaveStaysAsTypedAndTheBoxIsNotLeft) {
  const char* const impossible[] = {"31022026", "30022027", "29022027", "31042026",
                                    "00122026", "01132026", "0112202"};
  for (const char* keys : impossible) {
    for (const WayIn& way : zav::test::waysIn()) {
      SCOPED_TRACE(std::string(keys) + ", " + way.name);
      reset(QDate(2026, 12, 13));
      QSignalSpy refused(&box, &ZvDateEdit::refused);
      way.enter(box);
      type(keys);
      const QString typed = box.text();
      EXPECT_TRUE(typed.startsWith(QString::fromLatin1(keys, 2))) << typed.toStdString();
      // Tab, Backtab and Enter keep the box, which says why each time.
      QTest::keyClick(&box, Qt::Key_Tab);
      QTest::keyClick(&box, Qt::Key_Backtab);
      QTest::keyClick(&box, Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), &box);
      ASSERT_EQ(refused.size(), 3);
      EXPECT_TRUE(refused[0][0].toString().startsWith(typed + " nu este o data: "))
          << refused[0][0].toString().toStdString();
      EXPECT_EQ(box.problem(), refused[0][0].toString());
      EXPECT_EQ(box.text(), typed);
      EXPECT_EQ(box.palette().color(QPalette::Text), QColor(Qt::red));
      // Neither a step nor a click takes it for another date; a date typed over it after a
      // click anywhere in it does.
      QTest::keyClick(&box, Qt::Key_Up);
      EXPECT_EQ(box.text(), typed);
      clickIn(box, DatePart::Year);
      EXPECT_EQ(box.text(), typed);
      type("02032026");
      EXPECT_NE(box.palette().color(QPalette::Text), QColor(Qt::red));
      QTest::keyClick(&box, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), &after);
      EXPECT_EQ(box.date(), QDate(2026, 3, 2));

      // A click on another field: the box takes the focus back once the click is done.
      way.enter(box);
      type(keys);
      QTest::mouseClick(&after, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &box; }, 2000))
          << "the box takes the focus back";
      ASSERT_EQ(refused.size(), 4);
      EXPECT_EQ(box.text(), typed);
      EXPECT_EQ(box.problem(), refused[3][0].toString());
      type("04052026");
      QTest::keyClick(&box, Qt::Key_Tab);
      EXPECT_EQ(box.date(), QDate(2026, 5, 4)) << "a date typed once the box took the focus back";
    }
  }
}

TEST_F(ZvDateEditTest, TheLeapDayOfALeapYearIsADate) {
  for (const WayIn& way : zav::test::waysIn()) {
    SCOPED_TRACE(way.name);
    reset(QDate(2026, 12, 13));
    way.enter(box);
    type("29022028");
    QTest::keyClick(&box, Qt::Key_Tab);
    expectTabGave(QDate(2028, 2, 29));
  }
}

TEST_F(ZvDateEditTest, AYearBefore1900IsRefusedAndTheStepsStopAtIt) {
  struct Case {
    const char* keys;
    const char* problem;  // nullptr: a date
  };
  const Case cases[] = {
      {"01010026", "01.01.0026 nu este o data: anul 0026 este inainte de 1900."},
      {"01011899", "01.01.1899 nu este o data: anul 1899 este inainte de 1900."},
      {"31121899", "31.12.1899 nu este o data: anul 1899 este inainte de 1900."},
      {"01011900", nullptr},
  };
  for (const Case& c : cases) {
    for (const WayIn& way : zav::test::waysIn()) {
      SCOPED_TRACE(std::string(c.keys) + ", " + way.name);
      reset(kHeld);
      QSignalSpy refused(&box, &ZvDateEdit::refused);
      way.enter(box);
      type(c.keys);
      QTest::keyClick(&box, Qt::Key_Tab);
      if (c.problem) {
        expectTabGave(std::nullopt);
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused[0][0].toString().toStdString(), c.problem);
      } else {
        expectTabGave(QDate(1900, 1, 1));
      }
    }
  }
  // No step, and no day of the calendar, goes before 1900.
  for (auto [part, key] :
       {std::pair{DatePart::Day, Qt::Key_Down}, std::pair{DatePart::Month, Qt::Key_Down},
        std::pair{DatePart::Year, Qt::Key_PageDown}}) {
    reset(QDate(1900, 1, 1));
    clickIn(box, part);
    QTest::keyClick(&box, key);
    EXPECT_EQ(box.date(), QDate(1900, 1, 1)) << zav::test::partName(part);
  }
  QTest::keyClick(&box, Qt::Key_F4);
  ASSERT_NE(box.calendar(), nullptr);
  EXPECT_EQ(box.calendar()->minimumDate(), QDate(1900, 1, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// Up, Down, PgUp and PgDn step the part the clerk is at: the day after Tab or whatever selects the
// whole date, the part clicked or the caret is in (a caret right after a part's last digit is in
// that part), the part of the digits typed last (of the date they name).
TEST_F(ZvDateEditTest, TheStepKeysStepThePartTheClerkIsAt) {
  struct Case {
    std::string how;
    std::function<void()> get;
    DatePart steps;
    QDate from;  // the date stepped
  };
  const QDate typed(2024, 12, 1);
  auto clickThen = [this](DatePart part, const char* keys) {
    return [this, part, keys] {
      clickIn(box, part);
      type(keys);
    };
  };
  auto homeRight = [this](int times) {
    return [this, times] {
      clickIn(box, DatePart::Year);
      press(Qt::Key_Home);
      press(Qt::Key_Right, times);
    };
  };
  std::vector<Case> cases;
  for (const WayIn& way : zav::test::waysIn()) {
    cases.push_back({way.name, [this, way] { way.enter(box); }, way.typesAt, kHeld});
  }
  cases.insert(
      cases.end(),
      {
          {"Home, Right five times (right after the month)", homeRight(5), DatePart::Month, kHeld},
          {"a click on the day, End",
           [this] {
             clickIn(box, DatePart::Day);
             press(Qt::Key_End);
           },
           DatePart::Year, kHeld},
          {"a click on the day, 01", clickThen(DatePart::Day, "01"), DatePart::Day,
           QDate(2024, 3, 1)},
          {"a click on the day, 0112", clickThen(DatePart::Day, "0112"), DatePart::Month, typed},
          {"a click on the day, 01122024", clickThen(DatePart::Day, "01122024"), DatePart::Year,
           typed},
          {"a click on the day, 4", clickThen(DatePart::Day, "4"), DatePart::Day,
           QDate(2024, 3, 4)},
          {"a click on the day, 4.", clickThen(DatePart::Day, "4."), DatePart::Month,
           QDate(2024, 3, 4)},
          {"a click on the month, 12", clickThen(DatePart::Month, "12"), DatePart::Month,
           QDate(2024, 12, 15)},
          {"a click on the year, 2027", clickThen(DatePart::Year, "2027"), DatePart::Year,
           QDate(2027, 3, 15)},
      });
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_Up, 1}, {Qt::Key_Down, -1}, {Qt::Key_PageUp, 10}, {Qt::Key_PageDown, -10}};
  auto stepped = [](const QDate& from, DatePart part, int steps) {
    return part == DatePart::Day     ? from.addDays(steps)
           : part == DatePart::Month ? from.addMonths(steps)
                                     : from.addYears(steps);
  };
  for (const Case& c : cases) {
    for (auto [key, steps] : keys) {
      SCOPED_TRACE(c.how + ", key " + std::to_string(steps));
      reset(kHeld);
      c.get();
      QTest::keyClick(&box, key);
      const QDate once = stepped(c.from, c.steps, steps);
      EXPECT_EQ(box.date(), once);
      // The same part again, and it is the part the digits typed next go into.
      QTest::keyClick(&box, key);
      EXPECT_EQ(box.date(), stepped(once, c.steps, steps));
    }
  }
  // After a step the digits go into the part stepped, and a whole date is still the whole date.
  for (const char* whole : {"01022027", "1.2.2027"}) {
    reset(kHeld);
    clickIn(box, DatePart::Month);
    QTest::keyClick(&box, Qt::Key_Up);
    type("11");
    EXPECT_EQ(box.date(), QDate(2024, 11, 15));
    clickIn(box, DatePart::Year);
    QTest::keyClick(&box, Qt::Key_Down);
    type(whole);
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(box.date(), QDate(2027, 2, 1)) << whole;
  }
}

// The wheel reaches the box as the window system delivers it, at the pointer.
TEST_F(ZvDateEditTest, TheWheelStepsTheDateOfABoxWithTheFocusAndScrollsThePageOfOneWithout) {
  struct Case {
    const char* what;
    bool focused;
    bool blank;
    DatePart under;
    int notches;
    std::optional<QDate> after;  // nullopt: blank
  };
  const Case cases[] = {
      {"without the focus, over the year", false, false, DatePart::Year, -3, kHeld},
      {"without the focus, over the day", false, false, DatePart::Day, 1, kHeld},
      {"blank, without the focus", false, true, DatePart::Day, -3, std::nullopt},
      {"with the focus, over the year", true, false, DatePart::Year, -3, QDate(2021, 3, 15)},
      {"with the focus, over the month", true, false, DatePart::Month, 1, QDate(2024, 4, 15)},
      {"with the focus, over the day", true, false, DatePart::Day, 2, QDate(2024, 3, 17)},
      {"blank, with the focus", true, true, DatePart::Day, 1, kHeld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset(kHeld, true);
    if (c.blank) box.setBlank(true);
    // The page can scroll down, and does when the box leaves it the wheel.
    ASSERT_GT(page.verticalScrollBar()->maximum(), 0);
    if (c.focused) {
      clickIn(box, DatePart::Day);
      ASSERT_EQ(QApplication::focusWidget(), &box);
    }
    QSignalSpy changed(&box, &ZvDateEdit::dateChanged);
    for (int i = 0; i < std::abs(c.notches); ++i) {
      zav::test::turnWheel(&box, at(c.under), c.notches < 0 ? -1 : 1);
      // The page scrolled from under the pointer: the wheel goes on over the box, as a clerk
      // would turn it again there.
      page.ensureWidgetVisible(&box);
    }
    EXPECT_EQ(box.isBlank(), !c.after.has_value());
    if (c.after) {
      EXPECT_EQ(box.date(), *c.after);
    }
    EXPECT_EQ(QApplication::focusWidget(), c.focused ? static_cast<QWidget*>(&box) : &before)
        << "the wheel gives the box no focus";
    if (!c.focused) {
      EXPECT_EQ(changed.size(), 0);
    }
  }
  // Without the focus the page scrolls.
  reset(kHeld);
  zav::test::turnWheel(&box, at(DatePart::Year), -1);
  EXPECT_GT(page.verticalScrollBar()->value(), 0)
      << "the page scrolls under a box without the focus";
  EXPECT_EQ(box.date(), kHeld);
  // With the focus the box takes the wheel and the page stays.
  reset(kHeld);
  clickIn(box, DatePart::Year);
  zav::test::turnWheel(&box, at(DatePart::Year), -1);
  EXPECT_EQ(page.verticalScrollBar()->value(), 0) << "the page stays under the box with the focus";
  EXPECT_EQ(box.date(), QDate(2023, 3, 15));
  // A text that names no date is not stepped by the wheel either.
  reset(kHeld);
  clickIn(box, DatePart::Day);
  type("31042024");
  zav::test::turnWheel(&box, at(DatePart::Year), 1);
  EXPECT_EQ(box.text(), "31.04.2024");
}

TEST_F(ZvDateEditTest, BackspaceErasesTheDigitBeforeTheCaretOrTheSelectionAlsoAfterARefusal) {
  struct Case {
    std::string what;
    std::function<void()> act;
    const char* shown;  // the text right after the erasing
    const char* then;   // typed next, then Tab
    std::optional<QDate> kept;
  };
  auto refusedThen = [this](std::function<void()> act) {
    return [this, act] {
      clickIn(box, DatePart::Day);
      type("31042024");
      QTest::keyClick(&box, Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), &box);
      act();
    };
  };
  auto clickAt = [this](int caret) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, pointAtCaret(box, caret));
  };
  auto backspaceAt = [&](int caret) {
    return [&, caret] {
      clickAt(caret);
      press(Qt::Key_Backspace);
    };
  };
  const Case cases[] = {
      {"a click at the end", backspaceAt(10), "15.03.202", "5", QDate(2025, 3, 15)},
      {"a click at the end, Tab", backspaceAt(10), "15.03.202", "", std::nullopt},
      {"a click right after the day", backspaceAt(2), "1.03.2024", "", QDate(2024, 3, 1)},
      {"a click right after a dot", backspaceAt(3), "1.03.2024", "8", QDate(2024, 3, 18)},
      {"a click at the start", backspaceAt(0), "15.03.2024", "", kHeld},
      {"Ctrl+A",
       [&] {
         clickAt(4);
         press(Qt::Key_A, 1, Qt::ControlModifier);
         press(Qt::Key_Backspace);
       },
       "..", "01122026", QDate(2026, 12, 1)},
      {"Ctrl+A, Tab",
       [&] {
         clickAt(4);
         press(Qt::Key_A, 1, Qt::ControlModifier);
         press(Qt::Key_Backspace);
       },
       "..", "", std::nullopt},
      {"a drag over the month",
       [&] {
         zav::test::drag(box, 3, 5);
         press(Qt::Key_Backspace);
       },
       "15..2024", "07", QDate(2024, 7, 15)},
      {"a drag over the month, Delete",
       [&] {
         zav::test::drag(box, 3, 5);
         press(Qt::Key_Delete);
       },
       "15..2024", "", std::nullopt},
      {"Delete without a selection",
       [&] {
         clickAt(4);
         press(Qt::Key_Delete);
       },
       "15.03.2024", "", kHeld},
      {"31042024 refused, Backspace", refusedThen([] { press(Qt::Key_Backspace); }), "31.04.202",
       "3", std::nullopt},
      {"31042024 refused, Backspace eight times", refusedThen([] { press(Qt::Key_Backspace, 8); }),
       "..", "30042024", QDate(2024, 4, 30)},
      {"31042024 refused, a click after the day, Backspace twice", refusedThen([&] {
         clickAt(2);
         press(Qt::Key_Backspace, 2);
       }),
       ".04.2024", "30", QDate(2024, 4, 30)},
      {"31042024 refused, a click after the month, Backspace", refusedThen(backspaceAt(5)),
       "31.0.2024", "5", QDate(2024, 5, 31)},
      {"31042024 refused, a click on the year, Ctrl+A, Backspace", refusedThen([&] {
         clickAt(8);
         press(Qt::Key_A, 1, Qt::ControlModifier);
         press(Qt::Key_Backspace);
       }),
       "..", "1.5.2024", QDate(2024, 5, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset(kHeld);
    c.act();
    EXPECT_EQ(box.text().toStdString(), c.shown);
    type(c.then);
    QTest::keyClick(&box, Qt::Key_Tab);
    expectTabGave(c.kept);
  }
  // Nothing typed at all names no date, and says so.
  reset(kHeld);
  clickIn(box, DatePart::Day);
  press(Qt::Key_A, 1, Qt::ControlModifier);
  press(Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.problem(), "Completati data.");
}

TEST_F(ZvDateEditTest, ABlankOptionalDateIsSetByADigitAStepOrTheCalendarAndBlankedByDelete) {
  box.setOptional(true);
  box.setDate(QDate(2024, 5, 6));
  box.setBlank(true);
  EXPECT_EQ(box.text(), " ");
  EXPECT_TRUE(box.problem().isEmpty());
  clickIn(box, DatePart::Day);
  type("3");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_FALSE(box.isBlank());
  EXPECT_EQ(box.date(), QDate(2024, 5, 3)) << "the month and year it held";

  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    zav::test::tabInto(box);
    QTest::keyClick(&box, key);
    EXPECT_TRUE(box.isBlank());
    EXPECT_EQ(box.text(), " ");
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_FALSE(box.isBlank());
    EXPECT_EQ(box.date(), QDate(2024, 5, 3)) << "a step on a blank date sets the date it holds";
    QTest::keyClick(&box, key);
  }
  // Delete in the middle of an entry blanks it too, and the digits after it begin a new date.
  type("1212");
  QTest::keyClick(&box, Qt::Key_Backspace);
  type("05062025");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.date(), QDate(2025, 6, 5));

  // The calendar sets a blank date to the day chosen.
  zav::test::tabInto(box);
  QTest::keyClick(&box, Qt::Key_Delete);
  QTest::mouseClick(box.findChild<QToolButton*>(), Qt::LeftButton);
  ASSERT_NE(box.calendar(), nullptr);
  ASSERT_TRUE(box.calendar()->isVisible());
  EXPECT_EQ(box.calendar()->selectedDate(), QDate(2025, 6, 5));
  box.calendar()->setSelectedDate(QDate(2025, 7, 9));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(box.calendar()->isVisible());
  EXPECT_FALSE(box.isBlank());
  EXPECT_EQ(box.date(), QDate(2025, 7, 9));
  EXPECT_EQ(QApplication::focusWidget(), &box);
}

TEST_F(ZvDateEditTest, AFixedDateIsNeverBlankAndBackspaceErasesTheLastDigitTyped) {
  clickIn(box, DatePart::Day);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), "13.12.2026");
  type("0107");
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Backspace);
  type("02");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.date(), QDate(2026, 2, 1));
  box.setBlank(true);
  EXPECT_FALSE(box.isBlank());
}

TEST_F(ZvDateEditTest, TheCalendarChoosesADayAndF4OpensIt) {
  zav::test::tabInto(box);
  QTest::keyClick(&box, Qt::Key_F4);
  ASSERT_NE(box.calendar(), nullptr);
  ASSERT_TRUE(box.calendar()->isVisible());
  box.calendar()->setSelectedDate(QDate(2026, 11, 30));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_EQ(box.date(), QDate(2026, 11, 30));
  EXPECT_EQ(box.text(), "30.11.2026");
  // Esc closes it and keeps the date.
  QTest::keyClick(&box, Qt::Key_F4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(box.calendar()->isVisible());
  EXPECT_EQ(box.date(), QDate(2026, 11, 30));
}

TEST_F(ZvDateEditTest, APastedDateIsTypedAndNothingElseEditsTheText) {
  clickIn(box, DatePart::Year);
  QGuiApplication::clipboard()->setText(" 02.03.2027 ");
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.date(), QDate(2027, 3, 2));
  QGuiApplication::clipboard()->setText("31.02.2027");
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "31.02.2027");
  EXPECT_FALSE(box.problem().isEmpty());
  box.setDate(QDate(2026, 12, 13));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  for (auto key : {Qt::Key_X, Qt::Key_Z}) QTest::keyClick(&box, key, Qt::ControlModifier);
  QTest::keyClicks(&box, "ab;");
  EXPECT_EQ(box.text(), "13.12.2026");
}

// A paste is a whole date, taken whole over whatever was typed or selected, or refused whole: the
// box says why and keeps what it showed.
TEST_F(ZvDateEditTest, APasteIsTakenWholeOrRefusedWhole) {
  const char* const taken[] = {"01.12.2026",   "1.12.2026",    "01/12/2026",    "01-12-2026",
                               "1,12,2026",    "1 12 2026",    " 01.12.2026\n", "01122026",
                               "01. 12. 2026", "1/12/2026\r\n"};
  const char* const refused[] = {"abc",        "01.12.26",         "12/01",
                                 "2026-12-01", "01.12.2026 10:30", "0112202",
                                 "1.12.2026.", "01..12.2026",      "1\n12\n2026\n7"};
  for (const WayIn& way : zav::test::waysIn()) {
    for (const char* text : taken) {
      for (bool shiftInsert : {false, true}) {
        SCOPED_TRACE(std::string(way.name) + ", \"" + text + "\"" +
                     (shiftInsert ? ", Shift+Insert" : ", Ctrl+V"));
        reset(kHeld);
        way.enter(box);
        type("2");  // something begun, which the paste replaces
        QGuiApplication::clipboard()->setText(text);
        if (shiftInsert) {
          press(Qt::Key_Insert, 1, Qt::ShiftModifier);
        } else {
          press(Qt::Key_V, 1, Qt::ControlModifier);
        }
        QTest::keyClick(&box, Qt::Key_Tab);
        expectTabGave(QDate(2026, 12, 1));
      }
    }
    for (const char* text : refused) {
      SCOPED_TRACE(std::string(way.name) + ", \"" + text + "\"");
      reset(kHeld);
      QSignalSpy said(&box, &ZvDateEdit::refused);
      way.enter(box);
      QGuiApplication::clipboard()->setText(text);
      press(Qt::Key_V, 1, Qt::ControlModifier);
      EXPECT_EQ(box.text(), "15.03.2024");
      ASSERT_EQ(said.size(), 1);
      EXPECT_TRUE(said[0][0].toString().contains(
          "nu este o data: lipiti o data intreaga, de forma zz.ll.aaaa."))
          << said[0][0].toString().toStdString();
      QTest::keyClick(&box, Qt::Key_Tab);
      expectTabGave(kHeld);
    }
  }
}

TEST_F(ZvDateEditTest, EveryChangeOfTheDateIsSignalled) {
  struct Case {
    const char* what;
    std::function<void()> act;
    QDate after;
  };
  const Case cases[] = {
      {"typed",
       [this] {
         clickIn(box, DatePart::Day);
         type("01122026");
         QTest::keyClick(&box, Qt::Key_Tab);
       },
       QDate(2026, 12, 1)},
      {"the year alone",
       [this] {
         clickIn(box, DatePart::Year);
         type("2025");
       },
       QDate(2025, 3, 15)},
      {"pasted",
       [this] {
         clickIn(box, DatePart::Day);
         QGuiApplication::clipboard()->setText("1/12/2026");
         press(Qt::Key_V, 1, Qt::ControlModifier);
       },
       QDate(2026, 12, 1)},
      {"stepped",
       [this] {
         zav::test::tabInto(box);
         press(Qt::Key_Up);
       },
       QDate(2024, 3, 16)},
      {"the wheel",
       [this] {
         clickIn(box, DatePart::Month);
         zav::test::turnWheel(&box, at(DatePart::Month), 1);
       },
       QDate(2024, 4, 15)},
      {"the calendar",
       [this] {
         zav::test::tabInto(box);
         press(Qt::Key_F4);
         box.calendar()->setSelectedDate(QDate(2024, 3, 20));
         press(Qt::Key_Return);
       },
       QDate(2024, 3, 20)},
      {"set", [this] { box.setDate(QDate(2024, 3, 1)); }, QDate(2024, 3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset(kHeld);
    QSignalSpy changed(&box, &ZvDateEdit::dateChanged);
    c.act();
    ASSERT_FALSE(changed.isEmpty()) << "the change is signalled";
    EXPECT_EQ(changed.back()[0].toDate(), c.after);
    EXPECT_EQ(box.date(), c.after);
  }
  // Nothing is signalled when the date stays, nor a text that names no date.
  reset(kHeld);
  QSignalSpy changed(&box, &ZvDateEdit::dateChanged);
  box.setDate(kHeld);
  zav::test::tabInto(box);
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_TRUE(changed.isEmpty());
  clickIn(box, DatePart::Year);
  type("0026");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_TRUE(changed.isEmpty()) << "15.03.0026 is no date";
}

// Every row of the tables of the windows' date fields, on the box alone.
TEST_F(ZvDateEditTest, EveryRowOfTheWindowsTablesGivesTheDateMeant) {
  for (const auto& kind : zav::test::dateBoxRows()) {
    for (const zav::test::DateBoxRow& row : kind) {
      for (bool optional : {false, true}) {
        reset(kHeld, optional);
        if (!row.isFor(box)) continue;
        SCOPED_TRACE(row.what + (optional ? ", optional" : ", fixed"));
        if (row.blankFirst) box.setBlank(true);
        QSignalSpy said(&box, &ZvDateEdit::refused);
        row.act(box);
        EXPECT_EQ(said.size(), row.refusals) << "what the box refused, said once each";
        if (!row.kept) {
          expectTabGave(std::nullopt);
        } else if (*row.kept == '\0') {
          EXPECT_TRUE(box.isBlank());
        } else {
          EXPECT_NE(QApplication::focusWidget(), &box);
          EXPECT_FALSE(box.isBlank());
          EXPECT_EQ(box.date().toString("dd.MM.yyyy").toStdString(), row.kept);
          EXPECT_TRUE(box.problem().isEmpty());
        }
      }
    }
  }
}

TEST(ZvDateEditDialog, EscapeStillClosesTheWindow) {
  zav::test::qtTestApp();
  QDialog dialog;
  auto* box = new ZvDateEdit(&dialog);
  (new QVBoxLayout(&dialog))->addWidget(box);
  dialog.show();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
