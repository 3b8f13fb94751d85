#pragma once
// A clerk's hand on the program's date box: a click on the day, the month or the year of the date
// it shows, keys typed one by one into the field that has the focus, the ways into the box, and
// the rows of what a clerk does in a date field, which the box's own tests and the tables of every
// date field of the windows share.

#include <gtest/gtest.h>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "WheelSteps.h"
#include "ZvDateEdit.h"

namespace zav::test {

enum class DatePart { Day, Month, Year };

inline const char* partName(DatePart part) {
  return part == DatePart::Day ? "the day" : part == DatePart::Month ? "the month" : "the year";
}

/// A point of the box where a click puts the caret at text position `caret` (the first such point
/// from the left, so that a caret at the end is right after the text, clear of the calendar's
/// button).
inline QPoint pointAtCaret(widgets::ZvDateEdit& box, int caret) {
  const int y = box.height() / 2;
  for (int x = 0; x < box.width(); ++x) {
    if (box.cursorPositionAt(QPoint(x, y)) == caret) return {x, y};
  }
  ADD_FAILURE() << "no point of the box puts the caret at " << caret;
  return {};
}

/// A point of the box where a click puts the caret inside `part` of "dd.MM.yyyy"; in a blank box,
/// a point of its text.
inline QPoint pointIn(widgets::ZvDateEdit& box, DatePart part) {
  const int inPart = part == DatePart::Day ? 1 : part == DatePart::Month ? 4 : 8;
  return pointAtCaret(box, std::min<int>(inPart, static_cast<int>(box.text().size())));
}

/// A single click of the left button on `part` of the date.
inline void clickIn(widgets::ZvDateEdit& box, DatePart part) {
  QTest::mouseClick(&box, Qt::LeftButton, {}, pointIn(box, part));
}

/// Types `keys` one by one into the field that has the focus.
inline void typeKeys(const char* keys) {
  for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
}

/// Presses `key` `times` times in the field that has the focus.
inline void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {}) {
  for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

/// Moves the focus onto the box with Tab from the field before it in the window's tab order.
inline void tabInto(widgets::ZvDateEdit& box) {
  // The text inside a date or number box is not a field of its own.
  auto isField = [](QWidget* w) {
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
           !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
  };
  QWidget* before = box.previousInFocusChain();
  while (before != &box && !isField(before)) before = before->previousInFocusChain();
  before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &box) << "Tab from the field before it";
}

/// Presses the left button at text position `from` and lets it go at `to`.
inline void drag(widgets::ZvDateEdit& box, int from, int to) {
  QTest::mousePress(&box, Qt::LeftButton, {}, pointAtCaret(box, from));
  QTest::mouseMove(&box, pointAtCaret(box, to));
  QTest::mouseRelease(&box, Qt::LeftButton, {}, pointAtCaret(box, to));
}

/// A way into the box, and the part of the date the digits typed next begin at.
struct WayIn {
  const char* name;
  std::function<void(widgets::ZvDateEdit&)> enter;
  DatePart typesAt;
};

/// Every way a clerk comes to type into a box that shows "dd.MM.yyyy": Tab, a click on each part,
/// whatever selects the whole text, a selection of a part, the caret moved with the keys.
inline std::vector<WayIn> waysIn() {
  using Box = widgets::ZvDateEdit;
  auto clickThen = [](DatePart part, std::function<void()> keys) {
    return [part, keys](Box& box) {
      clickIn(box, part);
      keys();
    };
  };
  return {
      {"tab", [](Box& box) { tabInto(box); }, DatePart::Day},
      {"a click on the day", [](Box& box) { clickIn(box, DatePart::Day); }, DatePart::Day},
      {"a click on the month", [](Box& box) { clickIn(box, DatePart::Month); }, DatePart::Month},
      {"a click on the year", [](Box& box) { clickIn(box, DatePart::Year); }, DatePart::Year},
      {"a double click",
       [](Box& box) {
         QTest::mouseDClick(&box, Qt::LeftButton, {}, pointIn(box, DatePart::Month));
       },
       DatePart::Day},
      {"Ctrl+A", clickThen(DatePart::Year, [] { press(Qt::Key_A, 1, Qt::ControlModifier); }),
       DatePart::Day},
      {"a drag over the whole date", [](Box& box) { drag(box, 0, 10); }, DatePart::Day},
      {"a drag over the month", [](Box& box) { drag(box, 3, 5); }, DatePart::Month},
      {"End, Shift+Home",
       clickThen(DatePart::Month,
                 [] {
                   press(Qt::Key_End);
                   press(Qt::Key_Home, 1, Qt::ShiftModifier);
                 }),
       DatePart::Day},
      {"Home, Shift+End",
       clickThen(DatePart::Year,
                 [] {
                   press(Qt::Key_Home);
                   press(Qt::Key_End, 1, Qt::ShiftModifier);
                 }),
       DatePart::Day},
      {"End, Shift+Left four times",
       clickThen(DatePart::Day,
                 [] {
                   press(Qt::Key_End);
                   press(Qt::Key_Left, 4, Qt::ShiftModifier);
                 }),
       DatePart::Year},
      {"Home, Right three times",
       clickThen(DatePart::Year,
                 [] {
                   press(Qt::Key_Home);
                   press(Qt::Key_Right, 3);
                 }),
       DatePart::Month},
      {"Home, Right twice (right after the day)",
       clickThen(DatePart::Year,
                 [] {
                   press(Qt::Key_Home);
                   press(Qt::Key_Right, 2);
                 }),
       DatePart::Day},
  };
}

/// What a clerk does in a date field that shows 15.03.2024 and has not the focus, and what the
/// field then gives.
struct DateBoxRow {
  std::string what;
  std::function<void(widgets::ZvDateEdit&)> act;
  /// The date given, "dd.MM.yyyy"; "" for a blank date; nullptr when the box refused to be left,
  /// keeping the focus and a text that names no date.
  const char* kept;
  /// The boxes the row is for: an optional box blanks itself at Backspace, where a fixed one erases
  /// a digit.
  enum class For { Any, Fixed, Optional } boxes = For::Any;
  /// The row begins with the box blank (an optional box).
  bool blankFirst = false;
  /// How many times the box says why it refused something (the balloon of the windows).
  int refusals = 0;

  bool isFor(const widgets::ZvDateEdit& box) const {
    return boxes == For::Any || (boxes == For::Optional) == box.isOptional();
  }
};

/// The kinds of rows, each with its variants.
using DateBoxRows = std::vector<std::vector<DateBoxRow>>;

inline std::function<void(widgets::ZvDateEdit&)> enterTypeTab(const WayIn& way, const char* keys) {
  return [way, keys](widgets::ZvDateEdit& box) {
    way.enter(box);
    typeKeys(keys);
    QTest::keyClick(&box, Qt::Key_Tab);
  };
}

inline std::function<void(widgets::ZvDateEdit&)> pasteAt(DatePart part, const char* pasted) {
  return [part, pasted](widgets::ZvDateEdit& box) {
    clickIn(box, part);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Tab);
  };
}

/// Tab out of the box when it has the focus (a window may open with the focus in it).
inline void leave(widgets::ZvDateEdit& box) {
  if (box.hasFocus()) QTest::keyClick(&box, Qt::Key_Tab);
  ASSERT_FALSE(box.hasFocus());
}

/// The wheel turned `notches` notches over `part` of the box; the page that holds it scrolls when
/// it can and the box has not the focus.
inline void wheelOver(widgets::ZvDateEdit& box, DatePart part, int notches) {
  QScrollBar* page = nullptr;
  for (QWidget* p = box.parentWidget(); p && !page; p = p->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(p)) page = area->verticalScrollBar();
  }
  const int before = page ? page->value() : 0;
  const bool focused = box.hasFocus();
  for (int i = 0; i < std::abs(notches); ++i)
    turnWheel(&box, pointIn(box, part), notches < 0 ? -1 : 1);
  if (!focused && page && page->maximum() > before) {
    EXPECT_GT(page->value(), before) << "the page scrolls";
  }
  if (focused && page) {
    EXPECT_EQ(page->value(), before) << "the page stays";
  }
}

/// Every kind of row: the whole date after each way in, each separator, a part alone, whatever
/// selects the text typed over, each form of a paste and a paste refused, the steps after Tab, a
/// click and digits typed, the wheel with and without the focus, Backspace after a refusal, and
/// the years around 1900.
inline DateBoxRows dateBoxRows() {
  using Box = widgets::ZvDateEdit;
  DateBoxRows rows;
  const std::vector<WayIn> ways = waysIn();

  auto& whole = rows.emplace_back();
  for (const WayIn& way : ways)
    whole.push_back(
        {std::string(way.name) + ", 01122026", enterTypeTab(way, "01122026"), "01.12.2026"});

  auto& separated = rows.emplace_back();
  for (const char* keys : {"1,12,2026", "1/12/2026", "1-12-2026", "1 12 2026", "1.12.2026"}) {
    for (const WayIn& way : {ways[1], ways[2], ways[3]}) {
      separated.push_back(
          {std::string(way.name) + ", " + keys, enterTypeTab(way, keys), "01.12.2026"});
    }
  }

  rows.push_back({
      {"a click on the month, 12", enterTypeTab(ways[2], "12"), "15.12.2024"},
      {"a click on the year, 2027", enterTypeTab(ways[3], "2027"), "15.03.2027"},
      {"Home, Right three times, 12", enterTypeTab(ways[11], "12"), "15.12.2024"},
      {"a click on the day, 12", enterTypeTab(ways[1], "12"), "12.03.2024"},
      {"a click on the month, 12.2027", enterTypeTab(ways[2], "12.2027"), "15.12.2027"},
      {"a drag over the month, 7", enterTypeTab(ways[7], "7"), "15.07.2024"},
  });

  auto typedOver = [](const char* first, std::function<void()> select) {
    return [first, select](Box& box) {
      clickIn(box, DatePart::Day);
      typeKeys(first);
      select();
      typeKeys("01122026");
      QTest::keyClick(&box, Qt::Key_Tab);
    };
  };
  auto ctrlA = [] { press(Qt::Key_A, 1, Qt::ControlModifier); };
  rows.push_back({
      {"a click on the day, 2028, Ctrl+A, 01122026", typedOver("2028", ctrlA), "01.12.2026"},
      {"a click on the day, 15112020, Ctrl+A, 01122026", typedOver("15112020", ctrlA),
       "01.12.2026"},
      {"a click on the day, 2028, Shift+Home, 01122026",
       typedOver("2028", [] { press(Qt::Key_Home, 1, Qt::ShiftModifier); }), "01.12.2026"},
  });

  auto& pasted = rows.emplace_back();
  const char* const pastes[] = {"01.12.2026", "1.12.2026", "01/12/2026",    "01-12-2026",
                                "1,12,2026",  "1 12 2026", " 01.12.2026\n", "01122026"};
  int n = 0;
  for (const char* text : pastes) {
    const DatePart part = static_cast<DatePart>(n++ % 3);
    pasted.push_back({std::string("a paste of \"") + text + "\" on " + partName(part),
                      pasteAt(part, text), "01.12.2026"});
  }

  const std::size_t pasteRefused = rows.size();
  rows.push_back({
      {"a paste of \"12/01\" refused, Tab", pasteAt(DatePart::Month, "12/01"), "15.03.2024"},
      {"a paste of \"2026-12-01\" refused, Tab", pasteAt(DatePart::Day, "2026-12-01"),
       "15.03.2024"},
  });

  auto stepAfter = [](std::function<void(Box&)> enter, Qt::Key key) {
    return [enter, key](Box& box) {
      enter(box);
      QTest::keyClick(&box, key);
      QTest::keyClick(&box, Qt::Key_Tab);
    };
  };
  rows.push_back({
      {"Tab, Up", stepAfter(ways[0].enter, Qt::Key_Up), "16.03.2024"},
      {"a click on the month, Down", stepAfter(ways[2].enter, Qt::Key_Down), "15.02.2024"},
      {"a click on the year, PgUp", stepAfter(ways[3].enter, Qt::Key_PageUp), "15.03.2034"},
      {"Tab, PgDn", stepAfter(ways[0].enter, Qt::Key_PageDown), "05.03.2024"},
      {"a click on the day, 0112, Up",
       [](Box& box) {
         // Up right after the digits steps the part they ended in, the month of 01.12.2024.
         clickIn(box, DatePart::Day);
         typeKeys("0112");
         QTest::keyClick(&box, Qt::Key_Up);
         QTest::keyClick(&box, Qt::Key_Tab);
       },
       "01.01.2025"},
  });

  rows.push_back({
      {"the wheel over the year, without the focus",
       [](Box& box) {
         leave(box);
         wheelOver(box, DatePart::Year, -3);
       },
       "15.03.2024"},
      {"a click on the year, the wheel away",
       [](Box& box) {
         clickIn(box, DatePart::Year);
         wheelOver(box, DatePart::Year, 1);
         QTest::keyClick(&box, Qt::Key_Tab);
       },
       "15.03.2025"},
      {"blank, the wheel without the focus",
       [](Box& box) {
         leave(box);
         wheelOver(box, DatePart::Day, -3);
       },
       "", DateBoxRow::For::Optional, true},
  });

  auto afterRefusal = [](std::function<void(Box&)> mend) {
    return [mend](Box& box) {
      clickIn(box, DatePart::Day);
      typeKeys("31042024");
      QTest::keyClick(&box, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), &box) << "31.04.2024 is refused";
      mend(box);
      QTest::keyClick(&box, Qt::Key_Tab);
    };
  };
  const std::size_t mended = rows.size();
  rows.push_back({
      {"31042024 refused, a click after the day, Backspace twice, 30", afterRefusal([](Box& box) {
         QTest::mouseClick(&box, Qt::LeftButton, {}, pointAtCaret(box, 2));
         press(Qt::Key_Backspace, 2);
         typeKeys("30");
       }),
       "30.04.2024", DateBoxRow::For::Fixed},
      {"31042024 refused, Backspace eight times, 30042024", afterRefusal([](Box&) {
         press(Qt::Key_Backspace, 8);
         typeKeys("30042024");
       }),
       "30.04.2024", DateBoxRow::For::Fixed},
      {"31042024 refused, Ctrl+A, Backspace, 01122026", afterRefusal([](Box&) {
         press(Qt::Key_A, 1, Qt::ControlModifier);
         press(Qt::Key_Backspace);
         typeKeys("01122026");
       }),
       "01.12.2026", DateBoxRow::For::Fixed},
      {"31042024 refused, a click after the day, Backspace, 0", afterRefusal([](Box& box) {
         QTest::mouseClick(&box, Qt::LeftButton, {}, pointAtCaret(box, 2));
         press(Qt::Key_Backspace);
         typeKeys("0");
       }),
       "30.04.2024", DateBoxRow::For::Fixed},
      {"a drag over the month, Backspace, Tab",
       [](Box& box) {
         drag(box, 3, 5);
         press(Qt::Key_Backspace);
         QTest::keyClick(&box, Qt::Key_Tab);
       },
       nullptr, DateBoxRow::For::Fixed},
      {"31042024 refused, Backspace blanks an optional date",
       afterRefusal([](Box&) { press(Qt::Key_Backspace); }), "", DateBoxRow::For::Optional},
  });

  rows.push_back({
      {"a click on the day, 01010026", enterTypeTab(ways[1], "01010026"), nullptr},
      {"a click on the month, 01011899", enterTypeTab(ways[2], "01011899"), nullptr},
      {"a click on the year, 01011900", enterTypeTab(ways[3], "01011900"), "01.01.1900"},
  });
  // Each refusal is said once: a paste refused, a date refused at Tab (which the Backspace rows
  // then mend), a text that stays refused.
  for (std::size_t kind : {pasteRefused, mended}) {
    for (DateBoxRow& row : rows[kind]) row.refusals = 1;
  }
  for (std::vector<DateBoxRow>& kind : rows) {
    for (DateBoxRow& row : kind) {
      if (!row.kept) row.refusals = 1;
    }
  }
  return rows;
}

}  // namespace zav::test
