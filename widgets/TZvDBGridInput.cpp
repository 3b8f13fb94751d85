// How the data grid answers the user: keys, mouse presses and releases, the wheel, hot tracking,
// row selection, hints and the scroll-thumb record hint.

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "ErrorReport.h"
#include "Query.h"
#include "TZvDBGrid.h"
#include "ZvBlobEditor.h"
#include "ZvDataSource.h"
#include "ZvDatasetModel.h"

namespace zav::widgets {

namespace {

// Width in pixels of the zone around a column's right edge or a row's bottom line where a press
// starts a resize instead of a click.
constexpr int kResizeMargin = 3;

}  // namespace

// Works from the top down: the title row, then data rows of equal pitch (row height plus the row
// line), then the indicator, then the shown columns from left to right. With a title height of 20,
// a row line of 1 and a row height of 18, data starts at y 21 and y 60 gives buffer row (60 - 21)
// / 19 = 2. Outside every part it returns Nowhere.
TZvDBGrid::HitTest TZvDBGrid::hitTest(QPoint pos) const {
  HitTest hit;
  const int titleBottom = titleRowHeight();
  const bool inTitle = (options_ & dgTitles) && pos.y() < titleBottom;
  int bufferRow = -1;
  if (!inTitle) {
    const int top = titleBottom + ((options_ & dgTitles) ? lineWidth(dgRowLines) : 0);
    // The line between the title and the first row hits nothing.
    if (pos.y() < top) return hit;
    bufferRow = (pos.y() - top) / (defaultRowHeight_ + lineWidth(dgRowLines));
    const int count = linkActive() ? source_->recordCount() : 0;
    // Below the last record the result is Nowhere, with buffer row still -1.
    if (topRow_ + bufferRow >= count) return hit;
  }
  // Title hits keep buffer row -1, and every row hit has a row that exists.
  hit.bufferRow = bufferRow;
  if ((options_ & dgIndicator) && pos.x() < widthOfIndicator_ + lineWidth(dgColLines)) {
    hit.kind = inTitle ? HitTest::IndicatorTitle : HitTest::Indicator;
    // Under eoRowSizing the line below a row's indicator can be dragged.
    if (!inTitle && (exOptions_ & eoRowSizing) && !(exOptions_ & eoRowHeightAutofit)) {
      const int top = titleBottom + ((options_ & dgTitles) ? lineWidth(dgRowLines) : 0);
      const int pitch = defaultRowHeight_ + lineWidth(dgRowLines);
      // Continuing the example, buffer row 0 has its bottom line at 21 + 19 - 1 = 39. The buffer
      // row is found first, so only y 36 to 39 fall within the margin; y 40 already belongs to row
      // 1, whose line is far away.
      const int bottom = top + (bufferRow + 1) * pitch - lineWidth(dgRowLines);
      if (std::abs(pos.y() - bottom) <= kResizeMargin) hit.kind = HitTest::RowBorder;
    }
    return hit;
  }
  for (int dataCol : shownColumns()) {
    // Without titles, the first row's rectangle gives the column's horizontal extent.
    const QRect rect = cellRect(dataCol, -1).isEmpty() ? cellRect(dataCol, 0) : cellRect(dataCol, -1);
    // An empty rectangle means this column and those after it are off screen.
    if (rect.isEmpty()) break;
    const int right = rect.right() + lineWidth(dgColLines);
    // The column's right edge includes its grid line, so a point on the line belongs to the column
    // on its left.
    if (pos.x() > right) continue;
    hit.dataCol = dataCol;
    // Only in the title does the right end of a column (its last pixels and its line) act as a
    // resize handle.
    if (inTitle && (options_ & dgColumnResize) && pos.x() >= right - kResizeMargin)
      hit.kind = HitTest::ColumnBorder;
    else
      hit.kind = inTitle ? HitTest::Title : HitTest::Cell;
    return hit;
  }
  // Right of the last column: Nowhere, although a data row keeps its buffer row.
  return hit;
}

// --- the handlers Qt calls: a failure is shown, never passed on to the event loop ---

void TZvDBGrid::keyPressEvent(QKeyEvent* event) { runGuarded(this, [&] { handleKey(event); }); }
void TZvDBGrid::mousePressEvent(QMouseEvent* event) { runGuarded(this, [&] { handlePress(event); }); }
void TZvDBGrid::mouseMoveEvent(QMouseEvent* event) { runGuarded(this, [&] { handleMove(event); }); }
void TZvDBGrid::mouseReleaseEvent(QMouseEvent* event) {
  runGuarded(this, [&] { handleRelease(event); });
}
void TZvDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  runGuarded(this, [&] { handleDoubleClick(event); });
}
void TZvDBGrid::wheelEvent(QWheelEvent* event) { runGuarded(this, [&] { handleWheel(event); }); }

// --- Boolean cells ---

bool TZvDBGrid::toggleBooleanCell(int dataCol) {
  // A true result means the Space key or click was consumed, even when the value could not change;
  // false lets the caller go on.
  if (!(exOptions_ & eoBooleanAsCheckBox) || !linkActive() || dataCol < 0 ||
      dataCol >= columnCount()) {
    return false;
  }
  const int field = fieldOf(column(dataCol));
  // A negative field means the column is bound to no dataset field.
  if (field < 0 || !source_->fieldInfo(field).boolean) return false;
  if (readOnly_ || column(dataCol).ReadOnly() || !(options_ & dgEditing) || !source_->canModify())
    return true;  // a check box of a grid that cannot edit only swallows the key
  db::Query& dataset = *source_->DataSet();
  const db::Value value = dataset.field(field).value();  // the row being edited, if it is
  // A null value counts as unchecked, so the first toggle stores true.
  const bool checked = !value.isNull() && value.asBoolean();
  // An insert or edit already under way is not restarted; the new value joins it. Nothing is
  // posted here.
  if (dataset.state() == db::DatasetState::Browse) dataset.edit();
  dataset.field(field).setValue(db::Value::boolean(!checked));
  viewport()->update();
  return true;
}

// --- keys ---

void TZvDBGrid::nextColumn(bool backwards, bool wrapInRow) {
  // Takes at most one step per column, so a grid whose columns are all hidden stops. A step past
  // the end wraps: forwards to the first non-fixed column, backwards to the last column. With 5
  // columns, 1 fixed and column 4 selected, Tab gives 5, wraps to 1 and, unless `wrapInRow`, moves
  // to the next record.
  if (columns_.empty()) return;
  int col = selectedCol_;
  for (int step = 0; step < columnCount(); ++step) {
    col += backwards ? -1 : 1;
    if (col >= columnCount() || col < 0) {
      col = backwards ? columnCount() - 1 : std::min(fixedCols_, columnCount() - 1);
      if (!wrapInRow) moveBy(backwards ? -1 : 1);
    }
    if (column(col).Visible()) break;
  }
  setSelectedIndex(col);
}

void TZvDBGrid::handleKey(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int key = event->key();
  // Without a data source the grid counts as browsing.
  const bool browsing = !source_ || source_->state() == db::DatasetState::Browse;
  // eoKeepSelection keeps the rows that are already selected when moving.
  auto dropSelection = [this] {
    if (!(exOptions_ & eoKeepSelection)) clearSelection();
  };
  // Shift+arrow selection grows from `shiftAnchor_`. With the anchor at row 5, the moves 5→6 and
  // 6→7 select both rows of each move; 7→6 comes back towards the anchor and deselects 7. Without
  // Shift, the selection and the anchor are dropped.
  auto extendSelection = [&](int from, int to) {
    if (!(options_ & dgMultiSelect) || !linkActive()) return;
    if (!shift) {
      dropSelection();
      shiftAnchor_ = -1;
      return;
    }
    if (shiftAnchor_ < 0) shiftAnchor_ = from;
    // Moving back towards the anchor deselects the row left behind.
    const bool away = std::abs(to - shiftAnchor_) > std::abs(from - shiftAnchor_);
    if (away) {
      selectRow(from, true);
      selectRow(to, true);
    } else {
      selectRow(from, false);
    }
    if (OnChangeSelection) OnChangeSelection();
  };
  // With no open dataset, the base class gets every key.
  if (!linkActive()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const int row = source_->currentRow();
  const int count = source_->recordCount();
  // Ctrl+Space, or Space on a cell that is no check box, goes on to the switch and is passed to
  // the form.
  if (key == Qt::Key_Space && !ctrl && toggleBooleanCell(selectedCol_)) return;
  switch (key) {
    case Qt::Key_Down: {
      // Down on the last record tries to append (through OnAppendRecord when set) and consumes the
      // key whether or not the append is allowed.
      if (row >= count - 1) {
        const bool canAppend = source_->canModify() && !readOnly_ && (options_ & dgEditing);
        if (canAppend && !(exOptions_ & eoDisableInsert) && browsing) {
          if (OnAppendRecord) OnAppendRecord();
          else source_->DataSet()->append();
        }
        return;
      }
      extendSelection(row, row + 1);
      moveBy(1);
      return;
    }
    case Qt::Key_Up:
      if (ctrl) dropSelection();
      extendSelection(row, row - 1);
      moveBy(-1);
      return;
    case Qt::Key_PageDown:
      dropSelection();
      // Pages by the number of visible rows, at least 1.
      moveBy(std::max(1, VisibleRowCount()));
      return;
    case Qt::Key_PageUp:
      dropSelection();
      moveBy(-std::max(1, VisibleRowCount()));
      return;
    case Qt::Key_Home:
      dropSelection();
      // Under dgRowSelect, Home and End move between records, because there is no column focus to
      // move.
      if (ctrl || (options_ & dgRowSelect)) moveToRecord(0);
      else setSelectedIndex(std::min(fixedCols_, columnCount() - 1));
      return;
    case Qt::Key_End:
      dropSelection();
      if (ctrl || (options_ & dgRowSelect)) moveToRecord(count - 1);
      else setSelectedIndex(columnCount() - 1);
      return;
    case Qt::Key_Left:
      if (options_ & dgRowSelect) {
        dropSelection();
        // Under row selection, Left and Right scroll the columns instead of moving the focus.
        setLeftCol(leftCol_ - 1);
      } else if (ctrl) {
        setSelectedIndex(std::min(fixedCols_, columnCount() - 1));
      } else if (selectedCol_ > fixedCols_) {
        setSelectedIndex(selectedCol_ - 1);
      }
      return;
    case Qt::Key_Right:
      if (options_ & dgRowSelect) {
        dropSelection();
        setLeftCol(leftCol_ + 1);
      } else {
        // Right passes the next index even from the last column; setSelectedIndex gets the value
        // as it is.
        setSelectedIndex(selectedCol_ + 1);
      }
      return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Without dgTabs the key is ignored, so the form receives it.
      if (!(options_ & dgTabs)) break;
      nextColumn(key == Qt::Key_Backtab || shift, false);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if ((exOptions_ & eoENTERlikeTAB) && browsing) {
        // Enter wraps within the current record (wrapInRow), so it never changes the row, and it
        // does so only while browsing.
        nextColumn(false, true);
        return;
      }
      break;
    case Qt::Key_Insert:
      // With eoDisableInsert, Insert is consumed so the form does not append either.
      if (exOptions_ & eoDisableInsert) return;
      break;
    case Qt::Key_Delete:
      // Ctrl+Delete goes to OnDeleteRecord when set, else to DeleteData.
      if (ctrl && !(exOptions_ & eoDisableDelete) && !readOnly_ && source_->canModify()) {
        if (OnDeleteRecord) OnDeleteRecord();
        else DeleteData();
        return;
      }
      break;
    case Qt::Key_Escape:
      // Esc clears the selection and then reaches the form.
      dropSelection();
      break;
    default: break;
  }
  event->ignore();  // the form handles the rest (Esc closes it)
}

// --- mouse ---

void TZvDBGrid::handlePress(QMouseEvent* event) {
  // The grid takes focus first, so keys after any click go to it.
  setFocus(Qt::MouseFocusReason);
  const HitTest hit = hitTest(event->position().toPoint());
  // Resizing is checked before the data link, so columns and rows can be sized on a grid with no
  // open dataset.
  if (hit.kind == HitTest::ColumnBorder && event->button() == Qt::LeftButton) {
    resizingCol_ = hit.dataCol;
    resizeStartX_ = event->position().toPoint().x();
    resizeStartWidth_ = column(hit.dataCol).Width();
    return;
  }
  if (hit.kind == HitTest::RowBorder && event->button() == Qt::LeftButton) {
    resizingRow_ = true;
    resizeStartY_ = event->position().toPoint().y();
    resizeStartHeight_ = defaultRowHeight_;
    return;
  }
  if (!linkActive()) return;
  // Any button on the indicator title, or a right click on a cell, opens the record menu; a custom
  // context menu policy leaves the right click to the form.
  const bool popupPress = hit.kind == HitTest::IndicatorTitle ||
                          (event->button() == Qt::RightButton && hit.kind == HitTest::Cell &&
                           contextMenuPolicy() != Qt::CustomContextMenu);
  if ((exOptions_ & eoStandardPopup) && popupPress) {
    prepareRecordMenu();
    recordMenu()->popup(event->globalPosition().toPoint());
    return;
  }
  if (hit.kind == HitTest::Title && event->button() == Qt::LeftButton) {
    bool enabled = true;
    // Under eoTitleButtons, OnCheckButton can refuse the press; a refusal beeps and nothing is
    // drawn pressed.
    if ((exOptions_ & eoTitleButtons) && OnCheckButton)
      OnCheckButton(hit.dataCol, fieldOf(column(hit.dataCol)), enabled);
    if (!enabled) {
      QApplication::beep();
      return;
    }
    // The title is drawn pressed now; OnTitleClick fires on release.
    pressedTitle_ = hit.dataCol;
    titlePressedDrawn_ = true;
    invalidateTitle();
    return;
  }
  if (hit.bufferRow < 0 || (hit.kind != HitTest::Cell && hit.kind != HitTest::Indicator)) return;
  const int row = topRow_ + hit.bufferRow;
  // The row that was current before the press, kept for a Shift+click on release.
  if (options_ & dgMultiSelect) pressAnchor_ = source_->currentRow();
  if (hit.kind == HitTest::Cell) setSelectedIndex(hit.dataCol);
  moveToRecord(row);
  // A plain click clears the selection to the clicked row unless eoKeepSelection; a Ctrl+click
  // toggles that row. A Shift+click waits for the release.
  if ((options_ & dgMultiSelect) && event->button() == Qt::LeftButton &&
      !(event->modifiers() & Qt::ShiftModifier)) {
    shiftAnchor_ = -1;
    if (event->modifiers() & Qt::ControlModifier) {
      selectRow(row, !IsRowSelected(row));
    } else if (!(exOptions_ & eoKeepSelection)) {
      selected_.clear();
      selectRow(row, true);
    }
    if (OnChangeSelection) OnChangeSelection();
  }
}

void TZvDBGrid::handleMove(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (resizingRow_) {
    // Resizing a row gives every row the new height, never less than a line of text.
    const int least = QFontMetrics(font()).height() + 2;
    // A press at y 100 with height 18, dragged to y 110, makes every row 28 high, but never less
    // than the font height + 2.
    setDefaultRowHeight(std::max(least, resizeStartHeight_ + pos.y() - resizeStartY_));
    return;
  }
  if (resizingCol_ >= 0) {
    // While dragging, only the width and the paint change; the model and the layout are updated
    // once, on release, by finishColumnResize.
    column(resizingCol_).width_ = std::max(1, resizeStartWidth_ + pos.x() - resizeStartX_);
    viewport()->update();
    UpdateFooter();
    return;
  }
  const HitTest hit = hitTest(pos);
  viewport()->setCursor(hit.kind == HitTest::ColumnBorder ? Qt::SplitHCursor
                        : hit.kind == HitTest::RowBorder  ? Qt::SplitVCursor
                                                          : Qt::ArrowCursor);
  // The pressed title is redrawn only when the pointer crosses its edge, so it looks raised while
  // outside and pressed again on return.
  if (pressedTitle_ >= 0) {
    const bool inside = hit.kind == HitTest::Title && hit.dataCol == pressedTitle_;
    if (inside != titlePressedDrawn_) {
      titlePressedDrawn_ = inside;
      invalidateTitle();
    }
  }
  // eoHotTrack makes the current record follow the pointer over the cells.
  if ((exOptions_ & eoHotTrack) && hit.kind == HitTest::Cell && hit.bufferRow >= 0)
    moveToRecord(topRow_ + hit.bufferRow);
}

// The release ends exactly one gesture, in this order: row resize, column resize, title press,
// then row actions at the release point.
void TZvDBGrid::handleRelease(QMouseEvent* event) {
  const HitTest hit = hitTest(event->position().toPoint());
  if (resizingRow_) {
    resizingRow_ = false;
    return;
  }
  if (resizingCol_ >= 0) {
    finishColumnResize();
    return;
  }
  if (pressedTitle_ >= 0) {
    const int pressed = pressedTitle_;
    pressedTitle_ = -1;
    titlePressedDrawn_ = false;
    invalidateTitle();
    // The click counts only when released over the same title it was pressed on.
    if (hit.kind == HitTest::Title && hit.dataCol == pressed && OnTitleClick)
      OnTitleClick(column(pressed));
    return;
  }
  if (!linkActive() || hit.bufferRow < 0) return;
  // Under eoCheckBoxSelect, the indicator works as the row's check box and does nothing else.
  if ((exOptions_ & eoCheckBoxSelect) && hit.kind == HitTest::Indicator) {
    ToggleRowSelection(topRow_ + hit.bufferRow);
    return;
  }
  if ((options_ & dgMultiSelect) && (event->modifiers() & Qt::ShiftModifier) && pressAnchor_ >= 0) {
    // Shift+click selects every row from the one current before the press to the clicked one.
    const int row = source_->currentRow();
    // The press already made the clicked row current; an anchor of 3 and a click on 7 add rows 3
    // to 7 to the selection, clearing nothing.
    for (int r = std::min(row, pressAnchor_); r <= std::max(row, pressAnchor_); ++r) selectRow(r, true);
    if (OnChangeSelection) OnChangeSelection();
  }
  if (hit.kind == HitTest::Cell && event->button() == Qt::LeftButton) {
    // toggleBooleanCell runs before OnCellClick, so the handler sees the new value.
    toggleBooleanCell(hit.dataCol);
    if (OnCellClick) OnCellClick(column(hit.dataCol));
  }
}

// The widths reach the model before LayoutChanged recomputes the title height and what follows it;
// OnColWidthsChanged then sees the final layout.
void TZvDBGrid::finishColumnResize() {
  resizingCol_ = -1;
  syncModelColumns();
  LayoutChanged();
  if (OnColWidthsChanged) OnColWidthsChanged();
}

void TZvDBGrid::handleDoubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !linkActive() || source_->recordCount() == 0) return;
  const HitTest hit = hitTest(event->position().toPoint());
  if (hit.kind != HitTest::Cell) return;
  // When set, OnDblClick replaces the BLOB editor.
  if (OnDblClick) {
    OnDblClick();
    return;
  }
  // Uses the focused column, which the press of this double click has already set; fixed columns
  // never open the editor.
  if (!(exOptions_ & eoBLOBEditor) || selectedCol_ < fixedCols_) return;
  const int field = fieldOf(column(selectedCol_));
  if (field < 0 || !source_->fieldInfo(field).longText) return;
  // The editor is read-only when the grid, the column or the dataset cannot be changed.
  const bool writable = !readOnly_ && !column(selectedCol_).ReadOnly() && source_->canModify();
  ZvBlobEditor::edit(*this, *source_, field, writable);
}

void TZvDBGrid::handleWheel(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  bool handled = false;
  if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(handled);
  if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(handled);
  // Each wheel event moves one record, whatever the size of `delta`; a handler that sets `handled`
  // stops the move, and so does a grid that takes no focus.
  if (!handled && focusPolicy() != Qt::NoFocus) moveBy(delta < 0 ? 1 : -1);
  event->accept();
}

void TZvDBGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The whole viewport is repainted when the focus changes.
  viewport()->update();
}

void TZvDBGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// --- hints ---

bool TZvDBGrid::viewportEvent(QEvent* event) {
  // Tooltip events are always consumed here, so the base class never shows its own.
  if (event->type() == QEvent::ToolTip) {
    showCellHint(static_cast<QHelpEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TZvDBGrid::showCellHint(QHelpEvent* event) {
  // Hints appear under eoCellHint or when a hint field is named.
  if (!(exOptions_ & eoCellHint) && hintField_.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  const HitTest hit = hitTest(event->pos());
  QString text;
  int room = 0;
  if (hit.kind == HitTest::Title) {
    text = column(hit.dataCol).titleCaption();
    room = column(hit.dataCol).Width();
    // A title's hint shows only when its caption is wider than the column.
    if (QFontMetrics(column(hit.dataCol).titleFont()).horizontalAdvance(text) <= room) text.clear();
  } else if (hit.kind == HitTest::Cell && linkActive()) {
    TZvDBColumn& col = column(hit.dataCol);
    // An unknown hint field name gives a negative index, and the column's own field is used.
    const int hintField = hintField_.isEmpty() ? -1 : source_->fieldIndex(hintField_);
    const int field = hintField >= 0 ? hintField : fieldOf(col);
    text = source_->displayText(topRow_ + hit.bufferRow, field);
    if (OnCellHint) OnCellHint(col, text);
    // The text, after OnCellHint, shows only when it is wider than the column less 4 pixels, the
    // room the cell text has.
    if (QFontMetrics(col.Font()).horizontalAdvance(text) <= col.Width() - 4) text.clear();
  }
  if (text.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(event->globalPos(), text, viewport());
}

void TZvDBGrid::showRecordHint() {
  // The record hint shows only while the left button is held, as during a thumb drag.
  if (!linkActive() || !(QApplication::mouseButtons() & Qt::LeftButton)) {
    QToolTip::hideText();
    return;
  }
  // 1-based: the first of 50 records gives "rec.1 of 50".
  const QString text = QStringLiteral("rec.%1 of %2")
                           .arg(source_->currentRow() + 1)
                           .arg(source_->recordCount());
  // Offset from the pointer so the tip does not sit under it.
  QToolTip::showText(QCursor::pos() + QPoint(8, 8), text, this);
}

}  // namespace zav::widgets
