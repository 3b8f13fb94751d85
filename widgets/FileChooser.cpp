#include "FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace zav::widgets {

namespace {

/// The chooser's file list as the file system gives it, but for the dates.
class DateInProgramFormat : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    constexpr int kDateColumn = 3;
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.column() == kDateColumn) {
      return files->lastModified(mapToSource(index)).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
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
