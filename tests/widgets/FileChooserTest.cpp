// The program's file choosers: the file list's dates and sizes are written as the program writes
// them, whatever the system's locale (an English one wrote "12 Dec 2026" and "5 bytes").
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTreeView>
#include <gtest/gtest.h>

#include <fstream>

#include "FileChooser.h"
#include "QtTestApp.h"
#include "TestEnv.h"

namespace {

class FileChooser : public zav::test::QtFixture {};

/// The text the chooser's list shows in `column` for the file `name`, once the folder is read.
QString shownText(QFileDialog& dialog, const QString& name, int column) {
  auto* list = dialog.findChild<QTreeView*>();
  if (!list) return "(no list)";
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 5000) {
    QApplication::processEvents();
    const QAbstractItemModel* model = list->model();
    const QModelIndex folder = list->rootIndex();
    for (int row = 0; row < model->rowCount(folder); ++row) {
      if (model->index(row, 0, folder).data().toString() == name) {
        return model->index(row, column, folder).data().toString();
      }
    }
  }
  return "(not listed)";
}

TEST_F(FileChooser, ShowsDatesAndSizesInTheProgramsFormat) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));  // as the program sets it
  zav::test::TempDir dir;
  const QString file = QString::fromStdString((dir / "plan.txt").string());
  std::ofstream(file.toStdString()) << "plan";
  const QDateTime modified(QDate(2026, 12, 3), QTime(9, 5));
  {
    QFile handle(file);
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
    ASSERT_TRUE(handle.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  QFileDialog dialog(nullptr, "Selectati fisierele", QString::fromStdString(dir.str()));
  zav::widgets::prepareFileChooser(dialog);
  dialog.show();
  EXPECT_EQ(shownText(dialog, "plan.txt", 3).toStdString(), "03.12.2026 09:05");
  EXPECT_EQ(shownText(dialog, "plan.txt", 1).toStdString(), "4 by\u021Bi");
  dialog.reject();
  QLocale::setDefault(before);
}

}  // namespace
