#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace zav::widgets {

namespace {

/// How long after showing a window its frame is looked at again: by then the window manager has
/// framed it.
constexpr int kAfterFraming = 250;

/// What the window manager adds around the window; before it has framed the window, what it added
/// around another window of the program, since it frames them all alike.
QMargins frameOf(const QWidget& window) {
  if (const QWindow* w = window.windowHandle(); w && !w->frameMargins().isNull()) {
    return w->frameMargins();
  }
  if (window.windowFlags() & Qt::FramelessWindowHint) return {};
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other->isVisible() && !other->frameMargins().isNull()) return other->frameMargins();
  }
  return {};
}

void fit(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QMargins margins = frameOf(window);
  const QRect target =
      fitWindowRect(window.geometry(), margins, window.minimumSize(), screen->availableGeometry());
  if (target.size() != window.size()) window.resize(target.size());
  if (target.topLeft() != window.geometry().topLeft()) {
    window.move(target.topLeft() - QPoint(margins.left(), margins.top()));
  }
}

/// Fits each window the application shows; menus, tips and balloons place themselves.
class WindowFitter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog)) return false;
    fit(*window);
    QTimer::singleShot(kAfterFraming, window, [window] {
      if (window->isVisible()) fit(*window);
    });
    return false;
  }
};

}  // namespace

QRect fitWindowRect(const QRect& window, const QMargins& frame, const QSize& minimum,
                    const QRect& area) {
  const QSize room(area.width() - frame.left() - frame.right(),
                   area.height() - frame.top() - frame.bottom());
  const QSize size = window.size().boundedTo(room).expandedTo(minimum);
  QRect fitted = window;
  if (size != window.size()) {
    fitted.setSize(size);
    fitted.moveCenter(window.center());
  }
  QRect outer = fitted.marginsAdded(frame);
  const int x = std::min(outer.left(), area.right() - outer.width() + 1);
  const int y = std::min(outer.top(), area.bottom() - outer.height() + 1);
  outer.moveTopLeft(QPoint(std::max(x, area.left()), std::max(y, area.top())));
  return outer.marginsRemoved(frame);
}

void keepWindowsWithinScreen() {
  static QPointer<WindowFitter> fitter;
  if (fitter || !qApp) return;
  fitter = new WindowFitter(qApp);
  qApp->installEventFilter(fitter);
}

}  // namespace zav::widgets
