#include "ListWheel.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace zav::widgets {

namespace {

bool worksIn(const QComboBox* list) {
  return list->hasFocus() || (list->lineEdit() && list->lineEdit()->hasFocus());
}

/// Passes the wheel over a list without the focus to the list's parents: an ignored wheel event
/// travels up to the page's scroll area.
class WheelToPage : public QObject {
 public:
  explicit WheelToPage(QComboBox* list) : QObject(list), list_(list) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel || worksIn(list_)) return false;
    event->ignore();
    return true;
  }

 private:
  QComboBox* list_;
};

/// A widget that the wheel would give the focus keeps only the focus of Tab and the mouse.
void noWheelFocus(QWidget* widget) {
  if (widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

void wheelOnlyWhenFocused(QComboBox* list) {
  noWheelFocus(list);
  if (list->lineEdit()) noWheelFocus(list->lineEdit());
  list->installEventFilter(new WheelToPage(list));
}

}  // namespace zav::widgets
