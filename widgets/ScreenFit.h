#pragma once
// Windows that fit the screen: each time a window is shown it is made no larger than the part of
// its screen that windows may use (the screen less the desktop's panels) and placed inside it, so
// that its buttons are never off screen on a small laptop display. A window whose content cannot
// shrink that far scrolls its content instead (the forms give it a scroll area, or a minimum size
// that fits).

#include <QMargins>
#include <QRect>
#include <QSize>

namespace zav::widgets {

/// Where a window goes to lie within `area`: `window` is its rectangle without the frame, `frame`
/// what the window manager adds around it. It becomes no larger than the area allows (never
/// smaller than `minimum`), keeps its centre when it shrinks, and moves in where it spills over;
/// a window larger than the area keeps its top left corner in it. Returns the rectangle without
/// the frame.
QRect fitWindowRect(const QRect& window, const QMargins& frame, const QSize& minimum,
                    const QRect& area);

/// Keeps every window of the application (not its menus, tips or balloons) within the available
/// area of its screen whenever it is shown, and once more after the window manager has framed it.
/// Call once, after the application object exists.
void keepWindowsWithinScreen();

}  // namespace zav::widgets
