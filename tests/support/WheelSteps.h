#pragma once
// The mouse wheel turned over a widget as the window system delivers it: to the window under the
// pointer, at the pointer, so that Qt finds the widget there and hands the turn on to the widgets
// that hold it (a page in a scroll area) when the widget leaves it to them.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

// Qt's own entry for the events of the window system, which its platform plugins call. Qt's GUI
// library exports it; its header is not among those installed.
class QWindowSystemInterface {
 public:
  static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global,
                               QPoint pixelDelta, QPoint angleDelta, Qt::KeyboardModifiers mods,
                               Qt::ScrollPhase phase, Qt::MouseEventSource source);
  static bool flushWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};

namespace zav::test {

/// Turns the wheel `notches` notches away from the clerk (towards the clerk when negative) with
/// the pointer at `where` in `widget`.
inline void turnWheel(QWidget* widget, QPoint where, int notches) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr) << "the widget's window is not shown";
  const QPoint global = widget->mapToGlobal(where);
  QCursor::setPos(global);
  const QPointF local = window->mapFromGlobal(global);
  QWindowSystemInterface::handleWheelEvent(window, local, QPointF(global), QPoint(),
                                           QPoint(0, 120 * notches), Qt::NoModifier,
                                           Qt::NoScrollPhase, Qt::MouseEventNotSynthesized);
  QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::AllEvents);
  QCoreApplication::processEvents();
}

}  // namespace zav::test
