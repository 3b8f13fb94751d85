/*
 * Draws a progress bar into an image one pixel at a time. computeGeometry() derives the border,
 * margin and bar length from the widget's size and orientation. rebuild() then precomputes a block
 * map and one shaded colour line for each position along the bar, and applyPosition() turns the
 * position and maximum into a filled length, a percentage and a tooltip. Setters that change
 * colours, kind or blocks call rebuild(), while those that change only the frame or caption just
 * repaint. paintEvent draws the frame, copies the precomputed lines for the filled and inactive
 * parts, and then draws the caption on top.
 */
#include "TZvProgressBar.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "HlsColor.h"

namespace zav::widgets {

namespace {

/// Lightness profile across a glass or metal cylinder, t from 0 (one edge) to 1 (the other).
double cylinderProfile(double t) {
  // A fifth-degree polynomial in t. shadeLine uses its value directly as the lightness for glass,
  // and for metal adds it to the base lightness less 212.
  return -4342.9 * std::pow(t, 5) + 10543 * std::pow(t, 4) - 8216 * std::pow(t, 3) +
         2018.1 * t * t + 11.096 * t + 164.6;
}

// A linear step between two channel values, truncated toward zero; for example, from 0 to 255 at
// fraction 0.5 gives 127.
int interpolate(int from, int to, double fraction) {
  return from + static_cast<int>((to - from) * fraction);
}

}  // namespace

// computeGeometry must run before rebuild, because the block map and the colour lines are sized
// from barLength_.
TZvProgressBar::TZvProgressBar(QWidget* parent) : QWidget(parent) {
  resize(64, 16);
  computeGeometry();
  rebuild();
}

int TZvProgressBar::alongExtent() const {
  return orientation_ == TBarOrientation::boHorizontal ? width() : height();
}

int TZvProgressBar::crossExtent() const {
  return orientation_ == TBarOrientation::boHorizontal ? height() : width();
}

// Bars thinner than 10 pixels across get a 1-pixel border, others 2, and the margin is twice the
// border. For example, a 64x16 horizontal bar gets border 2, margin 4, bar length 60 and a minimum
// filled length of 5.
void TZvProgressBar::computeGeometry() {
  border_ = crossExtent() < 10 ? 1 : 2;
  margin_ = 2 * border_;
  barLength_ = std::max(0, alongExtent() - margin_);
  minFilledLength_ = margin_ + 1;
}

// setOrientation sets updating_ while it swaps width and height, so any resizeEvent that swap
// raises does not rebuild mid-change. setOrientation then rebuilds once afterwards.
void TZvProgressBar::rebuild() {
  if (updating_) return;
  if (blocksOn()) rebuildBlockMap();
  rebuildColorLines();
  applyPosition();
}

// Marks each pixel index along the bar with whether it lies in a block and where that block ends.
// Blocks start at index 3, run blockSize_ pixels (clipped at barLength_) and are separated by
// spaceSize_ pixels. For example, block 4 and space 1 give blocks at 3–6, 8–11, 13–16 and so on.
void TZvProgressBar::rebuildBlockMap() {
  blockMap_.assign(barLength_ + 1, BlockCell{});
  for (int start = 3; start <= barLength_; ) {
    const int end = std::min(start + blockSize_ - 1, barLength_);
    for (int i = start; i <= end; ++i) blockMap_[i] = BlockCell{true, end};
    start = end + spaceSize_ + 1;
  }
}

// Builds one column of colours across the bar's thickness. With a count below 1 it still returns
// one entry, so callers can index element 0. Flat bars repeat the colour unchanged. Cylinder bars
// recompute each pixel's lightness from the profile, and with invert set they flip it within the
// HLS range.
std::vector<TColor> TZvProgressBar::shadeLine(TColor color, int count, bool invert) const {
  std::vector<TColor> line;
  line.reserve(std::max(count, 1));
  if (count < 1) {
    line.push_back(color);
    return line;
  }
  if (barKind_ == TBarKind::bkFlat) {
    line.assign(count, color);
    return line;
  }
  const HlsColor base = rgbToHls(color);
  for (int k = 0; k < count; ++k) {
    const double profile = cylinderProfile(static_cast<double>(k) / count);
    HlsColor shaded = base;
    if (barLook_ == TBarLook::blGlass)
      shaded.lightness = static_cast<int>(std::lround(profile));
    else
      shaded.lightness = std::clamp(static_cast<int>(std::lround(base.lightness - 212 + profile)), 0, kHlsMax);
    if (invert) shaded.lightness = kHlsMax - shaded.lightness;
    line.push_back(hlsToRgb(shaded));
  }
  return line;
}

// Builds one line for each index from 0 to barLength_, each coloured by interpolating from start
// to final by its place along the bar; for example, index 30 of 60 lies halfway. The inactive line
// is inverted only for cylinder bars with invertInactPos_ set.
void TZvProgressBar::rebuildColorLines() {
  const int thickness = crossExtent() - margin_ + 1;
  const bool singleColor = startColor_ == finalColor_;
  colorLines_.clear();
  colorLines_.reserve(barLength_ + 1);
  for (int i = 0; i <= barLength_; ++i) {
    TColor base = startColor_;
    if (!singleColor && barLength_ > 0) {
      const double fraction = static_cast<double>(i) / barLength_;
      base = rgbColor(interpolate(redOf(startColor_), redOf(finalColor_), fraction),
                      interpolate(greenOf(startColor_), greenOf(finalColor_), fraction),
                      interpolate(blueOf(startColor_), blueOf(finalColor_), fraction));
    }
    colorLines_.push_back(shadeLine(base, thickness, false));
  }
  inactiveLine_ = shadeLine(inactivePosColor_, thickness,
                            barKind_ == TBarKind::bkCylinder && invertInactPos_);
}

// With a zero maximum nothing changes, not even the repaint. The position is clamped to the
// maximum before the percentage is taken. A non-zero fill shorter than minFilledLength_ is widened
// to it so that a small value stays visible. For example, with maximum 100, position 5 and bar
// length 60, the result is 5 %, which is 3 pixels, raised to 5. The tooltip is refreshed only for
// positive positions.
void TZvProgressBar::applyPosition() {
  if (maximum_ == 0) return;
  if (position_ <= 0) {
    filledLength_ = 0;
    percent_ = 0;
  } else {
    const int value = std::min(position_, maximum_);
    percent_ = value * 100.0 / maximum_;
    const double pixels = barLength_ * percent_ / 100.0;
    if (pixels > 0 && pixels < minFilledLength_)
      filledLength_ = minFilledLength_;
    else
      filledLength_ = std::min(static_cast<int>(std::lround(pixels)), barLength_);
    if (autoHint_)
      setToolTip(showPosAsPct_ ? percentText() + QStringLiteral(" %") : QString::number(value));
  }
  update();
}

// The position is stored even while maximum_ is 0, and setMaximum applies it once a maximum is
// set. The hide runs 100 ms later through a single-shot timer tied to this widget.
void TZvProgressBar::setPosition(int value) {
  position_ = value;
  if (maximum_ == 0) return;
  applyPosition();
  if (hideOnTerminate_ && std::min(position_, maximum_) == maximum_)
    QTimer::singleShot(100, this, [this] { hide(); });
}

void TZvProgressBar::setMaximum(int value) {
  // Negative maxima are stored as 0.
  value = std::max(value, 0);
  if (value == maximum_) return;
  maximum_ = value;
  applyPosition();
}

// Shows up to 15 significant digits, so a third of the way reads 33.3333333333333.
QString TZvProgressBar::percentText() const { return QString::number(percent_, 'g', 15); }

void TZvProgressBar::setOrientation(TBarOrientation value) {
  if (value == orientation_) return;
  updating_ = true;
  orientation_ = value;
  const bool horizontal = value == TBarOrientation::boHorizontal;
  // Swaps width and height when the current shape runs against the new orientation, so a 64x16
  // horizontal bar becomes a 16x64 vertical one.
  if ((horizontal && height() > width()) || (!horizontal && width() > height()))
    resize(height(), width());
  updating_ = false;
  computeGeometry();
  rebuild();
}

void TZvProgressBar::resizeEvent(QResizeEvent*) {
  computeGeometry();
  rebuild();
}

// A block or gap may not be longer than the along extent less both borders; for example, a
// 64-pixel bar with border 2 accepts up to 60.
bool TZvProgressBar::acceptsBlockLength(int value) const {
  return value <= alongExtent() - 2 * border_;
}

void TZvProgressBar::setBlockSize(int value) {
  value = std::abs(value);
  if (value == blockSize_ || !acceptsBlockLength(value)) return;
  blockSize_ = value;
  rebuild();
}

void TZvProgressBar::setSpaceSize(int value) {
  value = std::abs(value);
  if (value == spaceSize_ || !acceptsBlockLength(value)) return;
  spaceSize_ = value;
  rebuild();
}

// Each setter generated here ignores an unchanged value; otherwise it rebuilds the block map, the
// colour lines and the fill.
#define ZV_REBUILDING_SETTER(Name, member)  \
  void TZvProgressBar::Name(decltype(member) value) { \
    if (member == value) return;            \
    member = value;                         \
    rebuild();                              \
  }

ZV_REBUILDING_SETTER(setBarKind, barKind_)
ZV_REBUILDING_SETTER(setBarLook, barLook_)
ZV_REBUILDING_SETTER(setStartColor, startColor_)
ZV_REBUILDING_SETTER(setFinalColor, finalColor_)
ZV_REBUILDING_SETTER(setShowInactivePos, showInactivePos_)
ZV_REBUILDING_SETTER(setInvertInactPos, invertInactPos_)
ZV_REBUILDING_SETTER(setInactivePosColor, inactivePosColor_)
ZV_REBUILDING_SETTER(setShowFullBlock, showFullBlock_)
#undef ZV_REBUILDING_SETTER

#define ZV_REPAINTING_SETTER(Name, member)  \
  void TZvProgressBar::Name(decltype(member) value) { \
    if (member == value) return;            \
    member = value;                         \
    update();                               \
  }

ZV_REPAINTING_SETTER(setRoundCorner, roundCorner_)
ZV_REPAINTING_SETTER(setBackgroundColor, backgroundColor_)
ZV_REPAINTING_SETTER(setShaped, shaped_)
ZV_REPAINTING_SETTER(setShapeColor, shapeColor_)
ZV_REPAINTING_SETTER(setCaptionAlign, captionAlign_)
ZV_REPAINTING_SETTER(setAutoCaption, autoCaption_)
ZV_REPAINTING_SETTER(setShowPosAsPct, showPosAsPct_)
#undef ZV_REPAINTING_SETTER

void TZvProgressBar::setCaption(const QString& value) {
  if (caption_ == value) return;
  caption_ = value;
  update();
}

// Setting both ends to one colour makes rebuildColorLines skip the interpolation.
void TZvProgressBar::setBarColor(TColor value) {
  if (startColor_ == value && finalColor_ == value) return;
  startColor_ = value;
  finalColor_ = value;
  rebuild();
}

// Maps bar coordinates to image pixels. Horizontal bars run left to right and vertical ones bottom
// to top, so along 0 lands on the last row. Pixels outside the image are dropped.
void TZvProgressBar::setBarPixel(QImage& image, int along, int across, TColor color) const {
  const int x = orientation_ == TBarOrientation::boHorizontal ? along : across;
  const int y = orientation_ == TBarOrientation::boHorizontal ? across : height() - 1 - along;
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  image.setPixel(x, y, qRgb(redOf(color), greenOf(color), blueOf(color)));
}

// Paints from margin_-1 up to the filled length with each index's own colour line. When the
// inactive part is shown, it then paints the rest with the inactive line. Gaps between blocks stay
// unpainted. With showFullBlock_, a block whose end the fill has not reached is drawn as inactive
// or left empty, so only whole blocks appear filled.
void TZvProgressBar::paintBar(QImage& image) const {
  const int first = margin_ - 1;
  const int crossLast = crossExtent() - margin_;
  // The block map is used only when its size matches the current bar length.
  const bool blocks = blocksOn() && blockMap_.size() == static_cast<size_t>(barLength_) + 1;
  auto paintLine = [&](int along, const std::vector<TColor>& line) {
    for (int across = first; across <= crossLast; ++across) {
      // Lines are indexed by distance from the first cross pixel and clamped to their last entry,
      // so a one-entry line covers the whole thickness.
      const size_t k = std::min(static_cast<size_t>(across - first), line.size() - 1);
      setBarPixel(image, along, across, line[k]);
    }
  };
  for (int along = first; along <= std::min(filledLength_, barLength_); ++along) {
    if (blocks && !blockMap_[along].inBlock) continue;
    if (blocks && showFullBlock_ && blockMap_[along].blockEnd > filledLength_) {
      if (showInactivePos_) paintLine(along, inactiveLine_);
      continue;
    }
    paintLine(along, colorLines_[along]);
  }
  if (!showInactivePos_) return;
  // The inactive part starts just after the fill, but never before index 3.
  for (int along = std::max(3, filledLength_ + 1); along <= barLength_; ++along) {
    if (blocks && !blockMap_[along].inBlock) continue;
    paintLine(along, inactiveLine_);
  }
}

// Draws into an off-screen image so that the antialiased frame and the per-pixel bar share one
// buffer. It then blits that image and draws the caption directly on the widget.
void TZvProgressBar::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter frame(&image);
    if (shaped_) {
      frame.setRenderHint(QPainter::Antialiasing);
      frame.setPen(QPen(toQColor(shapeColor_, palette()), 1));
      frame.setBrush(toQColor(backgroundColor_, palette()));
      const double radius = roundCorner_ ? 5 : 0;
      frame.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), radius, radius);
    }
  }
  if (!colorLines_.empty()) paintBar(image);

  QPainter p(this);
  p.drawImage(0, 0, image);
  QString text = caption_;
  // autoCaption replaces the caption with the percentage or the raw position; for example,
  // position 50 of 200 with percent shown reads "25%".
  if (autoCaption_)
    text = showPosAsPct_ ? percentText() + QStringLiteral("%") : QString::number(position_);
  if (text.isEmpty()) return;
  const QFontMetrics metrics(font());
  const int textWidth = metrics.horizontalAdvance(text);
  int x = 0;
  if (captionAlign_ == TCaptionAlign::Center) x = (width() - textWidth) / 2;
  if (captionAlign_ == TCaptionAlign::Right) x = width() - textWidth - 1;
  // Centres the text vertically on the height of a sample with an ascender and a descender, so the
  // text does not move up or down as its content changes.
  const int y = (height() - metrics.boundingRect(QStringLiteral("Pg")).height()) / 2;
  p.drawText(QRect(x, y, textWidth + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
}

// Each setting is applied in turn, and each setter that rebuilds runs its own rebuild. Block size
// 4 with space 1 turns blocks on, as long as the bar is long enough to accept them.
void applyProgramLook(TZvProgressBar& bar) {
  bar.setOrientation(TBarOrientation::boHorizontal);
  bar.setBarKind(TBarKind::bkCylinder);
  bar.setBarLook(TBarLook::blMetal);
  bar.setRoundCorner(true);
  bar.setBackgroundColor(clSilver);
  bar.setBarColor(clLime);
  bar.setShowInactivePos(true);
  bar.setInvertInactPos(false);
  bar.setInactivePosColor(15395562);
  bar.setShaped(true);
  bar.setShapeColor(clWhite);
  bar.setBlockSize(4);
  bar.setSpaceSize(1);
  bar.setShowFullBlock(false);
}

}  // namespace zav::widgets
