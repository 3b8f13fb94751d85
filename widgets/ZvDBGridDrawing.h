#pragma once
// Drawing helpers of the data grid: banded gradients, cell text, and the small glyphs (row
// indicator, sort arrows, field kinds, popup marker) drawn in code.

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

#include "ZvDBGridTypes.h"

namespace zav::widgets {

/// The colour as drawn: 24-bit values as they are, system colours from `palette`.
QColor resolveColor(TColor color, const QPalette& palette);

/// Fills `rect` with `colorCount` bands from `start` to `end` along `direction`; fdNone or an
/// empty rectangle draws nothing. A remainder that does not divide into the bands is filled at
/// the far end with the far colour.
void GradientFillRect(QPainter& painter, const QRect& rect, TColor start, TColor end,
                      TZvGradientDirection direction, int colorCount, const QPalette& palette);

/// Writes `text` in `rect`, `dx` and `dy` in from its left and top, with the painter's font and
/// pen, aligned and shortened as asked; `wordWrap` breaks lines at spaces.
void WriteCellText(QPainter& painter, const QRect& rect, int dx, int dy, const QString& text,
                   TAlignment alignment, TZvTextEllipsis ellipsis, bool wordWrap,
                   bool rightToLeft = false);

/// The flags WriteCellText measures and draws with.
int cellTextFlags(TAlignment alignment, bool wordWrap);

enum class TIndicatorGlyph { None, Arrow, Edit, Insert, MultiDot, MultiArrow };
inline constexpr int kIndicatorGlyphWidth = 6;
inline constexpr int kIndicatorGlyphHeight = 11;
/// Draws an indicator glyph (6 x 11) with its top-left corner at `topLeft`.
void drawIndicatorGlyph(QPainter& painter, QPoint topLeft, TIndicatorGlyph glyph);

inline constexpr int kSortArrowSize = 10;
/// Draws the 10 x 10 sort arrow (up for ascending) centred in `rect`.
void drawSortArrow(QPainter& painter, const QRect& rect, TZvSortType type);

enum class TFieldGlyph { Blob, Memo, Picture, Ole };
inline constexpr int kFieldGlyphWidth = 18;
inline constexpr int kFieldGlyphHeight = 14;
/// Draws the 18 x 14 glyph of a field kind centred in `rect`.
void drawFieldGlyph(QPainter& painter, const QRect& rect, TFieldGlyph glyph);

/// The popup marker of the indicator's title cell: a black triangle pointing down.
void drawPopupMarker(QPainter& painter, const QRect& rect);

/// A raised (or sunken) one-pixel edge inside `rect`.
void drawEdge(QPainter& painter, const QRect& rect, bool sunken, const QPalette& palette);

/// Width of a progress bar in a cell `width` pixels wide: the share of `value` between `min` and
/// `max`, kept within 0 and `width`; 0 when `min` equals `max`.
int progressBarWidth(double value, double min, double max, int width);

}  // namespace zav::widgets
