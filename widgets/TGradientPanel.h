#pragma once
// A windowless band of colour steps between two colours, in one of sixteen patterns; the forms use
// it behind headers and button bars.

#include <QWidget>

#include "ZvColor.h"

namespace zav::widgets {

enum class TGradientDirection {
  TopToBottom, BottomToTop, LeftToRight, RightToLeft, EdgesToCenter, CenterToEdges,
  HCenterToEdges, EdgesToHCenter, VCenterToEdges, EdgesToVCenter, TopLeft, BottomLeft,
  TopRight, BottomRight, EllipticIn, EllipticOut
};

class TGradientPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TGradientPanel(QWidget* parent = nullptr);

  TColor ColorFrom() const { return colorFrom_; }
  TColor ColorTo() const { return colorTo_; }
  int ColorCount() const { return colorCount_; }
  TGradientDirection Direction() const { return direction_; }
  /// Each setter repaints only when the value changes.
  void setColorFrom(TColor color);
  void setColorTo(TColor color);
  /// Clamped to 1..255.
  void setColorCount(int count);
  void setDirection(TGradientDirection direction);

  /// Colour of band i (0-based) of the current settings, as painted.
  TColor bandColor(int index) const;

  QSize sizeHint() const override { return {100, 100}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool startsWithColorTo() const;

  TColor colorFrom_ = clBlue;
  TColor colorTo_ = clBlack;
  int colorCount_ = 64;
  TGradientDirection direction_ = TGradientDirection::TopToBottom;
};

}  // namespace zav::widgets
