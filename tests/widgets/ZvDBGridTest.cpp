/*
 * Tests a data-bound grid widget against a small table on disk. A fixture fills the table with
 * numbered rows, opens a query over it ordered by ID through a data source, and shows a grid set
 * up with titles, an indicator, whole-row selection, alternating row colours and three columns.
 * Most tests drive that grid with keys, mouse clicks and wheel events and check the query's record
 * number, or grab the grid as an image and check pixel colours at the cell rectangles the grid
 * reports. The last tests call the layout token, style, title height, gradient and progress bar
 * helpers directly. A QApplication must exist before any widget or painter is built, so the
 * fixture and those tests call app() first.
 */
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Connection.h"
#include "Query.h"
#include "TZvDBGrid.h"
#include "TestEnv.h"
#include "ZvBlobEditor.h"
#include "ZvDBGridDrawing.h"
#include "ZvDBGridLayout.h"
#include "ZvDataSource.h"
#include "ZvDatasetModel.h"
#include "ZvTextEdit.h"

namespace {

using namespace zav::widgets;
using zav::db::Connection;
using zav::db::Query;
using zav::db::SqlParameters;

// Returns the single QApplication, building one only if none exists yet. argc and argv are static
// because QApplication keeps references to them for as long as it lives, so locals would dangle.
QApplication& app() {
  static int argc = 1;
  static char name[] = "test_widgets";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = QApplication::instance()
                                      ? static_cast<QApplication*>(QApplication::instance())
                                      : new QApplication(argc, argv);
  return *instance;
}

// Colour constants in these tests keep red in the lowest byte: 0x0000FF is red and 0x00FFFF is
// yellow. This turns such a value into the QColor that a grabbed pixel is compared with.
QColor bgr(TColor c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

/// A table of `rows` rows (ID 1..rows, NAME "Nume <id>") read through a query ordered by ID,
/// shown in a grid set up as the program's forms set theirs.
class GridFixture : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the environment's directory must exist before the
  // connection opens on it. The grid is declared last, so it is destroyed first, before the source
  // and the query it reads from.
  zav::test::IsolatedEnv env;
  Connection connection{env.dir().path()};
  Query query{connection};
  ZvDataSource source;
  std::unique_ptr<TZvDBGrid> grid;

  // app() must run before fill, because fill builds and shows a widget.
  void SetUp() override {
    app();
    fill(40);
  }

  // For example, fill(40) gives IDs 1..40 with NAME "Nume 1".."Nume 40" and OBS left empty. The
  // query is opened and bound to the source before the grid attaches, so the grid starts on record
  // 1.
  void fill(int rows) {
    exec("CREATE TABLE \"T.dbf\" (ID DECIMAL(10,0), NAME CHAR(40), OBS CHAR(20))");
    // All inserts share one transaction, committed once after the loop.
    connection.startTransaction();
    for (int id = 1; id <= rows; ++id) {
      Query insert(connection);
      insert.setSql("INSERT INTO T (ID, NAME) VALUES (:ID, :N)");
      // The ID column is DECIMAL, so the parameter is set as a number, not as text.
      insert.params().setFloat("ID", id);
      insert.params().setText("N", "Nume " + std::to_string(id));
      insert.execSql();
    }
    connection.commit();
    // The ORDER BY clause sits on its own second line, so a test can replace it with setSqlLine(1,
    // ...).
    query.setSql("SELECT * FROM T\nORDER BY ID");
    query.open();
    source.setDataSet(&query);
    grid = std::make_unique<TZvDBGrid>();
    grid->setReadOnly(true);
    grid->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                     dgRowSelect);
    grid->GridStyle().setOddColor(clWhite);
    grid->GridStyle().setEvenColor(0xE4E4E4);
    grid->GridStyle().Title().setDirection(fdTopToBottom);
    grid->GridStyle().Title().setEndColor(0xD8E7D1);
    grid->setExOptions(eoENTERlikeTAB | eoKeepSelection | eoBLOBEditor | eoTitleWordWrap);
    // With a row height of 17 and a 420x300 window, more than 3 but fewer than 40 rows fit.
    // Several tests assert both bounds before relying on them.
    grid->setDefaultRowHeight(17);
    grid->setScrollBars(ssHorizontal);
    grid->addColumn("ID", "Nr.", 60);
    grid->addColumn("NAME", "Nume", 150);
    grid->addColumn("OBS", "Observatii", 120);
    grid->setDataSource(&source);
    grid->resize(420, 300);
    grid->show();
    // Sizes and grabs only mean something once the window is exposed. A fatal failure here ends
    // fill, and gtest then skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
  }

  void exec(const std::string& sql) {
    Query statement(connection);
    statement.setSql(sql);
    statement.execSql();
  }

  // The grab covers the whole grid, while cellRect works in viewport coordinates. Points must
  // therefore go through inCell or viewportPoint before a pixel is read.
  QImage picture() { return grid->grab().toImage(); }
  /// A point of a cell in the grabbed picture, near the cell's right edge (away from its text).
  QPoint inCell(int dataCol, int bufferRow) {
    // In these tests a column of -1 is the indicator and a buffer row of -1 is the title row.
    const QRect cell = grid->cellRect(dataCol, bufferRow);
    return grid->viewport()->mapTo(grid.get(), QPoint(cell.right() - 2, cell.center().y()));
  }
  QPoint viewportPoint(QPoint p) { return grid->viewport()->mapTo(grid.get(), p); }
};

// --- binding ---

TEST_F(GridFixture, MovingInTheGridMovesTheCursorAndTheOtherWayRound) {
  // Two Down keys from record 1 land on record 3.
  QTest::keyClick(grid.get(), Qt::Key_Down);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(query.recNo(), 3);

  query.last();  // as the change-log viewer opens on its newest row
  const int visible = grid->VisibleRowCount();
  ASSERT_GT(visible, 3);
  // Going to the last of 40 records scrolls just far enough to show it at the bottom. For example,
  // with 15 visible rows the top row is 25.
  EXPECT_EQ(grid->TopRow(), 40 - visible);

  query.first();
  EXPECT_EQ(grid->TopRow(), 0);

  // Buffer row 3 is the fourth visible row; the top row is 0 after first(), so this is record 4.
  const QPoint row4 = grid->cellRect(1, 3).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row4);
  EXPECT_EQ(query.recNo(), 4);
}

// The change-log viewer binds its grid while the window is still hidden, goes to the last row,
// and only then shows the window: the grid scrolls no more than it must to show that row.
TEST_F(GridFixture, LastRowShownLowestWithoutScrollingRowsThatFit) {
  // The table persists between iterations, so 40 must come first: deleting IDs above 40 removes
  // nothing, and then deleting above 3 leaves three rows.
  for (int rows : {40, 3}) {
    SCOPED_TRACE(rows);
    exec("DELETE FROM T WHERE ID > " + std::to_string(rows));
    query.close();
    query.open();
    QWidget window;
    auto* hidden = new TZvDBGrid(&window);
    hidden->setDefaultRowHeight(17);
    hidden->addColumn("ID", "Nr.", 60);
    hidden->setDataSource(&source);
    query.last();
    window.resize(420, 300);
    hidden->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int visible = hidden->VisibleRowCount();
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 40);
    // With 3 rows, all of them fit, so the top row stays 0 rather than going negative.
    EXPECT_EQ(hidden->TopRow(), std::max(0, rows - visible));
    EXPECT_EQ(hidden->verticalScrollBar()->value(), hidden->TopRow());

    query.prior();  // a row already shown: nothing scrolls
    EXPECT_EQ(hidden->TopRow(), std::max(0, rows - visible));
    query.first();
    EXPECT_EQ(hidden->TopRow(), 0);
  }
}

TEST_F(GridFixture, TheWheelMovesOneRecordPerNotch) {
  query.setRecNo(10);
  // An angle delta of -120 is one notch toward the user, which moves one record forward (10 to
  // 11). Two notches the other way give 9.
  QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid->viewport(), &down);
  EXPECT_EQ(query.recNo(), 11);
  QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid->viewport(), &up);
  QApplication::sendEvent(grid->viewport(), &up);
  EXPECT_EQ(query.recNo(), 9);
}

TEST_F(GridFixture, PaintingNeverMovesTheCursor) {
  int scrolls = 0;
  // The counter is reset after each deliberate move, so only moves caused by the grabs would be
  // counted.
  query.setAfterScroll([&] { ++scrolls; });
  query.setRecNo(7);
  scrolls = 0;
  picture();
  query.last();
  scrolls = 0;
  picture();
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(query.recNo(), 40);
}

TEST_F(GridFixture, DisableAndEnableControlsGiveOneRefresh) {
  QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
  query.disableControls();
  query.next();
  query.next();
  query.close();
  // This replaces the "ORDER BY ID" line written in fill. The single model reset shows that close,
  // reopen and moves made while controls are disabled reach the grid as one refresh.
  query.setSqlLine(1, "ORDER BY NAME");
  query.open();
  query.last();
  query.enableControls();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(grid->model()->rowCount(), 40);
  EXPECT_EQ(grid->TopRow(), 40 - grid->VisibleRowCount());
}

TEST_F(GridFixture, TheModelShowsTheGridColumnsWithoutMovingTheCursor) {
  ZvDatasetModel& model = *grid->model();
  EXPECT_EQ(model.rowCount(), 40);
  EXPECT_EQ(model.columnCount(), 3);
  // Model rows count from 0, so row 9 is the record with ID 10.
  EXPECT_EQ(model.data(model.index(9, 1)).toString(), "Nume 10");
  EXPECT_EQ(model.data(model.index(9, 0)).toString(), "10");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nume");
  EXPECT_EQ(query.recNo(), 1);
}

TEST_F(GridFixture, AGridWithoutColumnsShowsEveryField) {
  TZvDBGrid plain;
  plain.setDataSource(&source);
  // With no columns added, the grid takes one column per field of the query, three here.
  ASSERT_EQ(plain.columnCount(), 3);
  EXPECT_EQ(plain.column(2).FieldName(), "OBS");
  EXPECT_EQ(plain.column(0).Alignment(), TAlignment::taRightJustify);  // a number
  EXPECT_EQ(plain.model()->text(4, 1), "Nume 5");
}

// --- drawing ---

TEST_F(GridFixture, RowColoursFollowTheVisibleRowsNotTheRecords) {
  // The current record (the first) is highlighted in the focused grid; the others alternate.
  QImage image = picture();
  ASSERT_TRUE(grid->hasFocus());
  // Buffer row 0 holds the current record and shows the highlight. Counting visible rows from one,
  // the second row takes the even colour and the third the odd colour (white).
  EXPECT_EQ(image.pixelColor(inCell(1, 0)), grid->palette().color(QPalette::Highlight));
  EXPECT_EQ(image.pixelColor(inCell(1, 1)), bgr(0xE4E4E4));
  EXPECT_EQ(image.pixelColor(inCell(1, 2)), QColor(Qt::white));

  // Scroll one record down: the first visible row is white whatever its record.
  query.setRecNo(grid->VisibleRowCount() + 1);
  ASSERT_EQ(grid->TopRow(), 1);
  image = picture();
  EXPECT_EQ(image.pixelColor(inCell(1, 0)), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(inCell(1, 1)), bgr(0xE4E4E4));
  EXPECT_EQ(image.pixelColor(inCell(1, grid->VisibleRowCount() - 1)),
            grid->palette().color(QPalette::Highlight));
}

TEST_F(GridFixture, AColumnWithItsOwnColourKeepsIt) {
  grid->column(2).setColor(0x00FFFF);  // yellow
  const QImage image = picture();
  EXPECT_EQ(image.pixelColor(inCell(2, 1)), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(inCell(1, 1)), bgr(0xE4E4E4));
}

TEST_F(GridFixture, TheTitleIsAGradientFromStartToEndColour) {
  const QImage image = picture();
  // This is the title cell of the NAME column.
  const QRect title = grid->cellRect(1, -1);
  const QColor top = image.pixelColor(viewportPoint(QPoint(title.right() - 3, title.top() + 1)));
  const QColor bottom = image.pixelColor(viewportPoint(QPoint(title.right() - 3, title.bottom() - 1)));
  // Only the end colour was set in fill; the top pixel is expected white. The bottom pixel may
  // differ from the end colour by up to 3 per channel.
  EXPECT_EQ(top, QColor(Qt::white));
  const QColor end = bgr(0xD8E7D1);
  EXPECT_NEAR(bottom.red(), end.red(), 3);
  EXPECT_NEAR(bottom.green(), end.green(), 3);
  EXPECT_NEAR(bottom.blue(), end.blue(), 3);
}

TEST_F(GridFixture, ABandSpansItsColumnsAboveTheirTitles) {
  const int plainHeight = grid->titleRowHeight();
  grid->setBands({"Date dosar", "Solicitant"});
  grid->setExOptions(grid->ExOptions() | eoDrawBands);
  // Drawing bands adds one default row height above the titles. With eoBandsOverTitles set at the
  // end, the height returns to the plain value.
  EXPECT_EQ(grid->titleRowHeight(), plainHeight + grid->DefaultRowHeight());
  grid->column(0).setBandIndex(0);
  grid->column(1).setBandIndex(0);
  grid->GridStyle().Bands().setDirection(fdLeftToRight);
  grid->GridStyle().Bands().setStartColor(0x0000FF);  // red
  grid->GridStyle().Bands().setEndColor(0x0000FF);

  // The band spans from the left edge of column 0's title to the right edge of column 1's title,
  // and is one default row high.
  const QRect band = grid->bandRect(1);
  EXPECT_EQ(band.left(), grid->cellRect(0, -1).left());
  EXPECT_EQ(band.right(), grid->cellRect(1, -1).right());
  EXPECT_EQ(band.height(), grid->DefaultRowHeight());
  const QImage image = picture();
  EXPECT_EQ(image.pixelColor(viewportPoint(QPoint(band.left() + 3, band.top() + 3))), QColor(Qt::red));
  // The third column has no band: its title is not red.
  const QRect third = grid->cellRect(2, -1);
  EXPECT_NE(image.pixelColor(viewportPoint(QPoint(third.left() + 3, third.top() + 3))), QColor(Qt::red));

  grid->setExOptions(grid->ExOptions() | eoBandsOverTitles);
  EXPECT_EQ(grid->titleRowHeight(), plainHeight);
}

TEST_F(GridFixture, TheIndicatorArrowStandsOnTheCurrentRow) {
  query.setRecNo(3);
  const QImage image = picture();
  // Counts black pixels in the indicator cell of one buffer row. Record 3 sits in buffer row 2, so
  // only that row holds the arrow.
  auto blackIn = [&](int bufferRow) {
    const QRect cell = grid->cellRect(-1, bufferRow);
    int black = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (image.pixelColor(viewportPoint(QPoint(x, y))) == QColor(Qt::black)) ++black;
    return black;
  };
  EXPECT_GT(blackIn(2), 10);
  EXPECT_EQ(blackIn(1), 0);
  EXPECT_EQ(blackIn(3), 0);
}

TEST_F(GridFixture, TheFooterShowsItsValuesUnderTheRows) {
  grid->setExOptions(grid->ExOptions() | eoShowFooter);
  grid->setFooterColor(0x00FF00);  // lime
  grid->column(1).setFooterValue("Total 40");
  const QRect footer = grid->GetFooterRect();
  // The footer is one default row plus 4 pixels (17 + 4 = 21) and starts right under the viewport.
  ASSERT_EQ(footer.height(), grid->DefaultRowHeight() + 4);
  EXPECT_EQ(footer.top(), grid->viewport()->geometry().bottom() + 1);
  const QImage image = picture();
  const QRect name = grid->cellRect(1, -1);
  // The band is lime; the cell with a value is framed sunken and shows its text.
  EXPECT_EQ(image.pixelColor(footer.left() + name.left() - 1 + 0, footer.center().y()).green(), 255);
  // Counts dark pixels (lightness under 100) inside the name column's footer cell, away from its
  // frame, as evidence of the drawn text.
  int dark = 0;
  for (int x = name.left() + 2; x < name.right() - 2; ++x)
    for (int y = footer.top() + 3; y < footer.bottom() - 2; ++y)
      if (image.pixelColor(x + footer.left(), y).lightness() < 100) ++dark;
  EXPECT_GT(dark, 10);
  // A negative footer height is stored as 0.
  grid->setFooterHeight(-5);
  EXPECT_EQ(grid->FooterHeight(), 0);
}

TEST_F(GridFixture, ADrawCellHandlerRedrawsACellInRedBold) {
  // As the dossier list marks an overdue row: red bold text in one column.
  grid->OnDrawColumnCell = [](TZvDBGrid& g, TZvColumnCell& cell) {
    // The handler returns early for every cell other than "Nume 2" in NAME. For that cell it
    // changes the colour and font, then lets the default drawing paint it.
    if (cell.Column.FieldName() != "NAME" || cell.Text != "Nume 2") return;
    cell.FontColor = 0x0000FF;
    cell.Font.setBold(true);
    g.DefaultDrawColumnCell(cell);
  };
  const QImage image = picture();
  auto redIn = [&](int bufferRow) {
    const QRect cell = grid->cellRect(1, bufferRow);
    int red = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        const QColor c = image.pixelColor(viewportPoint(QPoint(x, y)));
        // The loose thresholds also count the antialiased edges of the red text. "Nume 2" is in
        // buffer row 1, and row 0 must have none.
        if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
      }
    return red;
  };
  EXPECT_GT(redIn(1), 5);
  EXPECT_EQ(redIn(0), 0);
}

// --- keyboard and mouse ---

TEST_F(GridFixture, EnterMovesToTheNextColumnAndWrapsInTheSameRow) {
  query.setRecNo(5);
  EXPECT_EQ(grid->SelectedIndex(), 0);
  // With eoENTERlikeTAB, Enter moves to the next column. Three presses over three columns go 0, 1,
  // 2 and back to 0, without leaving record 5.
  QTest::keyClick(grid.get(), Qt::Key_Return);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  QTest::keyClick(grid.get(), Qt::Key_Return);
  QTest::keyClick(grid.get(), Qt::Key_Return);
  EXPECT_EQ(grid->SelectedIndex(), 0);
  EXPECT_EQ(query.recNo(), 5);
}

TEST_F(GridFixture, DownOnTheLastRowOfAReadOnlyGridStays) {
  query.last();
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(query.recNo(), 40);
  EXPECT_EQ(query.state(), zav::db::DatasetState::Browse);
  // With dgRowSelect, Home goes to the first record rather than the first column.
  QTest::keyClick(grid.get(), Qt::Key_Home);  // whole-row selection: the first record
  EXPECT_EQ(query.recNo(), 1);
}

TEST_F(GridFixture, DownOnTheLastRowOfAnEditableGridAppendsUnlessInsertIsDisabled) {
  query.close();
  // The query is reopened live so the grid can insert. The insert begun by the second Down is
  // cancelled at the end.
  query.setRequestLive(true);
  query.open();
  grid->setReadOnly(false);
  grid->setOptions(grid->Options() | dgEditing);
  grid->setExOptions(grid->ExOptions() | eoDisableInsert);
  query.last();
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(query.state(), zav::db::DatasetState::Browse);
  grid->setExOptions(grid->ExOptions() & ~eoDisableInsert);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(query.state(), zav::db::DatasetState::Insert);
  query.cancel();
}

TEST_F(GridFixture, DeletingAsksTheQuestionForTheSelectedRows) {
  query.close();
  query.setRequestLive(true);
  query.open();
  grid->setOptions(grid->Options() | dgMultiSelect | dgConfirmDelete);
  QStringList asked;
  bool answer = false;
  grid->askConfirmation = [&](const QString& question) {
    asked << question;
    return answer;
  };
  // Two rows are selected. The first delete is refused by the handler and keeps all 40; the second
  // removes both (38) and clears the selection.
  grid->selectRow(3, true);
  grid->selectRow(5, true);
  grid->DeleteData();
  EXPECT_EQ(asked, QStringList{"Do you really want to delete a selected records?"});
  EXPECT_EQ(query.recordCount(), 40);

  answer = true;
  grid->DeleteData();
  EXPECT_EQ(query.recordCount(), 38);
  EXPECT_EQ(grid->selectedRowCount(), 0);

  asked.clear();
  grid->setOptions(grid->Options() & ~dgConfirmDelete);
  // Without dgConfirmDelete and with no selection, only the current record goes, and no question
  // is asked.
  grid->DeleteData();  // the current record, without a question
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(query.recordCount(), 37);
}

TEST_F(GridFixture, AGroupingRowIsOneBandAcrossTheRow) {
  TZvGrouping rule(grid->font());
  rule.Expression = "total";
  rule.Color = 0x00FFFF;  // yellow
  grid->Groupings().push_back(rule);
  // The expression handler is true only for "Nume 3", in buffer row 2. That row is painted as one
  // yellow band; row 3 below it is not.
  grid->OnExpression = [](const QString&, const QString& text, bool& value) { value = text == "Nume 3"; };
  const QImage image = picture();
  const QRect band = grid->cellRect(1, 2);
  EXPECT_EQ(image.pixelColor(viewportPoint(QPoint(band.right() - 2, band.center().y()))), QColor(Qt::yellow));
  EXPECT_NE(image.pixelColor(inCell(1, 3)), QColor(Qt::yellow));
}

TEST_F(GridFixture, ATitleClickReachesTheFormsHandler) {
  QString clicked;
  grid->OnTitleClick = [&](TZvDBColumn& column) { clicked = column.FieldName(); };
  const QPoint title = grid->cellRect(1, -1).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title);
  EXPECT_EQ(clicked, "NAME");

  // A press on one title and a release on another is no click.
  clicked.clear();
  // A press on one title and a release on another must not reach the handler, and must not move
  // the record.
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, title);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, -1).center());
  EXPECT_TRUE(clicked.isEmpty());
  EXPECT_EQ(query.recNo(), 1);
}

TEST_F(GridFixture, ADoubleClickGoesToTheFormsHandler) {
  int clicks = 0;
  grid->OnDblClick = [&] { ++clicks; };
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 2).center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(GridFixture, CheckBoxSelectionTogglesRows) {
  grid->setOptions(grid->Options() | dgMultiSelect);
  grid->setExOptions(grid->ExOptions() | eoCheckBoxSelect);
  // Check boxes widen the indicator column beyond 11 pixels.
  EXPECT_GT(grid->WidthOfIndicator(), 11);
  int changes = 0;
  grid->OnChangeSelection = [&] { ++changes; };
  const QPoint box = grid->cellRect(-1, 2).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  EXPECT_TRUE(grid->IsRowSelected(2));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(grid->IsRowSelected(2));
  EXPECT_GE(changes, 2);
}

TEST_F(GridFixture, ShiftClickSelectsTheRowsBetween) {
  grid->setOptions(grid->Options() | dgMultiSelect);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
  // A click on row 1 and a shift-click on row 4 select rows 1 to 4, four in all. A control-click
  // on row 2 then deselects it and makes it current, which is record 3 because the top row is 0.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->cellRect(1, 4).center());
  EXPECT_EQ(grid->selectedRowCount(), 4);
  EXPECT_TRUE(grid->IsRowSelected(1));
  EXPECT_TRUE(grid->IsRowSelected(4));
  EXPECT_FALSE(grid->IsRowSelected(5));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->cellRect(1, 2).center());
  EXPECT_FALSE(grid->IsRowSelected(2));
  EXPECT_EQ(query.recNo(), 3);
}

// --- the BLOB editor ---

/// Shows a text field as a long one, so that a double click opens the editor.
class LongTextSource : public ZvDataSource {
 public:
  // Marks every field as long text, so that a double click on a cell opens the BLOB editor.
  ZvFieldInfo fieldInfo(int field) const override {
    ZvFieldInfo info = ZvDataSource::fieldInfo(field);
    info.longText = true;
    return info;
  }
};

TEST_F(GridFixture, TheBlobEditorOfAReadOnlyGridCannotBeConfirmed) {
  LongTextSource longSource;
  longSource.setDataSet(&query);
  grid->setDataSource(&longSource);
  grid->setSelectedIndex(1);
  bool okEnabled = true;
  QString text;
  // The editor runs modally, so mouseDClick does not return while it is open. This zero timer
  // fires inside the modal loop, reads the editor's state and accepts it, which lets the double
  // click return.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<ZvBlobEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    okEnabled = editor->okButton()->isEnabled();
    text = editor->memo()->toPlainText();
    editor->accept();  // even an accepted editor writes nothing to a read-only grid
  });
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 0).center());
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(text, "Nume 1");
  EXPECT_EQ(query.state(), zav::db::DatasetState::Browse);
  // The grid is rebound to the fixture's source before longSource is destroyed at the end of the
  // test.
  grid->setDataSource(&source);
}

// --- layout ---

TEST_F(GridFixture, ALayoutComesBackAfterASaveAndALoad) {
  grid->column(0).setVisible(false);
  // The caption holds a comma, quotes, CR LF and a backslash, so the round trip exercises the
  // layout's quoting.
  grid->column(1).setTitleCaption("Nume, \"prenume\"\r\nsi \\ alias");
  grid->column(1).setWidth(133);
  grid->column(1).setReadOnly(true);
  grid->column(1).setSortType(stDescending);
  grid->column(1).setSortCaption("1,a");
  grid->column(1).setBandIndex(1);
  grid->column(1).setFooterValue("Total \"40\"");
  grid->column(1).setTag(7);
  grid->column(2).setTitleAlignment(TAlignment::taCenter);
  QFont bold = grid->font();
  bold.setBold(true);
  grid->column(2).setFont(bold);
  grid->column(2).setColor(0x123456);
  grid->SaveLayout("Software\\Test", "Lista");

  TZvDBGrid other;
  other.setDataSource(&source);
  other.LoadLayout("Software\\Test", "Lista");
  ASSERT_EQ(other.columnCount(), 3);
  EXPECT_FALSE(other.column(0).Visible());
  // The hidden column keeps the width 60 given in fill.
  EXPECT_EQ(other.column(0).Width(), 60);
  const TZvDBColumn& name = other.column(1);
  EXPECT_EQ(name.FieldName(), "NAME");
  EXPECT_EQ(name.Title().Caption, "Nume, \"prenume\"\r\nsi \\ alias");
  EXPECT_EQ(name.Width(), 133);
  EXPECT_TRUE(name.ReadOnly());
  EXPECT_EQ(name.SortType(), stDescending);
  EXPECT_EQ(name.SortCaption(), "1,a");
  EXPECT_EQ(name.BandIndex(), 1);
  EXPECT_EQ(name.FooterValue().toString(), "Total \"40\"");
  EXPECT_EQ(name.Tag(), 7);
  EXPECT_EQ(other.column(2).Title().Alignment, TAlignment::taCenter);
  EXPECT_TRUE(other.column(2).Font().bold());
  EXPECT_EQ(other.column(2).Color(), 0x123456u);
}

TEST_F(GridFixture, AMissingLayoutLeavesTheColumnsAlone) {
  grid->LoadLayout("Software\\Test", "Nothing");
  EXPECT_EQ(grid->columnCount(), 3);
}

TEST(GridLayoutTokens, ReadLeftToRight) {
  const struct {
    const char* value;
    QStringList tokens;
  } cases[] = {
      {"NAME,64,Nume,R", {"NAME", "64", "Nume", "R"}},
      {"NAME,x,\"a,b\",", {"NAME", "x", "a,b", ""}},
      {"\"say \"\"hi\"\"\",1", {"say \"hi\"", "1"}},
      {"\"two\\r\\nlines\",\"back\\\\slash\"", {"two\r\nlines", "back\\slash"}},
      {"\"C:\\Date\",1", {"C:\\Date", "1"}},  // an older value's lone backslash stays
  };
  for (const auto& c : cases) EXPECT_EQ(splitLayoutTokens(QString::fromUtf8(c.value)), c.tokens) << c.value;
  // Each token that needs quoting, once quoted and followed by another token, splits back to
  // itself.
  for (const QString& token : {QString("a,b"), QString("q\"q"), QString("l\r\nl"), QString("b\\n")})
    EXPECT_EQ(splitLayoutTokens(quoteLayoutToken(token) + ",x"), QStringList({token, "x"}));
}

// --- style and title height ---

TEST(GridStyle, PresetsAndCustomColours) {
  app();
  TZvDBGrid grid;
  // A new grid starts with a custom style whose odd and even colours equal the grid's colour. A
  // preset sets both colours; changing one colour returns to custom and keeps the other, and
  // setting custom again keeps the custom colours.
  EXPECT_EQ(grid.GridStyle().Style(), gsCustom);
  EXPECT_EQ(grid.GridStyle().OddColor(), grid.Color());
  EXPECT_EQ(grid.GridStyle().EvenColor(), grid.Color());
  grid.GridStyle().setStyle(gsBrick);
  EXPECT_EQ(grid.GridStyle().OddColor(), 0xCFDFDFu);
  EXPECT_EQ(grid.GridStyle().EvenColor(), 0xA0BFBFu);
  grid.GridStyle().setOddColor(0x111111);
  EXPECT_EQ(grid.GridStyle().Style(), gsCustom);
  EXPECT_EQ(grid.GridStyle().EvenColor(), 0xA0BFBFu);
  grid.GridStyle().setStyle(gsCustom);
  EXPECT_EQ(grid.GridStyle().OddColor(), 0x111111u);
}

TEST(GridTitle, AVerticalBarBreaksTheCaption) {
  app();
  TZvDBGrid grid;
  grid.setExOptions(grid.ExOptions() & ~eoTitleWordWrap);
  TZvDBColumn& column = grid.addColumn("A", "Data", 120);
  const int oneLine = grid.titleRowHeight();
  column.setTitleCaption("Data|act");
  // A vertical bar becomes a line break, which adds one line spacing of the title font to the
  // title height.
  EXPECT_EQ(column.Title().Caption, "Data\nact");
  EXPECT_EQ(grid.titleRowHeight(), oneLine + QFontMetrics(grid.TitleFont()).lineSpacing());
  grid.TitleHeight().setKind(hkPixelCount);
  grid.TitleHeight().setPixelCount(24);
  // A pixel count of 24 gives 24 + 3 + 2 = 29.
  EXPECT_EQ(grid.titleRowHeight(), 24 + 3 + 2);
}

// --- drawing helpers ---

TEST(GradientFill, BandsAndRemainder) {
  app();
  const struct {
    int height;
    TZvGradientDirection direction;
    QColor top;
    QColor bottom;
  } cases[] = {
      {10, fdTopToBottom, QColor(0, 0, 0), QColor(255, 255, 255)},
      {10, fdBottomToTop, QColor(255, 255, 255), QColor(0, 0, 0)},
      {1, fdTopToBottom, QColor(255, 255, 255), QColor(255, 255, 255)},  // remainder only: end colour
      {1, fdBottomToTop, QColor(0, 0, 0), QColor(0, 0, 0)},              // remainder: start colour
  };
  for (const auto& c : cases) {
    QImage image(4, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    GradientFillRect(painter, QRect(0, 1, 4, c.height), clBlack, clWhite, c.direction, 255, {});
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 1), c.top) << c.height << " " << c.direction;
    EXPECT_EQ(image.pixelColor(0, c.height), c.bottom) << c.height << " " << c.direction;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, c.height + 1), QColor(Qt::red));
  }
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter painter(&image);
  // An empty rectangle and fdNone paint nothing, so the image stays red.
  GradientFillRect(painter, QRect(0, 0, 4, 0), clBlack, clWhite, fdTopToBottom, 255, {});
  GradientFillRect(painter, QRect(0, 0, 4, 4), clBlack, clWhite, fdNone, 255, {});
  painter.end();
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::red));
}

TEST(ProgressCell, BarWidthIsTheShareBetweenMinimumAndMaximum) {
  const struct {
    double value, min, max;
    int width;
    int expected;
  } cases[] = {
      {50, 0, 100, 200, 100},  {150, 100, 200, 200, 100}, {50, 100, 200, 200, 0},
      {300, 100, 200, 200, 200}, {5, 5, 5, 200, 0},       {-5, -10, 0, 100, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(progressBarWidth(c.value, c.min, c.max, c.width), c.expected)
        << c.value << " in " << c.min << ".." << c.max;
}

}  // namespace
