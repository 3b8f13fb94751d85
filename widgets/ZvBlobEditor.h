#pragma once
// The editor of long text fields that a double click on such a cell opens: the field's text in a
// memo, OK (only for a writable grid, column and dataset) and Cancel.

#include <QDialog>

class QPushButton;

namespace zav::widgets {

class TZvDBGrid;
class ZvTextEdit;
class ZvDataSource;

class ZvBlobEditor : public QDialog {
  Q_OBJECT
 public:
  /// Shows the current row's `field`; on OK with `writable` the text is written back to the row,
  /// which enters edit state first.
  static void edit(TZvDBGrid& grid, ZvDataSource& source, int field, bool writable);

  explicit ZvBlobEditor(QWidget* parent = nullptr);
  ZvTextEdit* memo() const { return memo_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ZvTextEdit* memo_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace zav::widgets
