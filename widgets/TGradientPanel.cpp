/*
 * Paints a gradient as colorCount flat bands, each in a colour interpolated between the two end
 * colours. bandColor does the interpolation and picks which end comes first from the direction.
 * paintEvent divides the width or height into equal steps and, per direction, fills a strip, an
 * inset rectangle, a pair of mirrored strips, a corner rectangle or an ellipse, with later bands
 * drawn over earlier ones. Each setter calls update only when the value changes.
 */
#include "TGradientPanel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zav::widgets {

namespace {

using D = TGradientDirection;

/// a x b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

/// A rectangle from its corners, right and bottom exclusive.
QRect corners(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

// Starts at 100 by 100, the same as sizeHint.
TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent) { resize(100, 100); }

void TGradientPanel::setColorFrom(TColor color) {
  if (color == colorFrom_) return;
  colorFrom_ = color;
  update();
}

void TGradientPanel::setColorTo(TColor color) {
  if (color == colorTo_) return;
  colorTo_ = color;
  update();
}

void TGradientPanel::setColorCount(int count) {
  // The clamp comes before the comparison, so setting 0 on a panel already at 1 changes nothing
  // and does not repaint.
  count = std::clamp(count, 1, 255);
  if (count == colorCount_) return;
  colorCount_ = count;
  update();
}

void TGradientPanel::setDirection(TGradientDirection direction) {
  if (direction == direction_) return;
  direction_ = direction;
  update();
}

// For these directions band 0 is colorTo, so the gradient runs from colorTo to colorFrom.
bool TGradientPanel::startsWithColorTo() const {
  switch (direction_) {
    case D::BottomToTop: case D::RightToLeft: case D::CenterToEdges: case D::HCenterToEdges:
    case D::VCenterToEdges: case D::TopLeft: case D::BottomLeft: case D::TopRight:
    case D::BottomRight: case D::EllipticOut:
      return true;
    default:
      return false;
  }
}

TColor TGradientPanel::bandColor(int index) const {
  const QColor first = toQColor(startsWithColorTo() ? colorTo_ : colorFrom_, palette());
  const QColor last = toQColor(startsWithColorTo() ? colorFrom_ : colorTo_, palette());
  const int n = colorCount_;
  // A single band is the first colour alone; this also avoids dividing by n - 1 = 0 below.
  if (n <= 1) return fromQColor(first);
  // Band i goes i/(n-1) of the way. With n = 64 and a channel from 0 to 255, band 1 gets
  // round(255/63) = 4 and band 63 gets 255.
  auto channel = [&](int f, int l) { return f + mulDiv(index, l - f, n - 1); };
  return rgbColor(channel(first.red(), last.red()), channel(first.green(), last.green()),
                  channel(first.blue(), last.blue()));
}

void TGradientPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::NoPen);
  const int n = colorCount_;
  const int w = width();
  const int h = height();
  const bool meetsInMiddle = direction_ == D::EdgesToCenter || direction_ == D::CenterToEdges ||
                             direction_ == D::HCenterToEdges || direction_ == D::EdgesToHCenter ||
                             direction_ == D::VCenterToEdges || direction_ == D::EdgesToVCenter ||
                             direction_ == D::EllipticIn || direction_ == D::EllipticOut;
  // Patterns that meet in the middle spread their bands over half the size, so the step is
  // size/(2n+2); the others use size/(n+1). With n = 64 and height 130, a top-to-bottom step is 2
  // pixels.
  const double divisor = meetsInMiddle ? 2.0 * n + 2 : n + 1.0;
  const double stepX = w / divisor;
  const double stepY = h / divisor;
  const bool elliptic = direction_ == D::EllipticIn || direction_ == D::EllipticOut;
  // Elliptic patterns first fill the whole panel with band 0, so the area outside the ellipses is
  // painted too.
  if (elliptic) p.fillRect(rect(), toQColor(bandColor(0)));

  for (int i = 0; i < n; ++i) {
    const QColor color = toQColor(bandColor(i));
    p.setBrush(color);
    // Each band starts one pixel before its step (ax - 1, ay - 1), overlapping the previous band
    // by one pixel.
    auto fill = [&](const QRect& r) { p.fillRect(r, color); };
    const int ax = static_cast<int>(i * stepX);
    const int bx = static_cast<int>((i + 1) * stepX);
    const int ay = static_cast<int>(i * stepY);
    const int by = static_cast<int>((i + 1) * stepY);
    switch (direction_) {
      case D::TopToBottom: case D::BottomToTop:
        fill(corners(0, ay - 1, w, by));
        break;
      case D::LeftToRight: case D::RightToLeft:
        fill(corners(ax - 1, 0, bx, h));
        break;
      case D::EdgesToCenter: case D::CenterToEdges:
        // Each band is the panel inset by ax and ay on every side, drawn over the larger bands
        // before it.
        fill(corners(ax - 1, ay - 1, w - ax, h - ay));
        break;
      case D::HCenterToEdges: case D::EdgesToHCenter:
        fill(corners(0, ay - 1, w, by));
        // The second strip mirrors the first from the bottom edge: rows h - by to h - ay.
        fill(corners(0, h - by, w, h - ay + 1));
        break;
      case D::VCenterToEdges: case D::EdgesToVCenter:
        fill(corners(ax - 1, 0, bx, h));
        fill(corners(w - bx, 0, w - ax + 1, h));
        break;
      // Corner patterns shrink a rectangle anchored at one corner, so later bands nest toward that
      // corner.
      case D::TopLeft: fill(corners(0, 0, w - ax + 1, h - ay + 1)); break;
      case D::BottomLeft: fill(corners(0, ay - 1, w - ax + 1, h)); break;
      case D::TopRight: fill(corners(ax - 1, 0, w, h - ay + 1)); break;
      case D::BottomRight: fill(corners(ax - 1, ay - 1, w, h)); break;
      case D::EllipticIn: case D::EllipticOut:
        // drawEllipse uses the brush set above; the pen is off, so there is no outline.
        p.drawEllipse(corners(ax - 1, ay - 1, w - ax, h - ay));
        break;
    }
  }
}

}  // namespace zav::widgets
