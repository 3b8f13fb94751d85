/*
 * Shows a data source as a flat Qt table. The grid's columns are named fields, which resolveFields
 * maps to field indices in fields_, one per name. Those indices are looked up again at each model
 * reset, since a dataset that reopens may have its fields in other positions. The source's
 * dataChanged becomes a full model reset and its cursorMoved becomes currentRowChanged.
 */
#include "ZvDatasetModel.h"

namespace zav::widgets {

ZvDatasetModel::ZvDatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The old source is disconnected first so its signals stop reaching this model. The switch sits
// inside begin/endResetModel so attached views ask again for row and column counts.
void ZvDatasetModel::setSource(ZvDataSource* source) {
  if (source_ == source) return;
  if (source_) disconnect(source_, nullptr, this, nullptr);
  beginResetModel();
  source_ = source;
  resolveFields();
  endResetModel();
  if (!source_) return;
  connect(source_, &ZvDataSource::dataChanged, this, &ZvDatasetModel::reset);
  connect(source_, &ZvDataSource::cursorMoved, this,
          [this] { emit currentRowChanged(currentRow()); });
  // A source that is destroyed leaves the model with no rows, rather than with a dangling pointer.
  connect(source_, &QObject::destroyed, this, [this] {
    beginResetModel();
    source_ = nullptr;
    resolveFields();
    endResetModel();
  });
}

void ZvDatasetModel::setColumns(QStringList fieldNames, QStringList titles) {
  beginResetModel();
  fieldNames_ = std::move(fieldNames);
  titles_ = std::move(titles);
  resolveFields();
  endResetModel();
}

// fields_ always has as many entries as fieldNames_, holding -1 for a missing name or when there
// is no source. For example, names {"NR", "X"} where only NR exists at index 3 give {3, -1}.
void ZvDatasetModel::resolveFields() {
  fields_.clear();
  for (const QString& name : fieldNames_) fields_.push_back(source_ ? source_->fieldIndex(name) : -1);
}

// A column out of range gives -1, like an unresolved name, so callers test a single value.
int ZvDatasetModel::fieldOfColumn(int column) const {
  if (column < 0 || column >= static_cast<int>(fields_.size())) return -1;
  return fields_[static_cast<std::size_t>(column)];
}

int ZvDatasetModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has children.
  if (parent.isValid() || !source_) return 0;
  return source_->recordCount();
}

int ZvDatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QString ZvDatasetModel::text(int row, int column) const {
  const int field = fieldOfColumn(column);
  if (!source_ || field < 0) return {};
  return source_->displayText(row, field);
}

QVariant ZvDatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !source_) return {};
  const int field = fieldOfColumn(index.column());
  if (field < 0) return {};
  switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
      // Numeric fields are right-aligned; all others are left-aligned. Both are centred
      // vertically.
      return QVariant::fromValue(source_->fieldInfo(field).numeric
                                     ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                     : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
  }
}

QVariant ZvDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Horizontal headers take titles by position, and a column without a title gets an empty header.
  // Vertical headers number rows from 1 (section 0 shows 1).
  if (orientation == Qt::Horizontal) return section < titles_.size() ? titles_[section] : QVariant();
  return section + 1;
}

int ZvDatasetModel::currentRow() const { return source_ ? source_->currentRow() : -1; }

// Fields are resolved again because dataChanged also follows a reopen, after which the field
// positions may differ.
void ZvDatasetModel::reset() {
  beginResetModel();
  resolveFields();
  endResetModel();
}

}  // namespace zav::widgets
