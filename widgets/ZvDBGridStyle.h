#pragma once
// The grid's colour scheme (row colour presets, background picture, five gradients) and the rule
// for the height of its title row. Each setter stores a changed value and tells the owner grid,
// which repaints or recomputes its layout.

#include <QPixmap>
#include <array>
#include <functional>

#include "ZvDBGridTypes.h"

namespace zav::widgets {

/// One gradient setting (title, bands, footer, wallpaper or grouping rows).
class TZvGradientDraw {
 public:
  explicit TZvGradientDraw(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

  TZvGradientDirection Direction() const { return direction_; }
  TColor StartColor() const { return startColor_; }
  TColor EndColor() const { return endColor_; }
  void setDirection(TZvGradientDirection direction);
  void setStartColor(TColor color);
  void setEndColor(TColor color);
  /// Copies the three settings of `other`.
  void Assign(const TZvGradientDraw& other);

 private:
  void changed() const { if (changed_) changed_(); }

  std::function<void()> changed_;
  TZvGradientDirection direction_ = fdNone;
  TColor startColor_ = 0xFFFFFF;
  TColor endColor_ = 0xDDDDDD;
};

/// The row colours of a preset style.
struct TZvStyleColors {
  TColor odd;
  TColor even;
};

/// The preset colours of `style`; gsNormal gives `gridColor` twice; gsCustom has no preset
/// (nullopt-like: the function is not called for it).
TZvStyleColors presetColors(TZvGridStyle style, TColor gridColor);

class TZvDBGridStyle {
 public:
  /// `gridColor` reads the owner grid's Color; `changed` repaints it.
  TZvDBGridStyle(std::function<TColor()> gridColor, std::function<void()> changed);

  TZvGridStyle Style() const { return style_; }
  /// A new style fills both row colours from its preset (gsCustom keeps them).
  void setStyle(TZvGridStyle style);
  TColor OddColor() const { return oddColor_; }
  TColor EvenColor() const { return evenColor_; }
  /// A new colour also makes the style gsCustom.
  void setOddColor(TColor color);
  void setEvenColor(TColor color);
  const QPixmap& Background() const { return background_; }
  void setBackground(const QPixmap& picture);

  TZvGradientDraw& Bands() { return gradients_[0]; }
  TZvGradientDraw& Title() { return gradients_[1]; }
  TZvGradientDraw& Footer() { return gradients_[2]; }
  TZvGradientDraw& Wallpaper() { return gradients_[3]; }
  TZvGradientDraw& Grouping() { return gradients_[4]; }
  const TZvGradientDraw& Bands() const { return gradients_[0]; }
  const TZvGradientDraw& Title() const { return gradients_[1]; }
  const TZvGradientDraw& Footer() const { return gradients_[2]; }
  const TZvGradientDraw& Wallpaper() const { return gradients_[3]; }
  const TZvGradientDraw& Grouping() const { return gradients_[4]; }

  /// Sets the row colours without turning the style into gsCustom (the grid's creation values).
  void initColors(TColor odd, TColor even);
  void Assign(const TZvDBGridStyle& other);

 private:
  void changed() const { if (changed_) changed_(); }

  std::function<TColor()> gridColor_;
  std::function<void()> changed_;
  TZvGridStyle style_ = gsCustom;
  TColor oddColor_ = clWindow;
  TColor evenColor_ = clWindow;
  QPixmap background_;
  std::array<TZvGradientDraw, 5> gradients_;
};

/// The rule for the title row's height; a change makes the grid recompute it.
class TZvDBGTitleHeight {
 public:
  explicit TZvDBGTitleHeight(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

  TZvDBGTitleHeightKind Kind() const { return kind_; }
  int LineCount() const { return lineCount_; }
  int PixelCount() const { return pixelCount_; }
  void setKind(TZvDBGTitleHeightKind kind);
  void setLineCount(int count);
  void setPixelCount(int count);
  void Assign(const TZvDBGTitleHeight& other);

 private:
  void changed() const { if (changed_) changed_(); }

  std::function<void()> changed_;
  TZvDBGTitleHeightKind kind_ = hkAuto;
  int lineCount_ = 1;
  int pixelCount_ = 0;
};

}  // namespace zav::widgets
