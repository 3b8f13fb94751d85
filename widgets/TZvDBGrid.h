#pragma once
// The program's data grid: rows of a dataset under a title row, with column bands, a footer,
// alternating row colours with presets, gradient title, bands, footer and wallpaper, a title-row
// height rule, row selection with check boxes, a record popup menu, hints and a column layout
// kept in an INI file. It reads the rows it paints without moving the dataset's cursor; moving in
// the grid moves the cursor and moving the cursor moves the grid.

#include <QAbstractScrollArea>
#include <QFont>
#include <QMenu>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "TZvDBColumn.h"
#include "ZvDBGridGrouping.h"
#include "ZvDBGridStyle.h"
#include "ZvDBGridTypes.h"

class QMenu;
class QHelpEvent;

namespace zav::widgets {

class ZvDataSource;
class ZvDatasetModel;
class ZvGridFooter;

/// What a draw-cell handler gets: the cell, its record and the look it is drawn with. The handler
/// may change the font, colours or text and then call `grid.DefaultDrawColumnCell(cell)`.
struct TZvColumnCell {
  QPainter& Canvas;
  QRect Rect;
  int DataCol;
  TZvDBColumn& Column;
  int Row;               // the record, 0-based
  int BufferRow;         // the row among the visible rows, 0-based
  bool Highlighted;
  QFont Font;
  TColor FontColor;
  TColor Background;
  QString Text;
};

class TZvDBGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TZvDBGrid(QWidget* parent = nullptr);
  ~TZvDBGrid() override;

  // --- binding ---
  void setDataSource(ZvDataSource* source);
  ZvDataSource* DataSource() const { return source_; }
  ZvDatasetModel* model() const { return model_.get(); }
  /// True when a data source with an open dataset is bound.
  bool linkActive() const;

  // --- columns ---
  /// Adds a column (persistent columns: the grid then no longer makes columns from the fields).
  TZvDBColumn& addColumn(const QString& fieldName, const QString& caption = {}, int width = -1);
  void clearColumns();
  int columnCount() const { return static_cast<int>(columns_.size()); }
  TZvDBColumn& column(int index) { return *columns_.at(static_cast<std::size_t>(index)); }
  const TZvDBColumn& column(int index) const { return *columns_.at(static_cast<std::size_t>(index)); }
  /// The data column that has the focus (0-based).
  int SelectedIndex() const { return selectedCol_; }
  void setSelectedIndex(int index);

  // --- properties ---
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  TGridOptions Options() const { return options_; }
  void setOptions(TGridOptions options);
  TExOptions ExOptions() const { return exOptions_; }
  void setExOptions(TExOptions options);
  bool Flat() const { return flat_; }
  void setFlat(bool flat);
  TColor Color() const { return color_; }
  void setColor(TColor color);
  TColor FixedColor() const { return fixedColor_; }
  void setFixedColor(TColor color);
  QFont TitleFont() const { return titleFont_; }
  void setTitleFont(const QFont& font);
  const QStringList& Bands() const { return bands_; }
  void setBands(const QStringList& bands);
  QFont BandsFont() const { return bandsFont_; }
  void setBandsFont(const QFont& font);
  /// Grouping rules; a change repaints the grid.
  TZvGroupings& Groupings() { return groupings_; }
  TZvDBGridStyle& GridStyle() { return *style_; }
  const TZvDBGridStyle& GridStyle() const { return *style_; }
  TZvDBGTitleHeight& TitleHeight() { return *titleHeight_; }
  TColor FooterColor() const { return footerColor_; }
  void setFooterColor(TColor color);
  int FooterHeight() const { return footerHeight_; }
  /// A negative height is stored as 0 (the default row height + 4).
  void setFooterHeight(int height);
  int GridLineWidth() const { return gridLineWidth_; }
  void setGridLineWidth(int width);
  int WidthOfIndicator() const { return widthOfIndicator_; }
  void setWidthOfIndicator(int width);
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void setDefaultRowHeight(int height);
  int FixedCols() const { return fixedCols_; }
  void setFixedCols(int count);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void setScrollBars(TScrollStyle bars);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void setDefaultDrawing(bool on) { defaultDrawing_ = on; }
  QString HintField() const { return hintField_; }
  void setHintField(const QString& field) { hintField_ = field; }
  QString RegistryKey() const { return registryKey_; }
  void setRegistryKey(const QString& key) { registryKey_ = key; }
  QString RegistrySection() const { return registrySection_; }
  void setRegistrySection(const QString& section) { registrySection_ = section; }

  /// Reads back the layout saved under eoAutoLoad and fits columns under eoAutoWidth; forms call
  /// it once, after setting its properties.
  void Loaded();

  // --- geometry ---
  /// Height of the title row (0 without dgTitles).
  int titleRowHeight() const;
  int rowHeight() const { return defaultRowHeight_; }
  /// The first record shown and the number of rows that fit.
  int TopRow() const { return topRow_; }
  int VisibleRowCount() const;
  /// The first non-fixed data column shown.
  int LeftCol() const { return leftCol_; }
  void setLeftCol(int column);
  /// The rectangle of a data cell (buffer row -1 is the title row) in viewport coordinates;
  /// empty when it is not shown. Data column -1 is the indicator.
  QRect cellRect(int dataCol, int bufferRow) const;
  /// The band rectangle of a data column's band, in viewport coordinates.
  QRect bandRect(int dataCol) const;
  /// The footer band, in grid coordinates; empty without eoShowFooter.
  QRect GetFooterRect() const;
  /// Recomputes the title height and everything that follows it.
  void LayoutChanged();
  void CalcTitleHeight();
  void OptimizeColumnWidths();
  /// Under eoAutoWidth, stretches or shrinks the columns to the grid's width.
  void AutoSizeColumns();
  void UpdateFooter();

  // --- drawing ---
  /// Draws a data cell's background and text with the cell's current look.
  void DefaultDrawColumnCell(TZvColumnCell& cell);

  // --- selection ---
  bool IsRowSelected(int row) const;
  void ToggleRowSelection(int row);
  void selectRow(int row, bool selected);
  void clearSelection();
  int selectedRowCount() const { return static_cast<int>(selected_.size()); }

  // --- layout storage ---
  /// Saves the columns under `key` and `section` of the grid layout file.
  void SaveLayout(const QString& key, const QString& section) const;
  /// Loads columns saved by SaveLayout; a missing or zero count leaves the columns as they are.
  void LoadLayout(const QString& key, const QString& section);

  // --- record actions ---
  /// "Delete a record?" or the plural question under dgConfirmDelete; true when confirmed.
  bool ConfirmDelete();
  void DeleteData();
  void RefreshData();
  /// The question ConfirmDelete asks; replaceable so that tests answer it.
  std::function<bool(const QString& question)> askConfirmation;

  // --- events (each optional) ---
  std::function<void(TZvDBColumn& column)> OnTitleClick;
  std::function<void(TZvDBColumn& column)> OnCellClick;
  std::function<void()> OnDblClick;
  std::function<void(TZvDBGrid& grid, TZvColumnCell& cell)> OnDrawColumnCell;
  std::function<void(int field, QFont& font, TColor& background, bool highlighted)> OnGetCellParams;
  std::function<void(QPainter& canvas, const QRect& rect, int dataCol, TZvDBColumn& column)>
      OnDrawColumnTitle;
  std::function<void(QPainter& canvas, const QRect& rect, int field, QString& text,
                     bool& defaultDrawing)> OnDrawFooterCell;
  std::function<void(int dataCol, int field, bool& enabled)> OnCheckButton;
  /// Asked for each grouping rule with a cell's text: `value` true makes the row a grouping row.
  std::function<void(const QString& expression, const QString& text, bool& value)> OnExpression;
  std::function<void(QPainter& canvas, const QRect& rect, const TZvGrouping& grouping,
                     const QString& text, bool& defaultDrawing)> OnDrawGroupingCell;
  std::function<void(TZvDBColumn& column, QString& hint)> OnCellHint;
  std::function<void(bool& handled)> OnMouseWheelDown;
  std::function<void(bool& handled)> OnMouseWheelUp;
  std::function<void()> OnChangeSelection;
  std::function<void()> OnTopLeftChanged;
  std::function<void()> OnColWidthsChanged;
  std::function<void()> OnDrawBackground;
  std::function<void()> OnUpdateFooter;
  std::function<void()> OnAppendRecord, OnInsertRecord, OnEditRecord, OnDeleteRecord, OnPostData,
      OnCancelData, OnRefreshData, OnPrintData, OnExportData, OnFilterData, OnSearchData,
      OnSetupGrid;

  /// The record popup menu (built when eoStandardPopup is first needed).
  QMenu* recordMenu();
  /// Enables and shows the menu's items for the current state.
  void prepareRecordMenu();

  QSize sizeHint() const override { return {320, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class ZvGridFooter;
  friend class TZvDBColumn;

  struct HitTest {
    enum Kind { Nowhere, Title, IndicatorTitle, Indicator, Cell, ColumnBorder, RowBorder } kind = Nowhere;
    int dataCol = -1;
    int bufferRow = -1;
  };

  // binding
  void onDataChanged();
  void onCursorMoved();
  void makeDefaultColumns();
  void syncModelColumns();
  int fieldOf(const TZvDBColumn& column) const;
  /// Scrolls only as far as needed to show the current row, and never so far that rows are
  /// left out above while the grid has room below.
  void scrollToCurrent();
  /// The highest first shown row that still fills the grid down to the last record.
  int lastTopRow() const;
  void moveToRecord(int row);
  void moveBy(int distance);

  // columns and geometry
  std::vector<int> shownColumns() const;  // data columns drawn, fixed first, left to right
  int lineWidth(TGridOption lines) const;
  int titleTextTop() const;
  int sortMarkerRoom(const TZvDBColumn& column) const;
  int indicatorWidth() const;
  HitTest hitTest(QPoint pos) const;
  void updateScrollBars();
  void columnChanged(bool layout);
  void invalidateTitle();

  // painting (TZvDBGridPaint.cpp)
  void drawBackground(QPainter& painter);
  void drawTitleCell(QPainter& painter, int dataCol);
  void drawIndicatorTitle(QPainter& painter);
  void drawFixedFrame(QPainter& painter, const QRect& rect, TColor brush, bool sunken);
  void drawBand(QPainter& painter, int dataCol);
  void drawIndicatorCell(QPainter& painter, int bufferRow);
  void drawDataCell(QPainter& painter, int dataCol, int bufferRow);
  void drawCellContent(TZvColumnCell& cell);
  bool drawGroupingCell(TZvColumnCell& cell);
  void drawGridLines(QPainter& painter);
  void paintFooter(QPainter& painter, const QRect& footer);
  bool isHighlighted(int dataCol, int row) const;

  // input (TZvDBGridInput.cpp)
  void handleKey(QKeyEvent* event);
  void handlePress(QMouseEvent* event);
  void handleMove(QMouseEvent* event);
  void handleRelease(QMouseEvent* event);
  void handleDoubleClick(QMouseEvent* event);
  void handleWheel(QWheelEvent* event);
  /// Inverts the current row's Boolean cell of `dataCol` under eoBooleanAsCheckBox; false when
  /// the cell is no check box.
  bool toggleBooleanCell(int dataCol);
  void nextColumn(bool backwards, bool wrapInRow);
  void showCellHint(QHelpEvent* event);
  void showRecordHint();
  void finishColumnResize();

  ZvDataSource* source_ = nullptr;
  std::unique_ptr<ZvDatasetModel> model_;
  std::vector<std::unique_ptr<TZvDBColumn>> columns_;
  bool defaultColumns_ = true;

  bool readOnly_ = false;
  TGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                          dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;
  TExOptions exOptions_ = kDefaultExOptions;
  bool flat_ = false;
  TColor color_ = clWindow;
  TColor fixedColor_ = clBtnFace;
  QFont titleFont_;
  QStringList bands_;
  QFont bandsFont_;
  TZvGroupings groupings_;
  std::unique_ptr<TZvDBGridStyle> style_;
  std::unique_ptr<TZvDBGTitleHeight> titleHeight_;
  TColor footerColor_ = clBtnFace;
  int footerHeight_ = 0;
  int gridLineWidth_ = 1;
  int widthOfIndicator_ = 11;
  int defaultRowHeight_ = 18;
  int fixedCols_ = 0;
  TScrollStyle scrollBars_ = ssBoth;
  bool defaultDrawing_ = true;
  QString hintField_;
  QString registryKey_ = QStringLiteral("Software\\ZAV4\\Grids");
  QString registrySection_ = QStringLiteral("ZvDBGrid");

  int titleHeightValue_ = 0;
  int topRow_ = 0;
  int leftCol_ = 0;
  int selectedCol_ = 0;
  bool layoutBusy_ = true;

  std::set<std::uint64_t> selected_;  // bookmarks of the selected rows
  int shiftAnchor_ = -1;  // the row Shift+Up/Down started from
  int pressAnchor_ = -1;  // the current row when the mouse was last pressed

  // mouse state
  int pressedTitle_ = -1;
  bool titlePressedDrawn_ = false;
  int resizingCol_ = -1;
  int resizeStartX_ = 0;
  int resizeStartWidth_ = 0;
  bool resizingRow_ = false;
  int resizeStartY_ = 0;
  int resizeStartHeight_ = 0;

  ZvGridFooter* footer_ = nullptr;
  QMenu* menu_ = nullptr;
  std::vector<QAction*> menuItems_;  // the record menu's items, by what they do
};

}  // namespace zav::widgets
