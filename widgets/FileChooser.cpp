#include "FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace zav::widgets {

namespace {

/// The chooser's file list as the file system gives it, but for the dates and sizes, which the
/// file system's model writes in the system's locale rather than the program's.
class DateInProgramFormat : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    constexpr int kSizeColumn = 1, kDateColumn = 3;
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == kDateColumn) {
      return files->lastModified(file).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    if (index.column() == kSizeColumn && !files->isDir(file)) {
      return QLocale().formattedDataSize(files->size(file));
    }
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

void prepareFileChooser(QFileDialog& dialog) {
  dialog.setProxyModel(new DateInProgramFormat(&dialog));
  dialog.resize(860, 520);
  if (auto* list = dialog.findChild<QTreeView*>()) {
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

}  // namespace zav::widgets
