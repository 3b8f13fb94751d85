#pragma once
// The link between a dataset and the views bound to it: it watches the dataset's notifications
// and passes them on as Qt signals, and gives the views what they read without moving the
// cursor. The methods are virtual so that a view can be shown over another row source.

#include <QObject>
#include <QString>
#include <string>

#include "Dataset.h"

namespace zav::db {
class Query;
}

namespace zav::widgets {

/// How a view shows a field.
struct ZvFieldInfo {
  QString name;
  bool numeric = false;
  bool boolean = false;
  /// A text longer than 256 characters (the BLOB editor's fields).
  bool longText = false;
  int displayWidth = 10;  // in characters
};

class ZvDataSource : public QObject, private db::DatasetObserver {
  Q_OBJECT
 public:
  explicit ZvDataSource(QObject* parent = nullptr);
  ~ZvDataSource() override;

  /// The dataset shown; nullptr unbinds. The source does not own it: a dataset that goes away
  /// first is unbound before.
  void setDataSet(db::Query* dataset);
  db::Query* DataSet() const { return dataset_; }

  virtual bool isActive() const;
  virtual int recordCount() const;
  /// 0-based current row; -1 when there is none.
  virtual int currentRow() const;
  /// Makes `row` current (clamped to the rows).
  virtual void moveTo(int row);
  virtual int fieldCount() const;
  virtual ZvFieldInfo fieldInfo(int field) const;
  /// The field's index by name, ignoring case; -1 when there is none.
  virtual int fieldIndex(const QString& name) const;
  /// The value of any row's field, without moving the cursor.
  virtual db::Value value(int row, int field) const;
  /// The text shown for a value (numbers without needless decimals, dates "dd.MM.yyyy").
  virtual QString displayText(int row, int field) const;
  virtual db::Bookmark bookmarkAt(int row) const;
  virtual db::DatasetState state() const;
  /// True when rows can be edited, appended and deleted.
  virtual bool canModify() const;

 signals:
  /// The rows or their values changed: opened, closed, requeried, or the one notification
  /// after controls were enabled again.
  void dataChanged();
  /// Another row became current.
  void cursorMoved();
  /// Edit or insert began or ended.
  void stateChanged();

 private:
  void datasetChanged(db::DatasetEvent event) override;

  db::Query* dataset_ = nullptr;
};

}  // namespace zav::widgets
