#pragma once
// A clerk's hand on the program's date box: a click on the day, the month or the year of the date
// it shows, and keys typed one by one into the field that has the focus.

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "ZvDateEdit.h"

namespace zav::test {

enum class DatePart { Day, Month, Year };

inline const char* partName(DatePart part) {
  return part == DatePart::Day ? "the day" : part == DatePart::Month ? "the month" : "the year";
}

/// A point of the box where a click puts the caret inside `part` of "dd.MM.yyyy"; in a blank box,
/// a point of its text.
inline QPoint pointIn(widgets::ZvDateEdit& box, DatePart part) {
  const int inPart = part == DatePart::Day ? 1 : part == DatePart::Month ? 4 : 8;
  const int caret = std::min<int>(inPart, static_cast<int>(box.text().size()));
  const int y = box.height() / 2;
  for (int x = 0; x < box.width(); ++x) {
    if (box.cursorPositionAt(QPoint(x, y)) == caret) return {x, y};
  }
  ADD_FAILURE() << "no point of the box puts the caret in " << partName(part);
  return {};
}

/// A single click of the left button on `part` of the date.
inline void clickIn(widgets::ZvDateEdit& box, DatePart part) {
  QTest::mouseClick(&box, Qt::LeftButton, {}, pointIn(box, part));
}

/// Types `keys` one by one into the field that has the focus.
inline void typeKeys(const char* keys) {
  for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
}

}  // namespace zav::test
