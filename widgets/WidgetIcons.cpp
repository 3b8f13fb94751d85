/*
 * Draws the four message icons into a square, transparent, antialiased pixmap. Every measure is a
 * fraction of the side, so the single size argument scales the whole drawing. Information,
 * confirmation and error share a rimmed disc with a white mark on it; warning draws its own yellow
 * triangle with an exclamation mark.
 */
#include "WidgetIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace zav::widgets {

namespace {

void drawDisc(QPainter& p, double side, const QColor& fill, const QColor& rim) {
  p.setPen(QPen(rim, std::max(1.0, side / 16)));
  p.setBrush(fill);
  // The inset equals the pen width, so the rim's stroke stays inside the pixmap. Example: size 32
  // gives an inset of 2, a pen of 2 and a disc 28 across.
  const double inset = side / 16;
  p.drawEllipse(QRectF(inset, inset, side - 2 * inset, side - 2 * inset));
}

void drawSymbol(QPainter& p, double side, const QString& symbol, const QColor& color) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // The symbol takes 70% of the side, 22 px at size 32, and never less than 6 px.
  font.setPixelSize(std::max(6, static_cast<int>(side * 0.7)));
  p.setFont(font);
  p.setPen(color);
  p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, symbol);
}

void drawCross(QPainter& p, double side) {
  p.setPen(QPen(Qt::white, std::max(1.5, side / 8), Qt::SolidLine, Qt::RoundCap));
  // The cross spans 32% to 68% of the side, well inside the disc.
  const double a = side * 0.32;
  const double b = side * 0.68;
  p.drawLine(QPointF(a, a), QPointF(b, b));
  p.drawLine(QPointF(b, a), QPointF(a, b));
}

void drawWarning(QPainter& p, double side) {
  QPainterPath triangle;
  triangle.moveTo(side / 2, side * 0.06);
  triangle.lineTo(side * 0.96, side * 0.92);
  triangle.lineTo(side * 0.04, side * 0.92);
  triangle.closeSubpath();
  p.setPen(QPen(QColor(0x80, 0x60, 0x00), std::max(1.0, side / 16), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.setBrush(QColor(0xFF, 0xD4, 0x00));
  p.drawPath(triangle);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  font.setPixelSize(std::max(6, static_cast<int>(side * 0.6)));
  p.setFont(font);
  p.setPen(Qt::black);
  // The text box runs from 20% of the side down to the triangle's base at 92%, so the mark centres
  // in the wider, lower part of the triangle.
  p.drawText(QRectF(0, side * 0.2, side, side * 0.72), Qt::AlignCenter, QStringLiteral("!"));
}

}  // namespace

QPixmap messageIcon(IconKind kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double side = size;
  switch (kind) {
    case IconKind::Information:
      drawDisc(p, side, QColor(0x1E, 0x6F, 0xD9), QColor(0x0B, 0x3F, 0x8C));
      drawSymbol(p, side, QStringLiteral("i"), Qt::white);
      break;
    case IconKind::Confirmation:
      drawDisc(p, side, QColor(0x2E, 0x9C, 0x4F), QColor(0x16, 0x5E, 0x2C));
      drawSymbol(p, side, QStringLiteral("?"), Qt::white);
      break;
    case IconKind::Warning:
      drawWarning(p, side);
      break;
    case IconKind::Error:
      drawDisc(p, side, QColor(0xD9, 0x22, 0x22), QColor(0x8C, 0x0B, 0x0B));
      drawCross(p, side);
      break;
  }
  return pixmap;
}

}  // namespace zav::widgets
