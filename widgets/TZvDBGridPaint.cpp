// How the data grid paints itself: background, title row with bands and sort markers, indicator
// column, data cells with their row colours, grid lines and the footer band.

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "TZvDBGrid.h"
#include "ZvDBGridDrawing.h"
#include "ZvDBGridFooter.h"
#include "ZvDataSource.h"
#include "ZvDatasetModel.h"

namespace zav::widgets {

namespace {

// Colour count passed to every GradientFillRect call in this file.
constexpr int kGradientColors = 255;
// Colour of every strip drawn by drawGridLines.
const QColor kLineColor(0xC0, 0xC0, 0xC0);

}  // namespace

// Paints the viewport in layers: background, title row, data rows with their indicator cells, grid
// lines, then bands, so later layers cover earlier ones.
void TZvDBGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  drawBackground(painter);
  const std::vector<int> shown = shownColumns();
  if (options_ & dgTitles) {
    drawIndicatorTitle(painter);
    for (int dataCol : shown) drawTitleCell(painter, dataCol);
  }
  if (linkActive()) {
    // One row beyond VisibleRowCount() covers a partly visible bottom row, capped by the records
    // left below topRow_. Example: 100 records, topRow_ 95 and 10 visible rows give min(11, 5) = 5
    // rows.
    const int rows = std::min(VisibleRowCount() + 1, source_->recordCount() - topRow_);
    for (int bufferRow = 0; bufferRow < rows; ++bufferRow) {
      drawIndicatorCell(painter, bufferRow);
      for (int dataCol : shown) drawDataCell(painter, dataCol, bufferRow);
    }
  }
  drawGridLines(painter);
  // Bands go over the title cells and the lines between them, once per run of columns.
  if ((options_ & dgTitles) && (exOptions_ & eoDrawBands)) {
    QRect last;
    for (int dataCol : shown) {
      const QRect band = bandRect(dataCol);
      // Adjacent columns of one band return equal rectangles, so comparing with the previous one
      // draws each run once; columns with an empty band rectangle are skipped.
      if (band.isEmpty() || band == last) continue;
      drawBand(painter, dataCol);
      last = band;
    }
  }
}

// Fill precedence: a non-null style background, then the wallpaper gradient when it has a
// direction, then the plain grid colour. OnDrawBackground runs after the fill, so it paints on
// top.
void TZvDBGrid::drawBackground(QPainter& painter) {
  const QRect area = viewport()->rect();
  const TZvDBGridStyle& style = *style_;
  if (!style.Background().isNull()) {
    painter.fillRect(area, QBrush(style.Background()));
  } else if (style.Wallpaper().Direction() != fdNone) {
    GradientFillRect(painter, area, style.Wallpaper().StartColor(), style.Wallpaper().EndColor(),
                     style.Wallpaper().Direction(), kGradientColors, palette());
  } else {
    painter.fillRect(area, resolveColor(color_, palette()));
  }
  if (OnDrawBackground) OnDrawBackground();
}

// Draws the raised or sunken edge only when the grid is not flat, then fills an area shrunk by one
// pixel per side when column lines are on, leaving the edge intact. A title gradient with a
// direction overrides the given brush colour.
void TZvDBGrid::drawFixedFrame(QPainter& painter, const QRect& rect, TColor brush, bool sunken) {
  if (!flat_) drawEdge(painter, rect, sunken, palette());
  const QRect inner = ((options_ & dgColLines) && !flat_) ? rect.adjusted(1, 1, -1, -1) : rect;
  const TZvGradientDraw& title = style_->Title();
  if (title.Direction() == fdNone)
    painter.fillRect(inner, resolveColor(brush, palette()));
  else
    GradientFillRect(painter, inner, title.StartColor(), title.EndColor(), title.Direction(),
                     kGradientColors, palette());
}

void TZvDBGrid::drawIndicatorTitle(QPainter& painter) {
  // Column -1 with row -1 is the cell above the indicator column; an empty rectangle means it is
  // not shown.
  const QRect rect = cellRect(-1, -1);
  if (rect.isEmpty()) return;
  drawFixedFrame(painter, rect, fixedColor_, false);
  if (exOptions_ & eoStandardPopup) drawPopupMarker(painter, rect);
}

// Fills the band with the style's band gradient or the column's title colour, then writes the
// caption from bands_ centred inside a one-pixel inset.
void TZvDBGrid::drawBand(QPainter& painter, int dataCol) {
  const TZvDBColumn& col = column(dataCol);
  QRect rect = bandRect(dataCol);
  if (rect.isEmpty()) return;
  const TZvGradientDraw& bands = style_->Bands();
  if (bands.Direction() != fdNone)
    GradientFillRect(painter, rect, bands.StartColor(), bands.EndColor(), bands.Direction(),
                     kGradientColors, palette());
  else
    painter.fillRect(rect, resolveColor(col.Title().Color, palette()));
  painter.setFont(bandsFont_);
  painter.setPen(resolveColor(col.Title().FontColor, palette()));
  WriteCellText(painter, rect.adjusted(1, 1, -1, -1), 2, 2, bands_[col.BandIndex()],
                TAlignment::taCenter, teNone, exOptions_ & eoTitleWordWrap);
  if (!flat_) drawEdge(painter, rect, false, palette());
}

void TZvDBGrid::drawTitleCell(QPainter& painter, int dataCol) {
  const QRect rect = cellRect(dataCol, -1);
  if (rect.isEmpty()) return;
  TZvDBColumn& col = column(dataCol);
  // The title is drawn sunken while it is the selected column under eoSelectedTitle, or the
  // pressed title button under eoTitleButtons once titlePressedDrawn_ is set; a pressed caption
  // also shifts by one pixel.
  const bool selectedTitle = (exOptions_ & eoSelectedTitle) && dataCol == selectedCol_;
  const bool pressed = (exOptions_ & eoTitleButtons) && dataCol == pressedTitle_ && titlePressedDrawn_;
  drawFixedFrame(painter, rect, col.Title().Color, selectedTitle || pressed);

  // The caption area starts titleTextTop() below the cell top and gives up sortMarkerRoom(col)
  // pixels on the right for the sort arrow.
  QRect area = rect.adjusted(0, titleTextTop(), 0, 0);
  if (pressed) area.translate(1, 1);
  const int room = sortMarkerRoom(col);
  const QRect caption = area.adjusted(0, 0, -room, 0);
  // With defaultDrawing_ off, only the frame, the sort marker and the OnDrawColumnTitle hook are
  // drawn.
  if (defaultDrawing_) {
    painter.setFont(col.titleFont());
    painter.setPen(resolveColor(col.Title().FontColor, palette()));
    WriteCellText(painter, caption, 2, 2, col.titleCaption(), col.Title().Alignment, teNone,
                  exOptions_ & eoTitleWordWrap);
  }
  if (room > 0) {
    const QRect marker(caption.right() + 1, area.top(), room, area.height());
    drawSortArrow(painter, marker, col.SortType());
    // The sort caption goes in the lower half of the marker area, under the arrow, in a fixed
    // small font.
    if (!col.SortCaption().isEmpty()) {
      QFont small(QStringLiteral("Small Fonts"));
      small.setPointSize(5);
      painter.setFont(small);
      painter.setPen(Qt::black);
      painter.drawText(marker.adjusted(0, marker.height() / 2, 0, 0), Qt::AlignCenter,
                       col.SortCaption());
    }
  }
  // The hook receives the full cell rectangle, not the caption area.
  if (OnDrawColumnTitle) OnDrawColumnTitle(painter, rect, dataCol, col);
}

void TZvDBGrid::drawIndicatorCell(QPainter& painter, int bufferRow) {
  const QRect rect = cellRect(-1, bufferRow);
  if (rect.isEmpty()) return;
  drawFixedFrame(painter, rect, fixedColor_, false);
  // inset is 1 with both line kinds and 2 otherwise; the rectangle then shrinks by inset - 1, that
  // is 0 or 1 pixel per side.
  const int inset = ((options_ & dgColLines) && (options_ & dgRowLines)) ? 1 : 2;
  const QRect inner = rect.adjusted(inset - 1, inset - 1, -(inset - 1), -(inset - 1));
  const int row = topRow_ + bufferRow;
  const bool current = row == source_->currentRow();
  const bool selected = IsRowSelected(row);
  TIndicatorGlyph glyph = TIndicatorGlyph::None;
  // On the current row the glyph follows the dataset state: Edit or Insert while editing,
  // otherwise MultiArrow when the row is also selected under dgMultiSelect, else Arrow. Other rows
  // show MultiDot when selected and no glyph otherwise.
  if (current) {
    const db::DatasetState state = source_->state();
    glyph = state == db::DatasetState::Edit     ? TIndicatorGlyph::Edit
            : state == db::DatasetState::Insert ? TIndicatorGlyph::Insert
            : selected && (options_ & dgMultiSelect) ? TIndicatorGlyph::MultiArrow
                                                     : TIndicatorGlyph::Arrow;
  } else if (selected) {
    glyph = TIndicatorGlyph::MultiDot;
  }
  // The glyph sits against the right edge, vertically centred; the optional check box and the row
  // number go to its left, each narrowing textRight.
  const int glyphLeft = inner.right() - kIndicatorGlyphWidth - 1;
  drawIndicatorGlyph(painter, QPoint(glyphLeft, inner.top() + (inner.height() - kIndicatorGlyphHeight) / 2),
                     glyph);
  int textRight = glyphLeft - 1;
  if (exOptions_ & eoCheckBoxSelect) {
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QStyleOptionButton option;
    option.rect = QRect(glyphLeft - box - 1, inner.top() + (inner.height() - box) / 2, box, box);
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    textRight = option.rect.left() - 1;
  }
  // Numbers count screen rows, not records: bufferRow 0 shows 1 whatever topRow_ is.
  if (exOptions_ & eoRowNumber) {
    painter.setFont(font());
    painter.setPen(resolveColor(clBtnText, palette()));
    WriteCellText(painter, QRect(QPoint(inner.left(), inner.top()), QPoint(textRight, inner.bottom())),
                  0, 1, QString::number(bufferRow + 1), TAlignment::taRightJustify, teNone, false);
  }
}

// The current row is highlighted in every column under dgRowSelect, otherwise only in
// selectedCol_, and only while the grid has focus or dgAlwaysShowSelection is set. Rows in the
// multi-selection are highlighted in every column regardless of focus.
bool TZvDBGrid::isHighlighted(int dataCol, int row) const {
  const bool selectedCell = row == source_->currentRow() &&
                            ((options_ & dgRowSelect) || dataCol == selectedCol_);
  return (selectedCell && ((options_ & dgAlwaysShowSelection) || hasFocus())) || IsRowSelected(row);
}

void TZvDBGrid::drawDataCell(QPainter& painter, int dataCol, int bufferRow) {
  const QRect rect = cellRect(dataCol, bufferRow);
  if (rect.isEmpty()) return;
  TZvDBColumn& col = column(dataCol);
  const int row = topRow_ + bufferRow;
  const bool highlighted = isHighlighted(dataCol, row);
  // Columns before fixedCols_ keep the fixed look unless eoFixedLikeColumn is set; such cells get
  // no alternating colours and may get a raised edge.
  const bool fixedLook = dataCol < fixedCols_ && !(exOptions_ & eoFixedLikeColumn);
  TColor background = highlighted ? clHighlight : col.Color();
  TColor fontColor = highlighted ? clHighlightText : col.FontColor();
  // Alternating colours replace only the grid's own colour, so a column with its own colour keeps
  // it. They follow screen position: bufferRows 0, 2 and 4 take OddColor, counting the first
  // visible row as row one.
  if (!highlighted && !fixedLook && style_->Style() != gsNormal && background == color_)
    background = bufferRow % 2 == 0 ? style_->OddColor() : style_->EvenColor();
  QFont cellFont = col.Font();
  const int field = fieldOf(col);
  // OnGetCellParams sees the field index, the font, the background and the highlight flag before
  // the cell is assembled; the font colour is not passed to it.
  if (OnGetCellParams) OnGetCellParams(field, cellFont, background, highlighted);

  TZvColumnCell cell{painter, rect, dataCol, col, row, bufferRow, highlighted, cellFont,
                     fontColor, background, model_->text(row, dataCol)};
  // Default content is drawn first and OnDrawColumnCell afterwards, so the hook paints on top; the
  // hook runs even with defaultDrawing_ off.
  if (defaultDrawing_) drawCellContent(cell);
  if (OnDrawColumnCell) OnDrawColumnCell(*this, cell);
  if (fixedLook && (options_ & dgColLines) && (options_ & dgRowLines) && !flat_)
    drawEdge(painter, rect, false, palette());
  // The focus rectangle marks the single current cell only in cell mode, without dgRowSelect,
  // while the grid has focus.
  if (defaultDrawing_ && highlighted && !(options_ & dgRowSelect) && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.rect = rect;
    focus.palette = palette();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// Tries the special renderings in order and returns after the first that applies: memo glyph for
// long text, grouping band, boolean check box, then the column's in-place editor kind. Password
// and hyperlink only adjust the cell and fall through to DefaultDrawColumnCell.
void TZvDBGrid::drawCellContent(TZvColumnCell& cell) {
  QPainter& painter = cell.Canvas;
  const int field = fieldOf(cell.Column);
  const ZvFieldInfo info = field >= 0 ? source_->fieldInfo(field) : ZvFieldInfo{};
  const QColor background = resolveColor(cell.Background, palette());
  if ((exOptions_ & eoShowGlyphs) && info.longText) {
    painter.fillRect(cell.Rect, background);
    drawFieldGlyph(painter, cell.Rect, TFieldGlyph::Memo);
    return;
  }
  if (drawGroupingCell(cell)) return;
  if ((exOptions_ & eoBooleanAsCheckBox) && info.boolean) {
    painter.fillRect(cell.Rect, background);
    const db::Value value = source_->value(cell.Row, field);
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QStyleOptionButton option;
    option.rect = QRect(cell.Rect.center().x() - box / 2, cell.Rect.center().y() - box / 2, box, box);
    const bool checked = !value.isNull() && value.asBoolean();
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    return;
  }
  switch (cell.Column.InplaceEditor()) {
    case ieProgressbar: {
      painter.fillRect(cell.Rect, background);
      const db::Value value = source_->value(cell.Row, field);
      // Values that are not numbers are treated as 0.
      const double number = value.kind() == db::ValueKind::Number ? value.asNumber() : 0.0;
      const int width = progressBarWidth(number, cell.Column.ProgressMin, cell.Column.ProgressMax,
                                         cell.Rect.width());
      painter.fillRect(QRect(cell.Rect.left(), cell.Rect.top(), width, cell.Rect.height()),
                       resolveColor(cell.Column.ProgressColor, palette()));
      return;
    }
    case iePassword:
      // Masks the text with one PasswordChar per character, so a five-character value shows five
      // mask characters.
      cell.Text = QString(cell.Text.size(), cell.Column.PasswordChar);
      break;
    case ieHyperlink:
      cell.Font.setUnderline(true);
      cell.FontColor = 0xFF0000;
      break;
    case ieButton: {
      QStyleOptionButton option;
      option.rect = cell.Rect;
      option.text = cell.Text;
      option.state = QStyle::State_Enabled | QStyle::State_Raised;
      // The push button draws its own face and text, so no default drawing follows.
      style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
      return;
    }
    default: break;
  }
  DefaultDrawColumnCell(cell);
}

// Returns true after painting one band across the row when the cell's text matches a grouping
// expression, and the caller then skips all other drawing for the cell. Groupings are tried in
// order, the first match wins, and empty expressions are skipped.
bool TZvDBGrid::drawGroupingCell(TZvColumnCell& cell) {
  if (groupings_.empty() || !OnExpression) return false;
  for (const TZvGrouping& grouping : groupings_) {
    if (grouping.Expression.isEmpty()) continue;
    bool matches = false;
    // OnExpression reports the match through its third argument.
    OnExpression(grouping.Expression, cell.Text, matches);
    if (!matches) continue;
    // One band from the indicator to the last column's right edge.
    const std::vector<int> shown = shownColumns();
    int right = viewport()->width();
    // Scans the shown columns from the right for the first with a visible cell in this row; its
    // right edge ends the band, or the viewport width when none is visible.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      const QRect last = cellRect(*it, cell.BufferRow);
      if (!last.isEmpty()) {
        right = last.right() + 1;
        break;
      }
    }
    // The band starts just past the indicator column when it is shown, else at x = 1.
    const int left = (options_ & dgIndicator) ? widthOfIndicator_ + 1 : 1;
    const QRect band(QPoint(left, cell.Rect.top()), QPoint(right - 1, cell.Rect.bottom()));
    bool defaultDrawing = true;
    // OnDrawGroupingCell may clear defaultDrawing to take over the band's painting.
    if (OnDrawGroupingCell) OnDrawGroupingCell(cell.Canvas, band, grouping, cell.Text, defaultDrawing);
    if (defaultDrawing) {
      const TZvGradientDraw& gradient = style_->Grouping();
      if (gradient.Direction() != fdNone)
        GradientFillRect(cell.Canvas, band, gradient.StartColor(), gradient.EndColor(),
                         gradient.Direction(), kGradientColors, palette());
      else
        cell.Canvas.fillRect(band, resolveColor(grouping.Color, palette()));
      cell.Canvas.setFont(grouping.Font);
      cell.Canvas.setPen(resolveColor(grouping.FontColor, palette()));
      WriteCellText(cell.Canvas, band, 2, 2, cell.Text, cell.Column.Alignment(), teNone,
                    exOptions_ & eoTitleWordWrap);
    }
    return true;
  }
  return false;
}

// Plain drawing: background fill, font and pen, then single-line text with the column's alignment
// and ellipsis setting.
void TZvDBGrid::DefaultDrawColumnCell(TZvColumnCell& cell) {
  QPainter& painter = cell.Canvas;
  painter.fillRect(cell.Rect, resolveColor(cell.Background, palette()));
  painter.setFont(cell.Font);
  painter.setPen(resolveColor(cell.FontColor, palette()));
  WriteCellText(painter, cell.Rect, 2, 2, cell.Text, cell.Column.Alignment(),
                cell.Column.TextEllipsis(), false);
}

// Draws lines as filled strips: vertical ones from the top down to the bottom of the last painted
// row, then horizontal ones across to the right edge of the last column.
void TZvDBGrid::drawGridLines(QPainter& painter) {
  const int colLine = lineWidth(dgColLines);
  const int rowLine = lineWidth(dgRowLines);
  if (colLine == 0 && rowLine == 0) return;
  const int rows = linkActive() ? std::min(VisibleRowCount() + 1, source_->recordCount() - topRow_) : 0;
  int bottom = titleRowHeight();
  if (rows > 0) bottom = cellRect(-1, rows - 1).isEmpty()
                             ? titleRowHeight() + rowLine + rows * (defaultRowHeight_ + rowLine)
                             : cellRect(-1, rows - 1).bottom() + 1 + rowLine;
  else if (options_ & dgTitles) bottom += rowLine;
  int right = 0;
  auto verticalLine = [&](int x) {
    if (colLine > 0) painter.fillRect(x, 0, colLine, bottom, kLineColor);
    // right advances even when colLine is 0, so the horizontal lines still know how far to reach.
    right = x + colLine;
  };
  if (options_ & dgIndicator) verticalLine(widthOfIndicator_);
  for (int dataCol : shownColumns()) {
    // Takes the title cell and falls back to the first data row when it is empty; the loop stops
    // at the first column with neither.
    const QRect rect = cellRect(dataCol, -1).isEmpty() ? cellRect(dataCol, 0) : cellRect(dataCol, -1);
    if (rect.isEmpty()) break;
    verticalLine(rect.right() + 1);
  }
  if (rowLine == 0) return;
  if (options_ & dgTitles) painter.fillRect(0, titleRowHeight(), right, rowLine, kLineColor);
  for (int bufferRow = 0; bufferRow < rows; ++bufferRow) {
    const int y = titleRowHeight() + ((options_ & dgTitles) ? rowLine : 0) +
                  bufferRow * (defaultRowHeight_ + rowLine) + defaultRowHeight_;
    painter.fillRect(0, y, right, rowLine, kLineColor);
  }
}

// --- footer ---

ZvGridFooter::ZvGridFooter(TZvDBGrid* grid) : QWidget(grid), grid_(grid) {
  // The footer paints every pixel itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZvGridFooter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // All drawing is delegated to the grid, which holds the column geometry.
  grid_->paintFooter(painter, rect());
}

// Paints the footer band under the data columns with a one-pixel frame, then, while the link is
// active, a sunken cell for each column that has footer text.
void TZvDBGrid::paintFooter(QPainter& painter, const QRect& footer) {
  const QPalette& colors = palette();
  painter.fillRect(footer, resolveColor(color_, colors));
  int lastRight = 0;
  const std::vector<int> shown = shownColumns();
  for (int dataCol : shown) {
    // Only title rectangles count here, so with titles hidden lastRight stays 0 and the band spans
    // the whole footer width.
    const QRect rect = cellRect(dataCol, -1).isEmpty() ? QRect() : cellRect(dataCol, -1);
    if (!rect.isEmpty()) lastRight = rect.right() + 1;
  }
  if (shown.empty() || lastRight == 0) lastRight = footer.width() - 1;
  const QRect band(0, 0, lastRight, footer.height());
  painter.fillRect(band, resolveColor(footerColor_, colors));
  // Black top, right and bottom lines, with white lines just inside the top and left, frame the
  // band.
  painter.fillRect(0, 0, lastRight + 1, 1, Qt::black);
  painter.fillRect(lastRight, 0, 1, footer.height(), Qt::black);
  painter.fillRect(0, 1, lastRight, 1, Qt::white);
  painter.fillRect(0, 1, 1, footer.height() - 1, Qt::white);
  painter.fillRect(0, footer.height() - 1, lastRight, 1, Qt::black);
  if (!linkActive()) return;
  for (int dataCol : shown) {
    const QRect title = cellRect(dataCol, -1).isEmpty() ? cellRect(dataCol, 0) : cellRect(dataCol, -1);
    if (title.isEmpty()) continue;
    TZvDBColumn& col = column(dataCol);
    // Each footer cell spans its column horizontally and leaves two pixels above and below.
    const QRect cell(title.left(), 2, title.width(), footer.height() - 4);
    QString text = col.FooterValue().toString();
    bool defaultDrawing = true;
    // OnDrawFooterCell may clear defaultDrawing, and cells whose text ends up empty are left as
    // plain band.
    if (OnDrawFooterCell) OnDrawFooterCell(painter, cell, fieldOf(col), text, defaultDrawing);
    if (!defaultDrawing || text.isEmpty()) continue;
    const TZvGradientDraw& gradient = style_->Footer();
    if (gradient.Direction() != fdNone)
      GradientFillRect(painter, cell, gradient.StartColor(), gradient.EndColor(), gradient.Direction(),
                       kGradientColors, colors);
    else
      painter.fillRect(cell, resolveColor(footerColor_, colors));
    drawEdge(painter, cell, true, colors);
    painter.setFont(font());
    painter.setPen(resolveColor(clWindowText, colors));
    WriteCellText(painter, cell.adjusted(1, 1, -1, -1), 2, 1, text, col.Alignment(), teNone, false);
  }
}

}  // namespace zav::widgets
