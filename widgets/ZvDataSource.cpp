/*
 * Forwards the bound dataset's observer notifications as Qt signals and answers the views' reads.
 * Rows are 0-based here while the dataset's record numbers are 1-based. Reads of rows check
 * isActive first, so an unbound or closed dataset gives 0 rows, row -1 or an empty value instead
 * of touching the dataset.
 */
#include "ZvDataSource.h"

#include <algorithm>

#include "Query.h"

namespace zav::widgets {

ZvDataSource::ZvDataSource(QObject* parent) : QObject(parent) {}

// Unregisters itself so that the dataset does not notify an object that is being destroyed.
ZvDataSource::~ZvDataSource() {
  if (dataset_) dataset_->removeObserver(this);
}

// The old dataset is detached before the new one is attached, so only one dataset notifies this
// source. Rebinding the same pointer returns without a signal. Any real change, including
// unbinding, emits dataChanged.
void ZvDataSource::setDataSet(db::Query* dataset) {
  if (dataset_ == dataset) return;
  if (dataset_) dataset_->removeObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->addObserver(this);
  emit dataChanged();
}

bool ZvDataSource::isActive() const { return dataset_ && dataset_->isOpen(); }

int ZvDataSource::recordCount() const { return isActive() ? dataset_->recordCount() : 0; }

// Record number 1 is row 0. A closed dataset gives -1.
int ZvDataSource::currentRow() const { return isActive() ? dataset_->recNo() - 1 : -1; }

// The row is clamped and then made 1-based: with 5 records, moveTo(9) sets record 5 and moveTo(-3)
// sets record 1. The empty check keeps the clamp's upper bound from becoming -1.
void ZvDataSource::moveTo(int row) {
  if (!isActive() || dataset_->isEmpty()) return;
  const int count = dataset_->recordCount();
  dataset_->setRecNo(std::clamp(row, 0, count - 1) + 1);
}

// Counts fields whenever a dataset is bound, even a closed one.
int ZvDataSource::fieldCount() const { return dataset_ ? dataset_->fieldCount() : 0; }

ZvFieldInfo ZvDataSource::fieldInfo(int field) const {
  // The dataset must be bound and `field` must be one of its fields: nothing is checked before
  // fieldDef.
  const db::FieldDef& def = dataset_->fieldDef(field);
  ZvFieldInfo info;
  info.name = QString::fromStdString(def.name);
  info.numeric = def.type == db::FieldType::Numeric || def.type == db::FieldType::Float ||
                 def.type == db::FieldType::Integer || def.type == db::FieldType::Double;
  info.boolean = def.type == db::FieldType::Logical;
  info.longText = def.type == db::FieldType::Char && def.length > 256;
  // A date is 10 characters wide, the length of "dd.MM.yyyy". Any other field uses its defined
  // length, but at least 1, so a length of 0 gives 1.
  info.displayWidth = def.type == db::FieldType::Date ? 10 : std::max(1, def.length);
  return info;
}

int ZvDataSource::fieldIndex(const QString& name) const {
  return dataset_ ? dataset_->fieldIndex(name.toStdString()) : -1;
}

db::Value ZvDataSource::value(int row, int field) const {
  if (!isActive() || row < 0 || row >= recordCount() || field < 0) return {};
  return dataset_->valueAt(row, field);
}

QString ZvDataSource::displayText(int row, int field) const {
  const db::Value v = value(row, field);
  // Shown in Romanian, like every text on screen.
  if (v.kind() == db::ValueKind::Boolean) return v.asBoolean() ? QStringLiteral("Da")
                                                                : QStringLiteral("Nu");
  return QString::fromStdString(v.asText());
}

db::Bookmark ZvDataSource::bookmarkAt(int row) const {
  if (!isActive() || row < 0 || row >= recordCount()) return {};
  return dataset_->bookmarkAt(row);
}

db::DatasetState ZvDataSource::state() const {
  return dataset_ ? dataset_->state() : db::DatasetState::Inactive;
}

bool ZvDataSource::canModify() const { return isActive() && dataset_->requestLive(); }

// Only cursor moves and state changes have their own signals. Every other event, including any
// event kind added later, makes the views reload everything.
void ZvDataSource::datasetChanged(db::DatasetEvent event) {
  switch (event) {
    case db::DatasetEvent::CursorMoved: emit cursorMoved(); break;
    case db::DatasetEvent::StateChanged: emit stateChanged(); break;
    default: emit dataChanged(); break;
  }
}

}  // namespace zav::widgets
