// The grid's answers to the user that the program relies on: the record menu of a read-only grid,
// failures of handlers shown instead of passed to Qt, Boolean cells toggled by Space and click,
// and rows resized by dragging under eoRowSizing.
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "Connection.h"
#include "ErrorReport.h"
#include "ProgramGridLook.h"
#include "QtTestApp.h"
#include "Query.h"
#include "TZvDBGrid.h"
#include "TestEnv.h"
#include "ZvDataSource.h"

namespace {

using namespace zav::widgets;
using zav::db::FieldDef;
using zav::db::FieldType;

/// A table B (ID, OK logical) of three rows read through a live query, in a grid.
class BoolGrid : public zav::test::QtFixture {
 protected:
  // Members are built in order: env first, then the connection opening the table in env's
  // directory, then the query on that connection.
  zav::test::IsolatedEnv env;
  zav::db::Connection connection{env.dir().path()};
  zav::db::Query query{connection};
  ZvDataSource source;
  TZvDBGrid grid;
  QStringList reports;

  void SetUp() override {
    connection.createTable("B.dbf", {FieldDef{"ID", FieldType::Numeric, 10, 0},
                                     FieldDef{"OK", FieldType::Logical, 1, 0}});
    // Three rows with IDs 1 to 3 and OK left unset, so checked() starts false on every row.
    for (int id = 1; id <= 3; ++id) {
      zav::db::Query insert(connection);
      insert.setSql("INSERT INTO B (ID) VALUES (:ID)");
      insert.params().setFloat("ID", id);
      insert.execSql();
    }
    query.setSql("SELECT * FROM B\nORDER BY ID");
    // A live result, so the grid can edit rows through the query.
    query.setRequestLive(true);
    query.open();
    source.setDataSet(&query);
    grid.addColumn("ID", "Nr.", 60);
    grid.addColumn("OK", "Bifat", 60);
    grid.setDataSource(&source);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Messages go into reports instead of being shown. TearDown restores the default reporter.
    setErrorReporter([this](QWidget*, const QString& text) { reports << text; });
  }
  void TearDown() override {
    setErrorReporter({});
    // A test that leaves the query editing has its change cancelled, so teardown always starts
    // from Browse.
    if (query.state() != zav::db::DatasetState::Browse) query.cancel();
  }
  bool checked() {
    const auto value = query.fieldByName("OK").value();
    // An unset OK counts as unchecked.
    return !value.isNull() && value.asBoolean();
  }
  QPoint cellCentre(int dataCol, int row) {
    return grid.cellRect(dataCol, row).center();
  }
};

TEST_F(BoolGrid, SpaceAndClickToggleABooleanCellOfAnEditableGrid) {
  // Toggling needs both dgEditing and eoBooleanAsCheckBox. Column 1 is OK.
  grid.setOptions(grid.Options() | dgEditing);
  grid.setExOptions(grid.ExOptions() | eoBooleanAsCheckBox);
  grid.setSelectedIndex(1);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_TRUE(checked());
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(checked());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  EXPECT_TRUE(checked());
  // Posts the toggled value, returning the query to Browse.
  query.post();
}

TEST_F(BoolGrid, AReadOnlyGridOrAnotherColumnLeavesTheValue) {
  grid.setExOptions(grid.ExOptions() | eoBooleanAsCheckBox);
  grid.setReadOnly(true);
  grid.setSelectedIndex(1);
  // In a read-only grid neither Space nor a click changes the value. With editing on, Space on
  // column 0, ID, changes nothing and does not start an edit.
  QTest::keyClick(&grid, Qt::Key_Space);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  EXPECT_FALSE(checked());
  grid.setReadOnly(false);
  grid.setOptions(grid.Options() | dgEditing);
  grid.setSelectedIndex(0);
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(checked());
  EXPECT_EQ(query.state(), zav::db::DatasetState::Browse);
}

TEST_F(BoolGrid, DraggingARowLineResizesTheRowsUnderRowSizing) {
  const int before = grid.DefaultRowHeight();
  auto drag = [&](int dy) {
    // cellRect with column -1 gives the indicator cell of the first row. One pixel below its
    // bottom is the line between rows.
    const QRect indicator = grid.cellRect(-1, 0);
    const QPoint line(indicator.center().x(), indicator.bottom() + 1);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, line);
    // The move carries LeftButton as held, so the grid sees a drag in progress.
    QMouseEvent move(QEvent::MouseMove, QPointF(line + QPoint(0, dy)),
                     grid.viewport()->mapToGlobal(QPointF(line + QPoint(0, dy))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, line + QPoint(0, dy));
  };
  drag(12);
  EXPECT_EQ(grid.DefaultRowHeight(), before) << "without eoRowSizing rows keep their height";
  grid.setExOptions(grid.ExOptions() | eoRowSizing);
  drag(12);
  // Dragging 12 down adds 12 to DefaultRowHeight. Dragging 100 up stops at one text line plus 2.
  EXPECT_EQ(grid.DefaultRowHeight(), before + 12);
  drag(-100);
  EXPECT_EQ(grid.DefaultRowHeight(), QFontMetrics(grid.font()).height() + 2)
      << "never lower than a line of text";
}

// Fixed data columns stay in place as row titles: the keys that move between columns never
// select one of them.
TEST_F(BoolGrid, ColumnKeysStayOutOfTheFixedColumns) {
  // Two more columns give four data columns, 0 to 3.
  grid.addColumn("ID", "Nr. bis", 60);
  grid.addColumn("OK", "Bifat bis", 60);  // four columns: 0 1 2 3
  struct Caz {
    int fixe;
    int de;
    Qt::Key tasta;
    Qt::KeyboardModifiers mod;
    int la;
  };
  const Caz cazuri[] = {
      {1, 2, Qt::Key_Left, Qt::NoModifier, 1},   {1, 1, Qt::Key_Left, Qt::NoModifier, 1},
      {2, 2, Qt::Key_Left, Qt::NoModifier, 2},   {1, 3, Qt::Key_Home, Qt::NoModifier, 1},
      {2, 3, Qt::Key_Home, Qt::NoModifier, 2},   {1, 1, Qt::Key_End, Qt::NoModifier, 3},
      {1, 1, Qt::Key_Right, Qt::NoModifier, 2},  {1, 3, Qt::Key_Right, Qt::NoModifier, 3},
      {1, 3, Qt::Key_Left, Qt::ControlModifier, 1}, {2, 3, Qt::Key_Left, Qt::ControlModifier, 2},
      {0, 2, Qt::Key_Home, Qt::NoModifier, 0},   {0, 1, Qt::Key_Left, Qt::NoModifier, 0},
  };
  // Each case sets fixe fixed columns, selects column de, presses tasta with mod, and expects
  // column la. With 1 fixed, Home from 3 lands on 1 and Left from 1 stays on 1. With none fixed,
  // Home reaches 0.
  for (const Caz& caz : cazuri) {
    grid.setFixedCols(caz.fixe);
    grid.setSelectedIndex(caz.de);
    QTest::keyClick(&grid, caz.tasta, caz.mod);
    EXPECT_EQ(grid.SelectedIndex(), caz.la)
        << caz.fixe << " fixed, from column " << caz.de << ", key " << caz.tasta;
    // Moving between columns must leave the current record on ID 1.
    EXPECT_EQ(query.fieldByName("ID").asFloat(), 1) << "the row stays";
  }
}

TEST_F(BoolGrid, TheRecordMenuOfAReadOnlyGridOffersNoChange) {
  grid.setReadOnly(true);
  // The menu is built on demand, then inspected by action text.
  grid.prepareRecordMenu();
  QMenu* menu = grid.recordMenu();
  int enabledChanges = 0;
  for (QAction* action : menu->actions()) {
    const QString text = action->text();
    if ((text == "Add record" || text == "Insert record" || text == "Edit record" ||
         text == "Delete record") && action->isEnabled())
      ++enabledChanges;
  }
  EXPECT_EQ(enabledChanges, 0);
}

TEST_F(BoolGrid, AFailingMenuActionIsReportedNotThrown) {
  grid.setReadOnly(false);
  // The handler throws. Triggering Add record must hand its message to the error reporter once
  // instead of letting it escape.
  grid.OnAppendRecord = [] { throw std::runtime_error("Rezultatul interogarii nu poate fi modificat."); };
  grid.prepareRecordMenu();
  // Add record is expected to be the first action.
  QAction* add = grid.recordMenu()->actions().front();
  ASSERT_EQ(add->text(), "Add record");
  add->trigger();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0], "Rezultatul interogarii nu poate fi modificat.");
}

TEST_F(BoolGrid, AFailingKeyIsReportedNotThrown) {
  grid.setReadOnly(false);
  grid.setOptions(grid.Options() | dgEditing);
  grid.OnAppendRecord = [] { throw std::runtime_error("Nu se poate adauga."); };
  query.last();
  // On the last row of an editable grid, Down asks for a new record, which runs OnAppendRecord.
  QTest::keyClick(&grid, Qt::Key_Down);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0], "Nu se poate adauga.");
}

TEST_F(BoolGrid, TheProgramsGridsHaveNoRecordMenuAndOnlyAHorizontalBar) {
  // The assertions expect the first colour as the even-row colour and the second as the title's
  // end colour.
  applyProgramLook(grid, {0xD9ECEB, 0xABCDBB}, true);
  EXPECT_FALSE(grid.ExOptions() & eoStandardPopup);
  EXPECT_TRUE(grid.ExOptions() & eoDrawBands);
  EXPECT_EQ(grid.ScrollBars(), ssHorizontal);
  EXPECT_EQ(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(grid.GridStyle().EvenColor(), 0xD9ECEBu);
  EXPECT_EQ(grid.GridStyle().Title().EndColor(), 0xABCDBBu);
  // With eoStandardPopup off, a right click on a cell opens no popup and reports nothing.
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellCentre(0, 1));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right click opens no menu";
  EXPECT_TRUE(reports.isEmpty());
}

}  // namespace
