#pragma once
// A Qt table model over a data source: one row per row of the dataset, one column per column of
// the grid (each showing one field). Reading a cell never moves the dataset's cursor; the row
// count is the dataset's, so nothing here costs in proportion to the table.

#include <QAbstractTableModel>
#include <vector>

#include "ZvDataSource.h"

namespace zav::widgets {

class ZvDatasetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ZvDatasetModel(QObject* parent = nullptr);

  void setSource(ZvDataSource* source);
  ZvDataSource* source() const { return source_; }
  /// The field each model column shows (by name; none when the dataset has no such field), with
  /// its title.
  void setColumns(QStringList fieldNames, QStringList titles);
  int fieldOfColumn(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  /// The displayed text of a cell (what DisplayRole gives).
  QString text(int row, int column) const;
  /// The record the dataset's cursor is on; -1 when none.
  int currentRow() const;

 signals:
  /// The dataset's cursor moved to another row.
  void currentRowChanged(int row);

 private:
  void reset();
  void resolveFields();

  ZvDataSource* source_ = nullptr;
  QStringList fieldNames_;
  std::vector<int> fields_;
  QStringList titles_;
};

}  // namespace zav::widgets
