// The program's date box driven as a clerk drives it: a click on the day, the month or the year
// (or Tab, or a double click), then the date typed whole and Tab; days that their month does not
// have; the steps, the calendar, the clipboard and a blank optional date.
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

#include "DateBoxSteps.h"
#include "QtTestApp.h"
#include "ZvDateEdit.h"

using zav::test::DatePart;
using zav::widgets::ZvDateEdit;

namespace {

/// A window with the date box between two fields, as in a form.
class ZvDateEditTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&before);
    layout->addWidget(&box);
    layout->addWidget(&after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setDate(QDate(2026, 12, 13));
  }

  QPoint at(DatePart part) { return zav::test::pointIn(box, part); }

  /// How the clerk enters the box.
  void enter(const std::string& how) {
    if (how == "tab") {
      before.setFocus();
      QTest::keyClick(&before, Qt::Key_Tab);
    } else if (how == "double click") {
      // On the year, out of the reach of the clicks that follow: a click there soon after would
      // be a triple click.
      QTest::mouseDClick(&box, Qt::LeftButton, {},
                         at(DatePart::Year) + QPoint(QApplication::startDragDistance(), 0));
    } else {
      const DatePart part = how == "click on the day"     ? DatePart::Day
                            : how == "click on the month" ? DatePart::Month
                                                          : DatePart::Year;
      before.setFocus();
      zav::test::clickIn(box, part);
      // A single click, not the third of a double click, which selects the whole date.
      ASSERT_FALSE(box.hasSelectedText()) << how;
    }
    ASSERT_EQ(QApplication::focusWidget(), &box) << how;
  }

  static void type(const char* keys) { zav::test::typeKeys(keys); }

  QWidget window;
  QLineEdit before;
  ZvDateEdit box;
  QLineEdit after;
};

const char* const kWaysIn[] = {"click on the day", "click on the month", "click on the year", "tab",
                               "double click"};

TEST_F(ZvDateEditTest, AfterEnteringTheBoxAnyWayTabLeavesItWithTheDateTypedWholeOrTheOneItHeld) {
  struct Case {
    const char* keys;
    QDate kept;
  };
  // Nothing typed leaves the caret where the click put it, in the day or the month: Tab still
  // leaves the box, not for the next part of the date.
  const Case cases[] = {{"01122026", {2026, 12, 1}}, {"", {2026, 12, 13}}};
  for (const Case& c : cases) {
    for (bool optional : {false, true}) {
      box.setOptional(optional);
      for (const char* how : kWaysIn) {
        SCOPED_TRACE(std::string("\"") + c.keys + "\", " + how +
                     (optional ? ", optional" : ", fixed"));
        box.setDate(QDate(2026, 12, 13));
        enter(how);
        type(c.keys);
        EXPECT_EQ(box.text(), c.kept.toString("dd.MM.yyyy"));
        QTest::keyClick(&box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &after);
        EXPECT_EQ(box.date(), c.kept);
        EXPECT_EQ(box.text(), c.kept.toString("dd.MM.yyyy"));
        EXPECT_TRUE(box.problem().isEmpty());
        EXPECT_FALSE(box.isBlank());
      }
    }
  }
}

TEST_F(ZvDateEditTest, PartOfADateTypedKeepsTheRestAndEveryEntryBeginsAtTheDay) {
  struct Case {
    const char* keys;
    QDate kept;
  };
  const Case cases[] = {{"3", {2026, 12, 3}},         {"0402", {2026, 2, 4}},
                        {"1.2.2027", {2027, 2, 1}},   {"01.02.2027", {2027, 2, 1}},
                        {"..2025", {2025, 12, 13}},   {"0112202655", {2026, 12, 1}}};
  for (const Case& c : cases) {
    for (const char* how : kWaysIn) {
      SCOPED_TRACE(std::string(c.keys) + ", " + how);
      box.setDate(QDate(2026, 12, 13));
      enter(how);
      type(c.keys);
      QTest::keyClick(&box, Qt::Key_Tab);
      EXPECT_EQ(box.date(), c.kept);
      EXPECT_EQ(box.text(), c.kept.toString("dd.MM.yyyy"));
    }
  }
  // A second entry into the box begins again at the day, whatever the first left.
  box.setDate(QDate(2026, 12, 13));
  enter("click on the year");
  type("0112");
  QTest::mouseClick(&box, Qt::LeftButton, {}, at(DatePart::Year));
  type("05062025");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_EQ(box.date(), QDate(2025, 6, 5));
}

TEST_F(ZvDateEditTest, ADayItsMonthDoesNotHaveStaysAsTypedAndTheBoxIsNotLeft) {
  const char* const impossible[] = {"31022026", "30022027", "29022027", "31042026", "00122026",
                                    "01132026", "0112202"};
  for (const char* keys : impossible) {
    for (const char* how : kWaysIn) {
      SCOPED_TRACE(std::string(keys) + ", " + how);
      box.setDate(QDate(2026, 12, 13));
      QSignalSpy refused(&box, &ZvDateEdit::leaveRefused);
      enter(how);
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
      zav::test::clickIn(box, DatePart::Year);
      EXPECT_EQ(box.text(), typed);
      type("02032026");
      EXPECT_NE(box.palette().color(QPalette::Text), QColor(Qt::red));
      QTest::keyClick(&box, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), &after);
      EXPECT_EQ(box.date(), QDate(2026, 3, 2));

      // A click on another field: the box takes the focus back once the click is done.
      enter(how);
      type(keys);
      QTest::mouseClick(&after, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &box; }, 2000));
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
  for (const char* how : kWaysIn) {
    SCOPED_TRACE(how);
    box.setDate(QDate(2026, 12, 13));
    enter(how);
    type("29022028");
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after);
    EXPECT_EQ(box.date(), QDate(2028, 2, 29));
  }
}

TEST_F(ZvDateEditTest, UpDownPageKeysAndTheWheelStepThePartUnderTheCaret) {
  struct Case {
    DatePart part;
    Qt::Key key;
    QDate after;
  };
  const Case cases[] = {
      {DatePart::Day, Qt::Key_Up, {2026, 12, 14}},     {DatePart::Day, Qt::Key_Down, {2026, 12, 12}},
      {DatePart::Month, Qt::Key_Up, {2027, 1, 13}},    {DatePart::Month, Qt::Key_Down, {2026, 11, 13}},
      {DatePart::Year, Qt::Key_Up, {2027, 12, 13}},    {DatePart::Year, Qt::Key_Down, {2025, 12, 13}},
      {DatePart::Year, Qt::Key_PageUp, {2036, 12, 13}}, {DatePart::Day, Qt::Key_PageDown, {2026, 12, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(zav::test::partName(c.part)) + " " + std::to_string(c.key));
    box.setDate(QDate(2026, 12, 13));
    zav::test::clickIn(box, c.part);
    QTest::keyClick(&box, c.key);
    EXPECT_EQ(box.date(), c.after);
    // The digits typed next still begin at the day.
    type("0102");
    EXPECT_EQ(box.text().left(5), "01.02");
  }
  box.setDate(QDate(2026, 12, 13));
  QWheelEvent up(QPointF(at(DatePart::Year)), box.mapToGlobal(QPointF(at(DatePart::Year))), {}, {0, 120}, Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &up);
  EXPECT_EQ(box.date(), QDate(2027, 12, 13));
}

TEST_F(ZvDateEditTest, ABlankOptionalDateIsSetByADigitAStepOrTheCalendarAndBlankedByDelete) {
  box.setOptional(true);
  box.setDate(QDate(2024, 5, 6));
  box.setBlank(true);
  EXPECT_EQ(box.text(), " ");
  EXPECT_TRUE(box.problem().isEmpty());
  enter("click on the day");
  type("3");
  QTest::keyClick(&box, Qt::Key_Tab);
  EXPECT_FALSE(box.isBlank());
  EXPECT_EQ(box.date(), QDate(2024, 5, 3)) << "the month and year it held";

  for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    enter("tab");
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
  enter("tab");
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
  enter("click on the day");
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
  enter("tab");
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
  enter("click on the year");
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
  QTest::keyClicks(&box, "ab-/ ");
  EXPECT_EQ(box.text(), "13.12.2026");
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
