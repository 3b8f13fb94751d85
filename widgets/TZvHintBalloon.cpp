/*
 * Shows a frameless, always-on-top balloon with an optional icon, a bold title and word-wrapped
 * text beside a widget or a screen point. ShowHintBalloon measures the room around the target,
 * lays the content out for the largest room through buildContent and layoutContent, then gets
 * shape_ from placeBalloon, which sets the window geometry, the panel offset and the mask. layout_
 * and shape_ are then shared by paintEvent and by applyReveal, which grows the mask or the opacity
 * during the optional animation. A mouse press on the balloon or its children closes it, as does
 * the optional timer, and closing deletes it.
 */
#include "TZvHintBalloon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

#include "ZvColor.h"

namespace zav::widgets {

namespace {

// Pixel spacing for layoutContent: outer margin, gap between parts, icon size, title top and the
// extra width kept for a scroll bar.
constexpr int kMargin = 10;
constexpr int kGap = 8;
constexpr int kIconSize = 16;
constexpr int kTitleTop = 12;
constexpr int kScrollBarRoom = 20;

QFont balloonFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

// Windows report their frame geometry, including decorations; child widgets report their global
// top-left and size.
QRect screenRectOf(QWidget* target) {
  if (target->isWindow()) return target->frameGeometry();
  return QRect(target->mapToGlobal(QPoint(0, 0)), target->size());
}

// Prefers the target's screen, then the screen under the point, then the primary screen; the fixed
// rectangle is used only when no screen is available.
QRect screenAround(QWidget* target, QPoint point) {
  QScreen* screen = target ? target->screen() : QGuiApplication::screenAt(point);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TZvHintBalloon::TZvHintBalloon()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      panel_(new QWidget(this)) {
  // The balloon deletes itself when closed, so a pointer to it must not be used after close,
  // including after the timed close.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground, false);
  setFocusPolicy(Qt::NoFocus);
  setFont(balloonFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, toQColor(kColor));
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  // The panel and each child get this filter, which closes the balloon on any mouse press.
  panel_->installEventFilter(this);
}

// Pure sizing: computes the panel size and child rectangles from the content, the available space
// and a callback returning the wrapped text size for a width. Example: bestWidth 200 gives a first
// text width of 180; a measured 170 × 40 text at top 10 yields a 190 × 60 panel.
BalloonContentLayout TZvHintBalloon::layoutContent(const BalloonContent& content, QSize maxSize,
                                                   QSize titleSize,
                                                   const std::function<QSize(int)>& measure) {
  BalloonContentLayout l;
  const int maxW = maxSize.width();
  const int maxH = maxSize.height();
  int lowest = 0;
  if (content.icon) {
    l.icon = QRect(kMargin, kMargin, kIconSize, kIconSize);
    lowest = l.icon.bottom() + 1;
  }
  if (!content.title.isEmpty()) {
    const int left = content.icon ? l.icon.right() + 1 + kGap : kMargin;
    l.title = QRect(QPoint(left, kTitleTop), titleSize);
    lowest = std::max(lowest, l.title.bottom() + 1);
  }
  // The text starts kGap below the icon or the title, whichever reaches lower, or at the margin
  // when there is neither.
  const int textTop = lowest > 0 ? lowest + kGap : kMargin;

  int width = content.bestWidth - 2 * kMargin;
  auto remeasure = [&](int w) {
    width = w;
    const QSize m = measure(std::max(w, 1));
    l.text = QRect(kMargin, textTop, m.width(), m.height());
    l.panel = QSize(l.text.right() + 1 + kMargin, l.text.bottom() + 1 + kMargin);
  };
  remeasure(width);

  // When the text is too tall at bestWidth, it is measured at the full available width, then
  // narrowed in steps of 10 while it still fits, never below bestWidth; a step that overflows is
  // undone. A panel still too wide is then narrowed the same way while its height stays within the
  // limit.
  if (l.panel.height() > maxH) {
    remeasure(maxW - 2 * kMargin);
    while (l.panel.height() < maxH && width > content.bestWidth && width > kMargin) {
      const int previous = width;
      remeasure(width - 10);
      if (l.panel.height() > maxH) {
        remeasure(previous);
        break;
      }
    }
  }
  while (l.panel.width() > maxW && l.panel.height() < maxH && width > kMargin) remeasure(width - 10);

  // The panel widens to fit the title plus the margin when the title reaches further than the
  // text.
  const int titleRight = l.title.isNull() ? 0 : l.title.right() + 1;
  if (titleRight + kMargin > l.panel.width()) {
    l.panel.setWidth(titleRight + kMargin);
    l.text.setRight(titleRight - 1);
  }

  // Whatever still exceeds the limits scrolls: the panel gains kScrollBarRoom in width and is
  // clipped to the limits, and the text is measured again, narrower, when the width was cut. The
  // text rectangle is extended by the margin when it would run past the panel bottom.
  if (l.panel.width() > maxW || l.panel.height() > maxH) {
    l.scrolls = true;
    l.panel.setWidth(l.panel.width() + kScrollBarRoom);
    const bool widthCut = l.panel.width() > maxW;
    l.panel = l.panel.boundedTo(QSize(std::max(maxW, 0), std::max(maxH, 0)));
    if (widthCut) {
      const QSize m = measure(std::max(width - kScrollBarRoom, 1));
      l.text.setSize(m);
    }
    if (l.text.bottom() + 1 + kMargin > l.panel.height()) l.text.setHeight(l.text.height() + kMargin);
  }
  return l;
}

void TZvHintBalloon::buildContent(const BalloonContent& content, QSize maxSize) {
  QFont titleFont = font();
  titleFont.setBold(true);
  const QFontMetrics titleMetrics(titleFont);
  const QFontMetrics textMetrics(font());
  QString text = content.text;
  // Windows line breaks become single newlines before measuring, so the label shows the same text
  // that was measured.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QSize titleSize = content.title.isEmpty()
                              ? QSize()
                              : titleMetrics.boundingRect(content.title).size();
  layout_ = layoutContent(content, maxSize, titleSize, [&](int width) {
    // The tall box lets boundingRect report the full wrapped height for the given width.
    return textMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).size();
  });

  panel_->resize(layout_.panel);
  QWidget* holder = panel_;
  // When scrolling, the children go into a holder inside a scroll area that fills the panel; the
  // holder takes the full text extent plus the margin, and both it and the viewport get the filter
  // so that clicks there also close the balloon.
  if (layout_.scrolls) {
    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setGeometry(QRect(QPoint(0, 0), layout_.panel));
    scroll->viewport()->setAutoFillBackground(false);
    holder = new QWidget;
    holder->resize(layout_.text.right() + 1 + kMargin, layout_.text.bottom() + 1 + kMargin);
    scroll->setWidget(holder);
    holder->setAutoFillBackground(false);
    scroll->viewport()->installEventFilter(this);
    holder->installEventFilter(this);
  }
  if (content.icon) {
    iconLabel_ = new QLabel(holder);
    iconLabel_->setPixmap(messageIcon(*content.icon, kIconSize));
    iconLabel_->setGeometry(layout_.icon);
    iconLabel_->installEventFilter(this);
  }
  if (!content.title.isEmpty()) {
    titleLabel_ = new QLabel(content.title, holder);
    // Plain text format keeps the title and the message from being read as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(titleFont);
    titleLabel_->setGeometry(layout_.title);
    titleLabel_->installEventFilter(this);
  }
  textLabel_ = new QLabel(text, holder);
  textLabel_->setTextFormat(Qt::PlainText);
  textLabel_->setWordWrap(true);
  textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  textLabel_->setGeometry(layout_.text);
  textLabel_->installEventFilter(this);
}

void TZvHintBalloon::ShowHintBalloon(const BalloonContent& content, QPoint point,
                                     unsigned animationSpeed, TBalloonAnimationType animationType,
                                     ArrowPosition arrowPosition, int duration, QWidget* target) {
  // A widget target aims at its whole screen rectangle, otherwise at the given point.
  const BalloonTarget aim = target ? BalloonTarget::ofRect(screenRectOf(target))
                                   : BalloonTarget::ofPoint(point);
  const BalloonRooms rooms = balloonRooms(screenAround(target, point), aim);
  // Content is laid out before placement because placeBalloon needs the final panel size.
  buildContent(content, rooms.room[rooms.largest]);
  shape_ = placeBalloon(rooms, aim, layout_.panel, arrowPosition);
  panel_->move(0, shape_.panelTop);
  setGeometry(shape_.window);
  // The mask makes everything outside the outline invisible.
  setMask(QRegion(shape_.outline().toFillPolygon().toPolygon()));
  // The speed becomes the animation duration in milliseconds; a speed of 0 or batNone shows the
  // balloon at once.
  if (animationType != TBalloonAnimationType::batNone && animationSpeed != 0)
    animate(animationSpeed, animationType);
  show();
  // A duration below 1 keeps the balloon open until clicked; the timer is bound to the balloon, so
  // it does nothing once the balloon is gone.
  if (duration >= 1) QTimer::singleShot(duration, this, [this] { close(); });
}

void TZvHintBalloon::animate(unsigned speed, TBalloonAnimationType type) {
  auto* animation = new QVariantAnimation(this);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(static_cast<int>(speed));
  connect(animation, &QVariantAnimation::valueChanged, this,
          [this, type](const QVariant& value) { applyReveal(value.toDouble(), type); });
  // Applying progress 0 before the animation starts keeps the balloon from appearing whole before
  // the first step.
  applyReveal(0.0, type);
  // The animation deletes itself once finished.
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Blend fades the window in through opacity; the other types grow a rectangle and show only its
// overlap with the outline. Slide and wipe in the same direction reveal identically, and any other
// type grows upward from the bottom. Example: width 200 at progress 0.25 gives revealW 50, which
// batCenter places at x = 75.
void TZvHintBalloon::applyReveal(double progress, TBalloonAnimationType type) {
  using T = TBalloonAnimationType;
  if (type == T::batBlend) {
    setWindowOpacity(progress);
    return;
  }
  const int w = width();
  const int h = height();
  const int revealW = static_cast<int>(w * progress);
  const int revealH = static_cast<int>(h * progress);
  QRect reveal;
  switch (type) {
    case T::batCenter: reveal = QRect((w - revealW) / 2, (h - revealH) / 2, revealW, revealH); break;
    case T::batSlideLeftToRight: case T::batWipeLeftToRight: reveal = QRect(0, 0, revealW, h); break;
    case T::batSlideRightToLeft: case T::batWipeRightToLeft: reveal = QRect(w - revealW, 0, revealW, h); break;
    case T::batSlideTopToBottom: case T::batWipeTopToBottom: reveal = QRect(0, 0, w, revealH); break;
    default: reveal = QRect(0, h - revealH, w, revealH); break;
  }
  const QRegion full(shape_.outline().toFillPolygon().toPolygon());
  // An empty mask would show the whole window; a one-pixel corner outside the shape stands in.
  const QRegion shown = full.intersected(reveal);
  setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
}

// Both accessors return an empty string until buildContent has created the labels.
QString TZvHintBalloon::titleText() const { return titleLabel_ ? titleLabel_->text() : QString(); }

QString TZvHintBalloon::messageText() const { return textLabel_ ? textLabel_->text() : QString(); }

void TZvHintBalloon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPainterPath outline = shape_.outline();
  // The fill uses the same colour the constructor set as the palette's window colour.
  p.fillPath(outline, toQColor(kColor));
  // The mask cuts the outer half of a two-pixel pen, leaving a one-pixel frame along the edge.
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
}

void TZvHintBalloon::mousePressEvent(QMouseEvent*) { close(); }

// A mouse press on any filtered child closes the balloon and is consumed; all other events pass
// on.
bool TZvHintBalloon::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return false;
}

}  // namespace zav::widgets
