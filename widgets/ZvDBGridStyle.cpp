/*
 * Holds the grid's look settings and reports each real change through a callback. Setters go
 * through store, which assigns only when the value differs, so setting an equal value sends no
 * notification. Assign copies everything and always notifies. Each gradient gets a copy of the
 * style's changed callback, and picking a preset style overwrites the odd and even row colours.
 */
#include "ZvDBGridStyle.h"

namespace zav::widgets {

namespace {

// Returns true only when the value was actually changed.
template <typename T>
bool store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void TZvGradientDraw::setDirection(TZvGradientDirection direction) {
  if (store(direction_, direction)) changed();
}

void TZvGradientDraw::setStartColor(TColor color) {
  if (store(startColor_, color)) changed();
}

void TZvGradientDraw::setEndColor(TColor color) {
  if (store(endColor_, color)) changed();
}

void TZvGradientDraw::Assign(const TZvGradientDraw& other) {
  direction_ = other.direction_;
  startColor_ = other.startColor_;
  endColor_ = other.endColor_;
  changed();
}

// Normal and custom take both colours from the grid colour; every other style has a fixed odd and
// even pair.
TZvStyleColors presetColors(TZvGridStyle style, TColor gridColor) {
  switch (style) {
    case gsNormal: return {gridColor, gridColor};
    case gsCustom: return {gridColor, gridColor};
    case gsPriceList: return {cl3DLight, clWindow};
    case gsMSMoney: return {0xFFFBF0, clWindow};
    case gsBrick: return {0xCFDFDF, 0xA0BFBF};
    case gsDesert: return {0xB8CCD8, 0x688CA0};
    case gsEggplant: return {0xA8B090, 0x788058};
    case gsLilac: return {0xD8A8B0, 0xB05058};
    case gsMaple: return {0xA8D8EB, 0x48A8C8};
    case gsMarine: return {0xB8C088, 0x889048};
    case gsRose: return {0xB8B0D0, 0x7060A0};
    case gsSpruce: return {0xA8C8A0, 0x689858};
    case gsWheat: return {0xA0E0E0, 0x40BCC0};
    case gsSoftWheat: return {0xACE3E3, 0xC5EAEB};
    case gsSoftRose: return {0xDCD7EA, 0xE3E0ED};
    case gsAquaBlue: return {0xFFF4D9, 0xFFDFBF};
    case gsSoftMaple: return {0xC6E6F2, 0x9BD0E1};
    case gsSoftLilac: return {0xE7CBD0, 0xECD5D7};
    case gsSoftDesert: return {0xDFE9EE, 0xBCCDD6};
    case gsSoftEggPlant: return {0xD7DACB, 0xC2C7AD};
    case gsSoftBrick: return {0xDFEEEE, 0xCDE4E4};
    case gsSoftSpruce: return {0xD3E3CE, 0xBAD1B1};
    case gsSoftYellowGreen: return {0xE6FFFF, 0xDCE9D8};
    case gsSoftGray: return {0xE4E4E4, 0xF5F5F5};
  }
  // A value outside the enumeration falls back to the grid colour.
  return {gridColor, gridColor};
}

// Each gradient gets its own copy of the same changed callback.
TZvDBGridStyle::TZvDBGridStyle(std::function<TColor()> gridColor, std::function<void()> changed)
    : gridColor_(std::move(gridColor)),
      changed_(std::move(changed)),
      gradients_{TZvGradientDraw(changed_), TZvGradientDraw(changed_), TZvGradientDraw(changed_),
                 TZvGradientDraw(changed_), TZvGradientDraw(changed_)} {}

void TZvDBGridStyle::setStyle(TZvGridStyle style) {
  if (!store(style_, style)) return;
  // Switching to gsCustom keeps the current row colours. A preset replaces them, using clWindow as
  // the grid colour when no getter was given.
  if (style != gsCustom) {
    const TZvStyleColors colors = presetColors(style, gridColor_ ? gridColor_() : clWindow);
    oddColor_ = colors.odd;
    evenColor_ = colors.even;
  }
  changed();
}

void TZvDBGridStyle::setOddColor(TColor color) {
  if (!store(oddColor_, color)) return;
  // Setting a row colour by hand makes the style gsCustom, so a later setStyle back to a preset
  // reapplies that preset's colours.
  style_ = gsCustom;
  changed();
}

void TZvDBGridStyle::setEvenColor(TColor color) {
  if (!store(evenColor_, color)) return;
  style_ = gsCustom;
  changed();
}

void TZvDBGridStyle::setBackground(const QPixmap& picture) {
  background_ = picture;
  changed();
}

// Sets the colours and marks the style custom without calling changed().
void TZvDBGridStyle::initColors(TColor odd, TColor even) {
  oddColor_ = odd;
  evenColor_ = even;
  style_ = gsCustom;
}

void TZvDBGridStyle::Assign(const TZvDBGridStyle& other) {
  style_ = other.style_;
  oddColor_ = other.oddColor_;
  evenColor_ = other.evenColor_;
  background_ = other.background_;
  // Gradients are copied pairwise; each one's Assign notifies too, in addition to the final
  // changed() here.
  for (std::size_t i = 0; i < gradients_.size(); ++i) gradients_[i].Assign(other.gradients_[i]);
  changed();
}

void TZvDBGTitleHeight::setKind(TZvDBGTitleHeightKind kind) {
  if (store(kind_, kind)) changed();
}

void TZvDBGTitleHeight::setLineCount(int count) {
  if (store(lineCount_, count)) changed();
}

void TZvDBGTitleHeight::setPixelCount(int count) {
  if (store(pixelCount_, count)) changed();
}

void TZvDBGTitleHeight::Assign(const TZvDBGTitleHeight& other) {
  kind_ = other.kind_;
  lineCount_ = other.lineCount_;
  pixelCount_ = other.pixelCount_;
  changed();
}

}  // namespace zav::widgets
