// The calendar of the date box: a pop-up under the box (above it where the screen ends), in which
// a click or Enter chooses the day.
#include <QCalendarWidget>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

#include "ZvDateEdit.h"

namespace zav::widgets {

void ZvDateEdit::openCalendar() {
  // A finished typed date becomes date_ first, so the calendar opens on it.
  endTyping();
  if (!calendar_) {
    // Built once and reused; the calendar is the popup's child, which is how parentWidget finds
    // the popup on later openings.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setMinimumDate(QDate(kFirstYear, 1, 1));
    layout->addWidget(calendar_);
    // A click and Enter (activated) both choose the day. The popup hides before the date is set.
    auto choose = [this, popup](const QDate& day) {
      popup->hide();
      setDate(day);
    };
    connect(calendar_, &QCalendarWidget::clicked, this, choose);
    connect(calendar_, &QCalendarWidget::activated, this, choose);
  }
  QWidget* popup = calendar_->parentWidget();
  calendar_->setSelectedDate(date_);
  popup->adjustSize();
  QPoint where = mapToGlobal(QPoint(0, height()));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // When the popup would pass the bottom of the screen, it opens above the box, ending at the
    // box's top edge.
    if (where.y() + popup->height() > room.bottom())
      where.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    where.setX(
        std::clamp(where.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
  }
  popup->move(where);
  popup->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

}  // namespace zav::widgets
