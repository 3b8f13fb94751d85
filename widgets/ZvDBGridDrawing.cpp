/*
 * Paints the grid's pieces with a QPainter: resolved colours, banded gradients, clipped and elided
 * cell text, and small glyphs built from filled rectangles. Functions that change the pen, brush,
 * font, clip or render hints wrap their work in save and restore, so the caller's painter state
 * survives. GradientFillRect resolves both ends through resolveColor, and WriteCellText draws with
 * the flags from cellTextFlags.
 */
#include "ZvDBGridDrawing.h"

#include <QFontMetrics>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace zav::widgets {

namespace {

/// a * b / c rounded half away from zero.
int mulDiv(int a, int b, int c) {
  // GradientFillRect only calls this with c = n - 1, which is at least 1, so it never reaches the
  // -1 returned for a zero divisor.
  if (c == 0) return -1;
  const double exact = static_cast<double>(a) * b / c;
  // Rounds half away from zero: 3 * 1 / 2 = 1.5 gives 2, and 3 * -1 / 2 = -1.5 gives -2.
  return static_cast<int>(exact < 0 ? std::ceil(exact - 0.5) : std::floor(exact + 0.5));
}

bool isVertical(TZvGradientDirection direction) {
  return direction == fdTopToBottom || direction == fdBottomToTop;
}

bool startsAtStart(TZvGradientDirection direction) {
  return direction == fdTopToBottom || direction == fdLeftToRight;
}

}  // namespace

QColor resolveColor(TColor color, const QPalette& palette) {
  // These system colours are mapped straight to palette roles; every other value goes through
  // toQColor.
  switch (color) {
    case clHighlight: return palette.color(QPalette::Highlight);
    case clHighlightText: return palette.color(QPalette::HighlightedText);
    case clBtnHighlight: return palette.color(QPalette::Light);
    case cl3DLight: return palette.color(QPalette::Midlight);
    case clInfoBk: return palette.color(QPalette::ToolTipBase);
    default: return toQColor(color, palette);
  }
}

void GradientFillRect(QPainter& painter, const QRect& rect, TColor start, TColor end,
                      TZvGradientDirection direction, int colorCount, const QPalette& palette) {
  if (direction == fdNone || rect.isEmpty()) return;
  const QColor startColor = resolveColor(start, palette);
  const QColor endColor = resolveColor(end, palette);
  // With fewer than two colours there is no gradient, so the whole rect takes the start colour.
  if (colorCount < 2) {
    painter.fillRect(rect, startColor);
    return;
  }
  // A reversed direction swaps the ends. Banding still runs from the top or left, but it starts at
  // the end colour and steps towards the start colour.
  const bool forward = startsAtStart(direction);
  const QColor base = forward ? startColor : endColor;
  const int dr = forward ? endColor.red() - startColor.red() : startColor.red() - endColor.red();
  const int dg = forward ? endColor.green() - startColor.green()
                         : startColor.green() - endColor.green();
  const int db = forward ? endColor.blue() - startColor.blue() : startColor.blue() - endColor.blue();
  const bool vertical = isVertical(direction);
  const int extent = vertical ? rect.height() : rect.width();
  // The band count is colorCount capped at the extent, but never below 2. For example, 100 pixels
  // and 8 colours give 8 bands of 12 pixels, with band i at the base plus i/7 of each difference,
  // and the 4 leftover pixels go to the rest fill below.
  const int n = std::max(2, std::min(colorCount, extent));
  const int step = extent / n;
  // A rect one pixel deep along the direction gives step 0 and no bands, only the remainder fill.
  if (step > 0) {
    for (int i = 0; i < n; ++i) {
      const QColor band((base.red() + mulDiv(i, dr, n - 1)) & 0xFF,
                        (base.green() + mulDiv(i, dg, n - 1)) & 0xFF,
                        (base.blue() + mulDiv(i, db, n - 1)) & 0xFF);
      const QRect part = vertical ? QRect(rect.left(), rect.top() + i * step, rect.width(), step)
                                  : QRect(rect.left() + i * step, rect.top(), step, rect.height());
      painter.fillRect(part, band);
    }
  }
  const int rest = extent % n;
  if (rest > 0) {
    // The remainder lies at the bottom or right, so it takes the colour that belongs at that end:
    // the end colour going forward, the start colour when reversed.
    const QColor restColor = forward ? endColor : startColor;
    const QRect part = vertical ? QRect(rect.left(), rect.bottom() - rest + 1, rect.width(), rest)
                                : QRect(rect.right() - rest + 1, rect.top(), rest, rect.height());
    painter.fillRect(part, restColor);
  }
}

int cellTextFlags(TAlignment alignment, bool wordWrap) {
  int flags = Qt::AlignTop | Qt::TextExpandTabs;
  switch (alignment) {
    case TAlignment::taLeftJustify: flags |= Qt::AlignLeft; break;
    case TAlignment::taRightJustify: flags |= Qt::AlignRight; break;
    case TAlignment::taCenter: flags |= Qt::AlignHCenter; break;
  }
  if (wordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

void WriteCellText(QPainter& painter, const QRect& rect, int dx, int dy, const QString& text,
                   TAlignment alignment, TZvTextEllipsis ellipsis, bool wordWrap,
                   bool rightToLeft) {
  if (text.isEmpty() || rect.isEmpty()) return;
  // dx is taken off both sides but dy only off the top, so the text may run to the cell's bottom
  // edge.
  QRect area = rect.adjusted(dx, dy, -dx, 0);
  if (area.width() <= 0) return;
  if (rightToLeft) {
    if (alignment == TAlignment::taLeftJustify) alignment = TAlignment::taRightJustify;
    else if (alignment == TAlignment::taRightJustify) alignment = TAlignment::taLeftJustify;
  }
  QString shown = text;
  if (ellipsis != teNone) {
    const Qt::TextElideMode mode = ellipsis == teEnd ? Qt::ElideRight : Qt::ElideMiddle;
    shown = painter.fontMetrics().elidedText(text, mode, area.width());
    // Elided text is a single line, so wrapping is turned off whatever the caller asked for.
    wordWrap = false;
  }
  painter.save();
  // The clip is the whole cell, not the inset area, so text that spills past its lines stays
  // inside the cell.
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(area, cellTextFlags(alignment, wordWrap), shown);
  painter.restore();
}

void drawIndicatorGlyph(QPainter& painter, QPoint p, TIndicatorGlyph glyph) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  const int x = p.x();
  const int y = p.y();
  switch (glyph) {
    case TIndicatorGlyph::None: break;
    case TIndicatorGlyph::Arrow:
      // A solid triangle pointing right, 5 wide and 9 high, one row of room above and below.
      for (int i = 0; i < 5; ++i) painter.fillRect(x + i, y + 1 + i, 1, 9 - 2 * i, Qt::black);
      break;
    case TIndicatorGlyph::MultiArrow:
      // Draws only every other column of the arrow: columns 0, 2 and 4.
      for (int i = 0; i < 5; i += 2) painter.fillRect(x + i, y + 1 + i, 1, 9 - 2 * i, Qt::black);
      break;
    case TIndicatorGlyph::Edit:  // an I-beam
      painter.fillRect(x + 1, y + 1, 4, 1, Qt::black);
      painter.fillRect(x + 2, y + 2, 2, 7, Qt::black);
      painter.fillRect(x + 1, y + 9, 4, 1, Qt::black);
      break;
    case TIndicatorGlyph::Insert:  // an asterisk
      painter.fillRect(x + 2, y + 3, 2, 5, Qt::black);
      painter.fillRect(x, y + 5, 6, 1, Qt::black);
      painter.fillRect(x + 1, y + 4, 1, 1, Qt::black);
      painter.fillRect(x + 4, y + 6, 1, 1, Qt::black);
      painter.fillRect(x + 4, y + 4, 1, 1, Qt::black);
      painter.fillRect(x + 1, y + 6, 1, 1, Qt::black);
      break;
    case TIndicatorGlyph::MultiDot:
      painter.fillRect(x + 1, y + 4, 3, 3, Qt::black);
      break;
  }
  painter.restore();
}

void drawSortArrow(QPainter& painter, const QRect& rect, TZvSortType type) {
  if (type == stNone) return;
  // Centres with integer division: a 15-pixel-high rect puts the arrow at top + 2.
  const int x = rect.left() + (rect.width() - kSortArrowSize) / 2;
  const int y = rect.top() + (rect.height() - kSortArrowSize) / 2;
  painter.save();
  const QColor shade(0x80, 0x80, 0x80);
  for (int i = 0; i < 5; ++i) {
    // Row i of the triangle is 2 * i + 1 pixels wide; ascending points up.
    const int row = type == stAscending ? y + 2 + i : y + 7 - i;
    painter.fillRect(x + 4 - i, row, 2 * i + 2, 1, shade);
  }
  painter.restore();
}

void drawFieldGlyph(QPainter& painter, const QRect& rect, TFieldGlyph glyph) {
  const int x = rect.left() + (rect.width() - kFieldGlyphWidth) / 2;
  const int y = rect.top() + (rect.height() - kFieldGlyphHeight) / 2;
  const QRect box(x, y, kFieldGlyphWidth, kFieldGlyphHeight);
  painter.save();
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.setBrush(QColor(0xFF, 0xFF, 0xE0));
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  QFont small = painter.font();
  small.setPixelSize(8);
  small.setBold(true);
  painter.setFont(small);
  painter.setPen(Qt::black);
  // Any kind other than Blob, Memo and Picture is labelled OLE.
  const char* label = glyph == TFieldGlyph::Blob ? "BLOB"
                      : glyph == TFieldGlyph::Memo ? "MEMO"
                      : glyph == TFieldGlyph::Picture ? "PICT" : "OLE";
  painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(label));
  painter.restore();
}

void drawPopupMarker(QPainter& painter, const QRect& rect) {
  // Builds a 7-pixel-wide triangle centred in the rect, with its tip pointing down at the middle
  // column.
  const int dx = (rect.width() - 7) / 2;
  const int dy = (rect.height() - 7) / 2;
  QPolygon triangle;
  triangle << QPoint(rect.left() + dx, rect.top() + dy)
           << QPoint(rect.left() + dx + 7, rect.top() + dy)
           << QPoint(rect.left() + dx + 3, rect.bottom() - dy);
  painter.save();
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(triangle);
  painter.restore();
}

void drawEdge(QPainter& painter, const QRect& rect, bool sunken, const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Mid);
  // Sunken swaps the two colours, so the shadow falls on the top and left.
  const QColor topLeft = sunken ? shadow : light;
  const QColor bottomRight = sunken ? light : shadow;
  // The bottom and right lines run full length; the top and left lines stop one pixel short, so
  // the top-right and bottom-left corners keep the bottom-right colour.
  painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
  painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
  painter.fillRect(rect.left(), rect.top(), rect.width() - 1, 1, topLeft);
  painter.fillRect(rect.left(), rect.top(), 1, rect.height() - 1, topLeft);
}

int progressBarWidth(double value, double min, double max, int width) {
  // Equal limits would divide by zero, so they give an empty bar.
  if (min == max || width <= 0) return 0;
  // The share is clamped to 0..1 and rounded: a value of 75 between 50 and 100 in a 40-pixel cell
  // gives 20, and values outside the limits give 0 or the full width.
  const double share = std::clamp((value - min) / (max - min), 0.0, 1.0);
  return static_cast<int>(std::lround(share * width));
}

}  // namespace zav::widgets
