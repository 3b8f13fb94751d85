/*
 * Draws each toolbar picture with QPainter on a transparent 32 by 32 pixmap. Glyph picks one
 * drawing routine per enum value, and each routine paints in pixel coordinates of that square with
 * antialiasing already on. Within a routine the order of the calls sets what overlaps what. The
 * two padlock pictures share one routine that moves the shackle and changes the body colour.
 */
#include "GlyphuriBara.h"

#include <QPainter>
#include <QPainterPath>

namespace zav::shell {

namespace {

// Every coordinate below assumes this side length; changing it means scaling all the drawings.
constexpr int kLatura = 32;

void usa(QPainter& p) {
  p.setPen(QPen(QColor(90, 50, 20), 1.5));
  p.setBrush(QColor(176, 112, 60));
  p.drawRect(QRectF(6, 3, 14, 26));
  p.setBrush(QColor(240, 210, 90));
  p.drawEllipse(QPointF(17, 17), 1.5, 1.5);
  // A block arrow pointing right from the door's edge: its shaft runs from x 18 to 25 and its head
  // from 25 to 31.
  QPainterPath sageata;
  sageata.moveTo(18, 14);
  sageata.lineTo(25, 14);
  sageata.lineTo(25, 10);
  sageata.lineTo(31, 16.5);
  sageata.lineTo(25, 23);
  sageata.lineTo(25, 19);
  sageata.lineTo(18, 19);
  sageata.closeSubpath();
  p.setPen(QPen(QColor(120, 10, 10), 1));
  p.setBrush(QColor(220, 40, 30));
  p.drawPath(sageata);
}

void lacat(QPainter& p, bool deschis) {
  p.setPen(QPen(QColor(80, 80, 90), 3));
  p.setBrush(Qt::NoBrush);
  // The open shackle is shifted right and drawn higher, so it appears lifted off the body.
  const QRectF arc = deschis ? QRectF(15, 2, 12, 16) : QRectF(9, 3, 14, 16);
  // Qt measures arc angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the
  // ellipse.
  p.drawArc(arc, 0, 180 * 16);
  // Closed: both legs reach down into the body at x 9 and x 23. Open: only the right leg is drawn,
  // at x 27 and shorter.
  if (!deschis) {
    p.drawLine(QPointF(9, 11), QPointF(9, 15));
    p.drawLine(QPointF(23, 11), QPointF(23, 15));
  } else {
    p.drawLine(QPointF(27, 10), QPointF(27, 13));
  }
  p.setPen(QPen(QColor(120, 80, 0), 1));
  // The body is green when open and amber when closed.
  p.setBrush(deschis ? QColor(120, 200, 90) : QColor(235, 180, 40));
  p.drawRoundedRect(QRectF(5, 14, 22, 16), 3, 3);
  p.setBrush(QColor(60, 40, 10));
  // The keyhole is a round top with a narrow slot below it.
  p.drawEllipse(QPointF(16, 20.5), 2, 2);
  p.drawRect(QRectF(15.2, 21, 1.6, 5));
}

void dosar(QPainter& p) {
  p.setPen(QPen(QColor(140, 100, 20), 1));
  p.setBrush(QColor(230, 170, 50));
  // The tab is drawn first so the paper and the folder front cover parts of it.
  p.drawRect(QRectF(3, 7, 11, 4));
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.drawRect(QRectF(7, 4, 18, 18));
  p.drawLine(QPointF(10, 9), QPointF(22, 9));
  p.drawLine(QPointF(10, 12), QPointF(22, 12));
  p.setPen(QPen(QColor(140, 100, 20), 1));
  p.setBrush(QColor(250, 200, 70));
  // The folder front is drawn last, over the lower part of the paper, so only the paper's top with
  // its two lines shows.
  p.drawRect(QRectF(3, 11, 26, 18));
}

void raport(QPainter& p) {
  p.setPen(QPen(QColor(110, 110, 120), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 2, 20, 28));
  const QColor culori[] = {QColor(40, 110, 200), QColor(60, 170, 70), QColor(220, 120, 30)};
  const int inaltimi[] = {8, 14, 11};
  for (int i = 0; i < 3; ++i) {
    p.setPen(Qt::NoPen);
    p.setBrush(culori[i]);
    // The bars stand on y 26 and are 5.5 pixels apart; e.g. the second, 14 high, spans x 14.5 to
    // 18.5 and y 12 to 26.
    p.drawRect(QRectF(9 + i * 5.5, 26 - inaltimi[i], 4, inaltimi[i]));
  }
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawLine(QPointF(9, 6), QPointF(23, 6));
  p.drawLine(QPointF(9, 9), QPointF(19, 9));
}

void utilitare(QPainter& p) {
  p.setPen(QPen(QColor(20, 50, 110), 1));
  p.setBrush(QColor(60, 110, 200));
  p.drawRoundedRect(QRectF(3, 12, 20, 18), 2, 2);
  p.setBrush(QColor(220, 225, 235));
  p.drawRect(QRectF(7, 12, 12, 7));
  p.setBrush(QColor(30, 30, 40));
  p.drawRect(QRectF(8, 23, 10, 5));
  QPen cheie(QColor(110, 110, 120), 4, Qt::SolidLine, Qt::RoundCap);
  p.setPen(cheie);
  // The wrench handle has round caps and ends near the ring drawn next at (27, 5).
  p.drawLine(QPointF(15, 17), QPointF(26, 6));
  p.setPen(QPen(QColor(110, 110, 120), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(27, 5), 3.5, 3.5);
}

}  // namespace

QPixmap Glyph(GlyphBara care) {
  QPixmap imagine(kLatura, kLatura);
  // Filled transparent first, because a newly made QPixmap holds undefined contents.
  imagine.fill(Qt::transparent);
  QPainter p(&imagine);
  p.setRenderHint(QPainter::Antialiasing);
  switch (care) {
    case GlyphBara::Iesire: usa(p); break;
    case GlyphBara::Administrare: lacat(p, false); break;
    case GlyphBara::Administrator: lacat(p, true); break;
    case GlyphBara::Dosare: dosar(p); break;
    case GlyphBara::Rapoarte: raport(p); break;
    case GlyphBara::Utilitare: utilitare(p); break;
  }
  return imagine;
}

}  // namespace zav::shell
