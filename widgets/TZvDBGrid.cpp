/*
 * Shows a dataset as a scrolling grid: a ZvDatasetModel wraps the bound ZvDataSource, and the grid
 * reacts to its reset and cursor signals by clamping its scroll state (topRow_, leftCol_,
 * selectedCol_) and recomputing its layout. Columns are either made from the dataset's fields
 * while defaultColumns_ is set, or added by hand, and each column calls back into columnChanged,
 * invalidateTitle or UpdateFooter when its settings change. LayoutChanged is the central recompute
 * and does nothing while layoutBusy_ is set. Row selection is kept as bookmark keys, not row
 * numbers.
 */
#include "TZvDBGrid.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ZvDBGridDrawing.h"
#include "ZvDBGridFooter.h"
#include "ZvDataSource.h"
#include "ZvDatasetModel.h"

namespace zav::widgets {

// style_ reads the grid's colour and repaints the viewport through these lambdas, and titleHeight_
// asks for a relayout whenever its kind or count changes.
TZvDBGrid::TZvDBGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      model_(std::make_unique<ZvDatasetModel>()),
      style_(std::make_unique<TZvDBGridStyle>([this] { return color_; }, [this] { viewport()->update(); })),
      titleHeight_(std::make_unique<TZvDBGTitleHeight>([this] { LayoutChanged(); })) {
  titleFont_ = font();
  bandsFont_ = titleFont_;
  style_->initColors(color_, color_);
  titleHeight_->setPixelCount(defaultRowHeight_);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  footer_ = new ZvGridFooter(this);
  footer_->hide();
  connect(model_.get(), &QAbstractItemModel::modelReset, this, &TZvDBGrid::onDataChanged);
  connect(model_.get(), &ZvDatasetModel::currentRowChanged, this, &TZvDBGrid::onCursorMoved);
  setScrollBars(ssBoth);
  // LayoutChanged returns at once while layoutBusy_ is set, so the flag is cleared before the
  // first full layout runs.
  layoutBusy_ = false;
  LayoutChanged();
}

// The layout is written only when eoAutoSave is set.
TZvDBGrid::~TZvDBGrid() {
  if (!(exOptions_ & eoAutoSave)) return;
  try {
    SaveLayout(registryKey_, registrySection_);
  } catch (const std::exception& error) {
    // A destructor cannot pass the failure on; the layout is only a convenience.
    qWarning("%s", error.what());
  }
}

// --- binding ---

void TZvDBGrid::setDataSource(ZvDataSource* source) {
  // Only the old source's destroyed hook is dropped here; the model is pointed at the new source
  // further down.
  if (source_) disconnect(source_, &QObject::destroyed, this, nullptr);
  source_ = source;
  // Connected before the model is, so the grid forgets a destroyed source before it repaints.
  if (source_)
    connect(source_, &QObject::destroyed, this, [this] {
      source_ = nullptr;
      onDataChanged();
    });
  model_->setSource(source);
  onDataChanged();
}

bool TZvDBGrid::linkActive() const { return source_ && source_->isActive(); }

// Default columns are rebuilt first because the clamps below depend on the column count; e.g. 3
// columns with fixedCols_ 5 gives fixed 3 and leftCol_ clamped to [3, 3].
void TZvDBGrid::onDataChanged() {
  if (defaultColumns_) makeDefaultColumns();
  topRow_ = std::clamp(topRow_, 0, lastTopRow());
  const int fixed = std::min(fixedCols_, columnCount());
  leftCol_ = std::clamp(leftCol_, fixed, std::max(fixed, columnCount() - 1));
  selectedCol_ = std::clamp(selectedCol_, 0, std::max(0, columnCount() - 1));
  if (!linkActive()) selected_.clear();
  scrollToCurrent();
  LayoutChanged();
}

void TZvDBGrid::onCursorMoved() {
  scrollToCurrent();
  updateScrollBars();
  viewport()->update();
}

void TZvDBGrid::makeDefaultColumns() {
  // Without columns of its own the grid shows every field of the dataset; the columns are made
  // again only when the fields change, so widths set by the user stay.
  QStringList fields;
  if (linkActive())
    for (int field = 0; field < source_->fieldCount(); ++field) fields << source_->fieldInfo(field).name;
  QStringList current;
  for (const auto& column : columns_) current << column->FieldName();
  // The same field names in the same order keep the existing columns and their widths.
  if (fields == current) return;
  columns_.clear();
  if (linkActive()) {
    for (int field = 0; field < source_->fieldCount(); ++field) {
      const ZvFieldInfo info = source_->fieldInfo(field);
      auto column = std::make_unique<TZvDBColumn>(nullptr);  // joins the grid once set up
      column->setFieldName(info.name);
      // Display width is capped at 40 characters; the column takes the wider of that many zeros in
      // the cell font and the field name in the title font, plus 4. E.g. 10 characters of 7 px
      // against a 50 px name gives max(70, 50) + 4 = 74.
      const int chars = std::min(info.displayWidth, 40);
      column->setWidth(std::max(QFontMetrics(font()).horizontalAdvance(QString(chars, QLatin1Char('0'))),
                                QFontMetrics(titleFont_).horizontalAdvance(info.name)) + 4);
      // grid_ is set only after the setters above, so they notify nothing and one resync follows
      // for all columns.
      column->grid_ = this;
      columns_.push_back(std::move(column));
    }
  }
  syncModelColumns();
}

void TZvDBGrid::syncModelColumns() {
  QStringList fields;
  QStringList titles;
  for (const auto& column : columns_) {
    fields << column->FieldName();
    titles << column->titleCaption();
  }
  QSignalBlocker block(model_.get());  // the grid is already redrawing
  model_->setColumns(std::move(fields), titles);
}

int TZvDBGrid::fieldOf(const TZvDBColumn& column) const {
  return source_ ? source_->fieldIndex(column.FieldName()) : -1;
}

// Moves topRow_ the least needed to show the current row: with 10 visible rows, topRow_ 0 and row
// 15, topRow_ becomes 6, then is clamped to lastTopRow.
void TZvDBGrid::scrollToCurrent() {
  if (!linkActive()) return;
  const int row = source_->currentRow();
  if (row < 0) return;
  const int visible = std::max(1, VisibleRowCount());
  if (row < topRow_) topRow_ = row;
  else if (row >= topRow_ + visible) topRow_ = row - visible + 1;
  topRow_ = std::clamp(topRow_, 0, lastTopRow());
}

int TZvDBGrid::lastTopRow() const {
  // A window that is not laid out yet counts as one row: once it is shown, the next call pulls
  // the rows back down so that they fill it.
  const int count = linkActive() ? source_->recordCount() : 0;
  // E.g. 100 records and 10 visible rows give 90 as the highest top row.
  return std::max(0, count - std::max(1, VisibleRowCount()));
}

// An empty dataset causes no move; any other row is clamped to [0, recordCount - 1].
void TZvDBGrid::moveToRecord(int row) {
  if (!linkActive() || source_->recordCount() == 0) return;
  source_->moveTo(std::clamp(row, 0, source_->recordCount() - 1));
}

void TZvDBGrid::moveBy(int distance) {
  if (!linkActive()) return;
  moveToRecord(source_->currentRow() + distance);
}

// --- columns ---

TZvDBColumn& TZvDBGrid::addColumn(const QString& fieldName, const QString& caption, int width) {
  // The first hand-added column drops the automatic columns and stops makeDefaultColumns from
  // rebuilding them on data changes.
  if (defaultColumns_) {
    columns_.clear();
    defaultColumns_ = false;
  }
  // The column is set up before grid_ is set, so its setters notify nothing; one
  // columnChanged(true) follows. The returned reference is destroyed by clearColumns.
  auto column = std::make_unique<TZvDBColumn>(nullptr);
  column->setFieldName(fieldName);
  column->setTitleCaption(caption);
  if (width >= 0) column->setWidth(width);
  TZvDBColumn& added = *column;
  columns_.push_back(std::move(column));
  added.grid_ = this;
  columnChanged(true);
  return added;
}

// defaultColumns_ is cleared so the grid stays empty rather than rebuilding columns from the
// fields.
void TZvDBGrid::clearColumns() {
  columns_.clear();
  defaultColumns_ = false;
  selectedCol_ = 0;
  leftCol_ = fixedCols_;
  columnChanged(true);
}

// Fixed columns are always shown, so only a scrolling column moves leftCol_; the loop steps right
// until cellRect finds the column starting inside the viewport, and it stops at the selected
// column at the latest.
void TZvDBGrid::setSelectedIndex(int index) {
  if (columns_.empty()) return;
  selectedCol_ = std::clamp(index, 0, columnCount() - 1);
  // Keep the selected column in view.
  if (selectedCol_ >= fixedCols_) {
    if (selectedCol_ < leftCol_) setLeftCol(selectedCol_);
    while (leftCol_ < selectedCol_ && cellRect(selectedCol_, -1).isEmpty()) setLeftCol(leftCol_ + 1);
  }
  viewport()->update();
}

// A layout change first resyncs the model's field names and captions, because the relayout
// measures titles through them.
void TZvDBGrid::columnChanged(bool layout) {
  if (layout) {
    syncModelColumns();
    LayoutChanged();
  } else {
    viewport()->update();
  }
}

// Only the title strip is repainted.
void TZvDBGrid::invalidateTitle() { viewport()->update(0, 0, viewport()->width(), titleRowHeight()); }

// --- properties ---

void TZvDBGrid::setOptions(TGridOptions options) {
  if (options_ == options) return;
  options_ = options;
  // Turning multi-select off drops any selection made under it.
  if (!(options_ & dgMultiSelect)) clearSelection();
  LayoutChanged();
}

void TZvDBGrid::setExOptions(TExOptions options) {
  if (exOptions_ == options) return;
  exOptions_ = options;
  // The check-box indicator width is 4 px of padding with both line kinds on, 8 otherwise, plus
  // the style's indicator and glyph widths. Toggling eoCheckBoxSelect swaps between 11 and this
  // width only when the indicator still holds the other default, so a width set by the user stays.
  const int checkWidth = (((options_ & dgColLines) && (options_ & dgRowLines)) ? 4 : 8) +
                         style()->pixelMetric(QStyle::PM_IndicatorWidth) + kIndicatorGlyphWidth;
  if (!(exOptions_ & eoCheckBoxSelect) && widthOfIndicator_ == checkWidth) widthOfIndicator_ = 11;
  if ((exOptions_ & eoCheckBoxSelect) && widthOfIndicator_ == 11) widthOfIndicator_ = checkWidth;
  LayoutChanged();
}

void TZvDBGrid::setFlat(bool flat) {
  if (flat_ == flat) return;
  flat_ = flat;
  viewport()->update();
}

void TZvDBGrid::setColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  viewport()->update();
}

void TZvDBGrid::setFixedColor(TColor color) {
  fixedColor_ = color;
  viewport()->update();
}

void TZvDBGrid::setTitleFont(const QFont& font) {
  titleFont_ = font;
  LayoutChanged();
}

void TZvDBGrid::setBands(const QStringList& bands) {
  bands_ = bands;
  LayoutChanged();
}

void TZvDBGrid::setBandsFont(const QFont& font) {
  bandsFont_ = font;
  viewport()->update();
}

void TZvDBGrid::setFooterColor(TColor color) {
  footerColor_ = color;
  LayoutChanged();
}

void TZvDBGrid::setFooterHeight(int height) {
  footerHeight_ = std::max(0, height);
  LayoutChanged();
}

void TZvDBGrid::setGridLineWidth(int width) {
  gridLineWidth_ = std::max(0, width);
  LayoutChanged();
}

// With check boxes on, the width never falls below the check-box width, and it never falls below
// 11 in any case.
void TZvDBGrid::setWidthOfIndicator(int width) {
  if (exOptions_ & eoCheckBoxSelect) {
    const int unit = ((options_ & dgColLines) && (options_ & dgRowLines)) ? 4 : 8;
    width = std::max(width, unit + style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                kIndicatorGlyphWidth);
  }
  widthOfIndicator_ = std::max(width, 11);
  LayoutChanged();
}

void TZvDBGrid::setDefaultRowHeight(int height) {
  // A height of 0 is ignored.
  if (height == defaultRowHeight_ || height == 0) return;
  defaultRowHeight_ = height;
  LayoutChanged();
}

void TZvDBGrid::setFixedCols(int count) {
  fixedCols_ = std::max(0, count);
  // leftCol_ is raised to at least the first non-fixed column.
  leftCol_ = std::max(leftCol_, std::min(fixedCols_, columnCount()));
  LayoutChanged();
}

void TZvDBGrid::setScrollBars(TScrollStyle bars) {
  scrollBars_ = bars;
  const bool horizontal = bars == ssHorizontal || bars == ssBoth;
  const bool vertical = bars == ssVertical || bars == ssBoth;
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  updateScrollBars();
}

// Auto width runs only after layoutBusy_ is cleared, since OptimizeColumnWidths returns early
// while the flag is set.
void TZvDBGrid::Loaded() {
  if (exOptions_ & eoAutoLoad) LoadLayout(registryKey_, registrySection_);
  layoutBusy_ = false;
  if (exOptions_ & eoAutoWidth) OptimizeColumnWidths();
}

// --- geometry ---

int TZvDBGrid::lineWidth(TGridOption lines) const { return (options_ & lines) ? gridLineWidth_ : 0; }

int TZvDBGrid::indicatorWidth() const { return (options_ & dgIndicator) ? widthOfIndicator_ : 0; }

int TZvDBGrid::titleRowHeight() const { return (options_ & dgTitles) ? titleHeightValue_ : 0; }

// Counts whole rows only: a 200 px viewport, a 20 px title, 1 px lines and 18 px rows give a top
// of 21, a pitch of 19 and a room of 179, so 9 rows. It gives 0 only when there is no room at all.
int TZvDBGrid::VisibleRowCount() const {
  const int top = titleRowHeight() + ((options_ & dgTitles) ? lineWidth(dgRowLines) : 0);
  const int pitch = defaultRowHeight_ + lineWidth(dgRowLines);
  const int room = viewport()->height() - top;
  return room <= 0 ? 0 : std::max(1, room / pitch);
}

// Fixed columns come first, then the visible columns from leftCol_ on; hidden columns and columns
// scrolled off to the left are left out.
std::vector<int> TZvDBGrid::shownColumns() const {
  std::vector<int> shown;
  const int fixed = std::min(fixedCols_, columnCount());
  for (int i = 0; i < fixed; ++i)
    if (columns_[static_cast<std::size_t>(i)]->Visible()) shown.push_back(i);
  for (int i = std::max(leftCol_, fixed); i < columnCount(); ++i)
    if (columns_[static_cast<std::size_t>(i)]->Visible()) shown.push_back(i);
  return shown;
}

// A bufferRow of -1 means the title row and a negative dataCol means the indicator. The result is
// empty for hidden columns, scrolled-off columns and columns starting at or past the right edge; a
// column that only starts inside the viewport is returned at its full width. With an 11 px
// indicator, 1 px lines and a first column of 64, the second column starts at 12 + 64 + 1 = 77.
QRect TZvDBGrid::cellRect(int dataCol, int bufferRow) const {
  int top = 0;
  int height = titleRowHeight();
  if (bufferRow >= 0) {
    top = titleRowHeight() + ((options_ & dgTitles) ? lineWidth(dgRowLines) : 0) +
          bufferRow * (defaultRowHeight_ + lineWidth(dgRowLines));
    height = defaultRowHeight_;
  } else if (!(options_ & dgTitles)) {
    return {};
  }
  if (dataCol < 0) {
    if (!(options_ & dgIndicator)) return {};
    return {0, top, widthOfIndicator_, height};
  }
  int x = indicatorWidth() + ((options_ & dgIndicator) ? lineWidth(dgColLines) : 0);
  for (int shown : shownColumns()) {
    const int width = columns_[static_cast<std::size_t>(shown)]->Width();
    if (shown == dataCol) {
      if (x >= viewport()->width()) return {};
      return {x, top, width, height};
    }
    x += width + lineWidth(dgColLines);
  }
  return {};
}

// The rect spans the run of neighbouring shown columns in the same band and is one default row
// tall; an end that falls outside the viewport is cut at this column or at the right edge.
QRect TZvDBGrid::bandRect(int dataCol) const {
  const int band = column(dataCol).BandIndex();
  QRect rect = cellRect(dataCol, -1);
  if (band < 0 || band >= bands_.size() || rect.isEmpty()) return {};
  // The band runs over the neighbouring shown columns of the same band.
  const std::vector<int> shown = shownColumns();
  auto at = std::find(shown.begin(), shown.end(), dataCol);
  auto first = at;
  while (first != shown.begin() && column(*(first - 1)).BandIndex() == band) --first;
  auto last = at;
  while (last + 1 != shown.end() && column(*(last + 1)).BandIndex() == band) ++last;
  QRect left = cellRect(*first, -1);
  QRect right = cellRect(*last, -1);
  if (left.isEmpty()) left = rect;
  if (right.isEmpty()) right = QRect(viewport()->width() - 1, rect.top(), 1, rect.height());
  return QRect(QPoint(left.left(), rect.top()),
               QPoint(right.right(), rect.top() + defaultRowHeight_ - 1));
}

int TZvDBGrid::titleTextTop() const {
  return (exOptions_ & eoDrawBands) ? defaultRowHeight_ + 3 : 0;
}

int TZvDBGrid::sortMarkerRoom(const TZvDBColumn& column) const {
  const int room = kSortArrowSize + 4;
  // The sort marker takes room only from a column wider than the marker.
  return (column.SortType() != stNone && column.Width() > room) ? room : 0;
}

void TZvDBGrid::setLeftCol(int column) {
  const int fixed = std::min(fixedCols_, columnCount());
  const int value = std::clamp(column, fixed, std::max(fixed, columnCount() - 1));
  if (value == leftCol_) return;
  leftCol_ = value;
  updateScrollBars();
  viewport()->update();
  UpdateFooter();
  if (OnTopLeftChanged) OnTopLeftChanged();
}

// The hkAuto branch treats '|' in a caption as a line break and rewrites the stored caption. The
// text width is the column width minus 1, the sort room and 2*(line+1)+1, e.g. 64 - 1 - 0 - 5 =
// 58. A measured 15 px with row lines, no buttons and no bands becomes 15 + 3 + 2 = 20. A zero
// height falls back to the default row height.
void TZvDBGrid::CalcTitleHeight() {
  if (!(options_ & dgTitles)) return;
  int height = 0;
  const QFontMetrics titleMetrics(titleFont_);
  switch (titleHeight_->Kind()) {
    case hkAuto:
      for (auto& column : columns_) {
        QString caption = column->Title().Caption;
        if (caption.contains(QLatin1Char('|'))) {
          caption.replace(QLatin1Char('|'), QLatin1Char('\n'));
          column->Title().Caption = caption;
        }
        const int width = column->Width() - 1 - sortMarkerRoom(*column) - (2 * (gridLineWidth_ + 1) + 1);
        const QRect measured = QFontMetrics(column->titleFont())
            .boundingRect(QRect(0, 0, std::max(1, width), 10000),
                          cellTextFlags(TAlignment::taLeftJustify, exOptions_ & eoTitleWordWrap),
                          column->titleCaption());
        height = std::max(height, measured.height());
      }
      break;
    case hkLineCount:
      height = titleMetrics.boundingRect(QStringLiteral("W")).height() * titleHeight_->LineCount();
      break;
    case hkPixelCount: height = titleHeight_->PixelCount(); break;
  }
  if (height == 0) {
    titleHeightValue_ = defaultRowHeight_;
    return;
  }
  height += (options_ & dgRowLines) ? 3 : 2;
  if (exOptions_ & eoTitleButtons) height += 2;
  if ((exOptions_ & eoDrawBands) && !bands_.isEmpty() && !(exOptions_ & eoBandsOverTitles))
    height += defaultRowHeight_;
  titleHeightValue_ = height + 2;
}

// Each column's natural width is the wider of its title (only its longest word when titles wrap)
// and the current row's text. All widths are then scaled by one ratio so that they fill the room
// left after lines and indicator: naturals 40 and 60 with 200 px available become 80 and 120.
// Widths are written to width_ directly, so no column asks for a relayout.
void TZvDBGrid::OptimizeColumnWidths() {
  if (!(exOptions_ & eoAutoWidth) || columns_.empty() || layoutBusy_ || resizingCol_ >= 0) return;
  layoutBusy_ = true;
  std::vector<int> widths;
  for (const auto& column : columns_) {
    QString caption = column->titleCaption();
    if (exOptions_ & eoTitleWordWrap) {
      QString longest;
      for (const QString& word : caption.split(QRegularExpression(QStringLiteral("\\s"))))
        if (word.size() > longest.size()) longest = word;
      caption = longest;
    }
    int width = QFontMetrics(column->titleFont()).horizontalAdvance(caption);
    if (linkActive() && source_->currentRow() >= 0) {
      const int field = fieldOf(*column);
      if (field >= 0) {
        const bool checkBox = (exOptions_ & eoBooleanAsCheckBox) && source_->fieldInfo(field).boolean;
        const int text = checkBox ? 2 : QFontMetrics(column->Font()).horizontalAdvance(
                                            source_->displayText(source_->currentRow(), field));
        width = std::max(width, text);
      }
    }
    widths.push_back(width);
  }
  int available = viewport()->width() - gridLineWidth_ * (columnCount() + ((options_ & dgIndicator) ? 2 : 1)) -
                  indicatorWidth();
  int sum = 0;
  for (int w : widths) sum += w;
  const double ratio = sum == 0 ? 1.0 : static_cast<double>(available) / sum;
  for (std::size_t i = 0; i < columns_.size(); ++i)
    columns_[i]->width_ = static_cast<int>(std::lround(widths[i] * ratio));
  layoutBusy_ = false;
}

// Returns early when the widths fall short of the viewport by 0 to 2 px; otherwise scales them to
// the viewport, so widths 100 and 100 in a 300 px viewport become 150 each.
void TZvDBGrid::AutoSizeColumns() {
  if (!(exOptions_ & eoAutoWidth) || columns_.empty() || layoutBusy_ || resizingCol_ >= 0) return;
  int sum = 0;
  for (const auto& column : columns_) sum += column->Width();
  const int client = viewport()->width();
  if (sum <= 0 || (std::abs(client - sum) <= 2 && client >= sum)) return;
  for (auto& column : columns_)
    column->width_ = static_cast<int>(std::lround(column->Width() * static_cast<double>(client) / sum));
  viewport()->update();
}

// The order matters: the footer margin fixes the viewport width before widths are fitted, and
// widths come before the title height, which measures captions at those widths. The title height
// comes before the scroll bars, which count visible rows below the title. A footer height of 0
// means a default row plus 4.
void TZvDBGrid::LayoutChanged() {
  if (layoutBusy_) return;
  const bool footer = exOptions_ & eoShowFooter;
  const int footerHeight = footer ? (footerHeight_ == 0 ? defaultRowHeight_ + 4 : footerHeight_) : 0;
  setViewportMargins(0, 0, 0, footerHeight);
  OptimizeColumnWidths();
  CalcTitleHeight();
  updateScrollBars();
  UpdateFooter();
  viewport()->update();
}

// The footer sits just below the viewport, inside the bottom margin that LayoutChanged reserves.
QRect TZvDBGrid::GetFooterRect() const {
  if (!(exOptions_ & eoShowFooter)) return {};
  const int height = footerHeight_ == 0 ? defaultRowHeight_ + 4 : footerHeight_;
  const QRect view = viewport()->geometry();
  return {view.left(), view.bottom() + 1, view.width(), height};
}

void TZvDBGrid::UpdateFooter() {
  const QRect rect = GetFooterRect();
  footer_->setVisible(!rect.isEmpty());
  if (!rect.isEmpty()) {
    footer_->setGeometry(rect);
    footer_->update();
  }
  if (OnUpdateFooter) OnUpdateFooter();
}

// Both scroll bars count rows and columns, not pixels, and their signals are blocked so that
// setting them does not call scrollContentsBy. Horizontally, columns are summed from the right
// until the room is exceeded: with 200 px of room and three 80 px columns at 5 to 7 with 1 px
// lines, the sums are 81, 162 and 243, so lastLeft is 6; if all fit it stays at the first
// non-fixed column.
void TZvDBGrid::updateScrollBars() {
  const int count = linkActive() ? source_->recordCount() : 0;
  const int visible = std::max(1, VisibleRowCount());
  QScrollBar* vertical = verticalScrollBar();
  {
    QSignalBlocker block(vertical);
    vertical->setRange(0, std::max(0, count - visible));
    vertical->setPageStep(visible);
    vertical->setValue(topRow_);
  }
  // The last left column that still shows the last column whole.
  const int fixed = std::min(fixedCols_, columnCount());
  int lastLeft = fixed;
  int room = viewport()->width() - indicatorWidth();
  for (int i = 0; i < fixed; ++i) room -= column(i).Width() + lineWidth(dgColLines);
  int used = 0;
  for (int i = columnCount() - 1; i >= fixed; --i) {
    if (!column(i).Visible()) continue;
    used += column(i).Width() + lineWidth(dgColLines);
    if (used > room) {
      lastLeft = std::min(i + 1, columnCount() - 1);
      break;
    }
  }
  QScrollBar* horizontal = horizontalScrollBar();
  QSignalBlocker block(horizontal);
  horizontal->setRange(fixed, std::max(fixed, lastLeft));
  horizontal->setPageStep(1);
  horizontal->setValue(leftCol_);
}

// The pixel deltas are ignored and the scroll bar values are read as row and column indices.
void TZvDBGrid::scrollContentsBy(int, int) {
  const int top = verticalScrollBar()->value();
  if (top != topRow_ && linkActive()) {
    topRow_ = top;
    // The cursor stays on a shown row.
    const int row = source_->currentRow();
    const int visible = std::max(1, VisibleRowCount());
    if (row < topRow_) moveToRecord(topRow_);
    else if (row >= topRow_ + visible) moveToRecord(topRow_ + visible - 1);
    if (exOptions_ & eoShowRecNo) showRecordHint();
    viewport()->update();
  }
  if (horizontalScrollBar()->value() != leftCol_) setLeftCol(horizontalScrollBar()->value());
}

// The viewport size changes the number of visible rows and the width the columns are fitted to.
void TZvDBGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (exOptions_ & eoAutoWidth) OptimizeColumnWidths();
  scrollToCurrent();
  updateScrollBars();
  UpdateFooter();
}

// --- selection ---

bool TZvDBGrid::IsRowSelected(int row) const {
  if (selected_.empty() || !linkActive()) return false;
  return selected_.count(source_->bookmarkAt(row).key) > 0;
}

void TZvDBGrid::selectRow(int row, bool selected) {
  if (!linkActive()) return;
  const db::Bookmark mark = source_->bookmarkAt(row);
  // A row without a valid bookmark cannot be selected.
  if (!mark.isValid()) return;
  if (selected) selected_.insert(mark.key);
  else selected_.erase(mark.key);
  viewport()->update();
}

void TZvDBGrid::ToggleRowSelection(int row) {
  // This is read before a single-select clear, so clicking the one selected row deselects it.
  const bool was = IsRowSelected(row);
  if (!(options_ & dgMultiSelect)) selected_.clear();
  selectRow(row, !was);
  if (OnChangeSelection) OnChangeSelection();
}

void TZvDBGrid::clearSelection() {
  if (selected_.empty()) return;
  selected_.clear();
  viewport()->update();
}

}  // namespace zav::widgets
