#pragma once
// The wheel over a drop-down list: the list changes by the wheel only while the clerk works in it
// (it has the focus). Over a list the clerk never opened, the wheel goes on to the page under it,
// which scrolls, as over any other field; a list left as it was is saved as it was.

class QComboBox;

namespace zav::widgets {

/// Gives `list` that behaviour; the wheel no longer gives it the focus either.
void wheelOnlyWhenFocused(QComboBox* list);

}  // namespace zav::widgets
