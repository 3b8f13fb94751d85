#pragma once
// A label that shows a folder's path in a window row: however long the path, it asks no more room
// than a usual path takes, so that the window stays within the screen and the buttons beside it
// show. A path longer than the room shows its beginning and its end with "..." between, and the
// whole path as the tooltip. Its text is the whole path, as a label's.

#include <QLabel>

namespace zav::widgets {

class PathLabel : public QLabel {
 public:
  using QLabel::QLabel;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zav::widgets
