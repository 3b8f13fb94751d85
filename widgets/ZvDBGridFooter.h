#pragma once
// The footer band under the grid's rows: a strip of its own below the rows that the grid paints.

#include <QWidget>

namespace zav::widgets {

class TZvDBGrid;

class ZvGridFooter : public QWidget {
 public:
  explicit ZvGridFooter(TZvDBGrid* grid);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TZvDBGrid* grid_;
};

}  // namespace zav::widgets
