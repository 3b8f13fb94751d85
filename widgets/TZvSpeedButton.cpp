/*
 * Paints a push button by hand and tracks its state. A colour style fills in the face, light,
 * shadow, down and hot colours from one scheme. Entering sets hot_ and the full fade level.
 * Leaving either clears the level at once or lets a timer count it down, so the face blends back
 * from the hot-track colour step by step. Presses, releases and the caption's mnemonic change
 * down_ and emit clicked, and sibling buttons sharing a non-zero group index act as a radio group.
 * Painting runs face, frame, then glyph, caption and drop arrow.
 */
#include "TZvSpeedButton.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QShortcutEvent>
#include <algorithm>

namespace zav::widgets {

namespace {

// The caption and drop-arrow colour of a disabled button.
constexpr TColor kDisabledText = 0x808080;

// The colours, style, flatness and font colour that one colour style sets together.
struct ColorScheme {
  TColor color, light, shadow, whenDown, hotTrack;
  TButtonStyle style;
  bool flat;
  TColor fontColor;
};

// lcsDefault, lcsCustom and any unlisted value fall through to the default scheme after the
// switch. setColorStyle never applies a scheme for lcsCustom.
ColorScheme schemeOf(TButtonColorStyle style) {
  using S = TButtonColorStyle;
  using B = TButtonStyle;
  switch (style) {
    case S::lcsGold: return {0x00C0C0, 0x00FFFF, 0x008080, clNone, 0x00DFDF, B::bsModern, false, clBlack};
    case S::lcsChrome: return {0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone, B::bsModern, false, clBlack};
    case S::lcsBlue: return {0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone, B::bsModern, false, clBlack};
    case S::lcsRed: return {0x0000FF, 0xC0C0FF, 0x0000C0, clNone, clNone, B::bsModern, false, clBlack};
    case S::lcsUltraFlat1: return {clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6, B::bsNormal, true, clBlack};
    case S::lcsUltraFlat2: return {clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4, B::bsNormal, true, clBlack};
    case S::lcsUltraFlatXP: return {0xD1D8DB, 0xB59284, 0xB59285, 0xB59285, 0xD2BDB6, B::bsNormal, true, clBlack};
    case S::lcsAqua: return {0xECCE94, 0xFCE6D4, 0x000000, clNone, clNone, B::bsModern, false, clBlack};
    case S::lcsQuicken: return {0x603000, 0xC0C0C0, 0xC0C0C0, 0xAD6529, 0xCEAE9C, B::bsQuicken, false, clWhite};
    case S::lcsDefault:
    case S::lcsCustom:
      break;
  }
  return {clBtnFace, 0xFFFFFF, 0x808080, clNone, clNone, B::bsNormal, false, clBlack};
}

/// Channel-wise blend of `from` toward `to` by level / levels.
TColor blend(TColor from, TColor to, int level, int levels) {
  // An integer blend: level 0 gives from, and level equal to levels gives to. For example, red 0
  // to 200 at level 3 of 10 gives 60.
  auto channel = [&](int f, int t) { return f + (t - f) * level / levels; };
  return rgbColor(channel(redOf(from), redOf(to)), channel(greenOf(from), greenOf(to)),
                  channel(blueOf(from), blueOf(to)));
}

/// The glyph's pixels of its transparent colour (its bottom-left pixel) made see-through.
QPixmap transparentGlyph(const QPixmap& image) {
  // Empty pixmaps and pixmaps that already have an alpha channel are returned as they are.
  if (image.isNull() || image.hasAlphaChannel()) return image;
  const QImage pixels = image.toImage();
  // The bottom-left pixel's colour is the key, and every pixel of that colour is masked out.
  const QColor key = pixels.pixelColor(0, pixels.height() - 1);
  QPixmap result = image;
  result.setMask(QBitmap::fromImage(pixels.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
  return result;
}

QPen pen(TColor color, const QPalette& palette) { return QPen(toQColor(color, palette), 1); }

}  // namespace

TZvSpeedButton::TZvSpeedButton(QWidget* parent) : QWidget(parent) {
  resize(100, 23);
  // Hover events are switched off; enter and leave events still drive hot tracking. The hot-track
  // font starts as the window's font when there is a parent.
  hotTrackFont_ = parent ? parent->window()->font() : font();
  setAttribute(Qt::WA_Hover, false);
  fadeTimer_.setInterval(kFadeIntervalMs);
  connect(&fadeTimer_, &QTimer::timeout, this, &TZvSpeedButton::fadeTick);
}

// ---- properties -------------------------------------------------------------------------------

#define ZV_SETTER(Name, Type, member) \
  void TZvSpeedButton::Name(Type value) { \
    if (member == value) return;       \
    member = value;                    \
    update();                          \
  }

// Each setter generated here ignores an unchanged value and otherwise only repaints; none of them
// touch the fade or the shortcut.
ZV_SETTER(setAlignment, TCaptionAlignment, alignment_)
ZV_SETTER(setColor, TColor, color_)
ZV_SETTER(setColorWhenDown, TColor, colorWhenDown_)
ZV_SETTER(setHotTrackColor, TColor, hotTrackColor_)
ZV_SETTER(setLightColor, TColor, lightColor_)
ZV_SETTER(setShadowColor, TColor, shadowColor_)
ZV_SETTER(setFlat, bool, flat_)
ZV_SETTER(setFontColor, TColor, fontColor_)
ZV_SETTER(setHotTrackFont, const QFont&, hotTrackFont_)
ZV_SETTER(setHotTrackFontColor, TColor, hotTrackFontColor_)
ZV_SETTER(setUseHotTrackFont, bool, useHotTrackFont_)
ZV_SETTER(setNumGlyphs, int, numGlyphs_)
ZV_SETTER(setLayout, TButtonLayout, layout_)
ZV_SETTER(setTransparent, bool, transparent_)
ZV_SETTER(setWordWrap, bool, wordWrap_)
#undef ZV_SETTER

void TZvSpeedButton::setCaption(const QString& value) {
  if (caption_ == value) return;
  caption_ = value;
  // A new caption may carry a different mnemonic, so the shortcut is released and grabbed again.
  updateShortcut();
  update();
}

// Assigns the scheme's fields directly rather than through their setters, then repaints once.
// lcsCustom only records the style and keeps the current colours. The scheme's style goes through
// setStyle, which may refuse bsModern.
void TZvSpeedButton::setColorStyle(TButtonColorStyle value) {
  colorStyle_ = value;
  if (value == TButtonColorStyle::lcsCustom) return;
  const ColorScheme scheme = schemeOf(value);
  color_ = scheme.color;
  lightColor_ = scheme.light;
  shadowColor_ = scheme.shadow;
  colorWhenDown_ = scheme.whenDown;
  hotTrackColor_ = scheme.hotTrack;
  flat_ = scheme.flat;
  fontColor_ = scheme.fontColor;
  setStyle(scheme.style);
  update();
}

void TZvSpeedButton::setDown(bool value) {
  if (down_ == value) return;
  down_ = value;
  // Pushing a grouped button down releases every direct sibling under the same parent that has the
  // same group index. Releasing a button leaves its siblings alone, so their setDown(false) calls
  // never come back into this branch.
  if (down_ && groupIndex_ != 0 && parentWidget()) {
    const auto siblings =
        parentWidget()->findChildren<TZvSpeedButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (TZvSpeedButton* other : siblings)
      if (other != this && other->groupIndex_ == groupIndex_) other->setDown(false);
  }
  update();
}

void TZvSpeedButton::setGlyph(const QPixmap& value) {
  glyph_ = value;
  // The glyph strip is split into square frames as tall as the pixmap; for example, a 64x16 strip
  // holds 4 frames.
  numGlyphs_ = glyph_.isNull() || glyph_.height() == 0 ? 0 : glyph_.width() / glyph_.height();
  update();
}

void TZvSpeedButton::setPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  update();
}

void TZvSpeedButton::setStyle(TButtonStyle value) {
  // bsModern needs a colour depth of at least 9 bits and falls back to bsNormal below that.
  if (value == TButtonStyle::bsModern && depth() < 9) value = TButtonStyle::bsNormal;
  if (style_ == value) return;
  style_ = value;
  update();
}

void TZvSpeedButton::setSlowDecease(bool value) {
  if (slowDecease_ == value) return;
  slowDecease_ = value;
  // Turning the slow fade off cuts a running fade short; turning it on takes effect at the next
  // leave.
  if (!value) {
    fadeTimer_.stop();
    fadeLevel_ = 0;
    update();
  }
}

// ---- hot tracking and the fade ----------------------------------------------------------------

bool TZvSpeedButton::interactive() const {
  // Hot tracking, the exit signal and the shortcut act only while the button is enabled and
  // visible and its parent, if any, is visible.
  return isEnabled() && isVisible() && (!parentWidget() || parentWidget()->isVisible());
}

void TZvSpeedButton::enterEvent(QEnterEvent*) {
  if (!interactive()) return;
  // A fade still running from the last leave stops here: the button is hot again.
  fadeTimer_.stop();
  hot_ = true;
  // Entering jumps straight to the full hot-track colour; only leaving fades.
  fadeLevel_ = kFadeLevels;
  update();
  emit mouseEntered();
}

void TZvSpeedButton::leaveEvent(QEvent*) {
  // Leaving always clears hot_, even when the button is not interactive, but the exit signal is
  // emitted only when it is. With slow decease, the level falls one step per tick from wherever it
  // stands.
  hot_ = false;
  if (slowDecease_) {
    if (!fadeTimer_.isActive()) fadeTimer_.start();
  } else {
    fadeLevel_ = 0;
    update();
  }
  if (interactive()) emit mouseExited();
}

void TZvSpeedButton::fadeTick() {
  // Each tick lowers the level by one until it reaches 0, so a full fade takes kFadeLevels ticks
  // of kFadeIntervalMs each.
  --fadeLevel_;
  if (fadeLevel_ <= 0) {
    fadeLevel_ = 0;
    fadeTimer_.stop();
  }
  update();
}

// ---- mouse, keys and groups -------------------------------------------------------------------

void TZvSpeedButton::pressDown() {
  // Ungrouped buttons always go down. A grouped button goes down if it is up, and a down one comes
  // back up only when allowAllUp_ is set, so a group otherwise keeps one button down. pressed_
  // marks that the next release belongs to this press.
  if (groupIndex_ == 0)
    setDown(true);
  else if (!down_)
    setDown(true);
  else if (allowAllUp_)
    setDown(false);
  pressed_ = true;
}

void TZvSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) pressDown();
}

// A double click counts as another press, so a quick second click is not lost.
void TZvSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TZvSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  // Releases without a matching press are ignored. Grouped buttons stay down after the release,
  // while ungrouped ones pop up. The click fires only when the release lands inside the button.
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (groupIndex_ == 0) setDown(false);
  if (rect().contains(event->position().toPoint())) click();
}

void TZvSpeedButton::click() {
  // exec blocks until the menu closes, so clicked is emitted only after that. The menu opens at
  // the button's bottom-left corner.
  if (popupMenu_) popupMenu_->exec(mapToGlobal(QPoint(0, height())));
  emit clicked();
}

void TZvSpeedButton::updateShortcut() {
  // Any existing grab is released first, so at most one mnemonic is held. A caption without a
  // mnemonic grabs nothing and leaves shortcutId_ at 0.
  if (shortcutId_ != 0) releaseShortcut(shortcutId_);
  shortcutId_ = 0;
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption_);
  if (!mnemonic.isEmpty()) shortcutId_ = grabShortcut(mnemonic);
}

bool TZvSpeedButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut &&
      static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
    // Shows the button pressed with an immediate repaint, clicks, then restores the earlier down
    // state. The shortcut is consumed even when the button is not interactive.
    if (interactive()) {
      const bool wasDown = down_;
      down_ = true;
      repaint();
      click();
      down_ = wasDown;
      update();
    }
    return true;
  }
  return QWidget::event(event);
}

void TZvSpeedButton::changeEvent(QEvent* event) {
  // Enabling or disabling changes the colours, frame, glyph frame and text colour, so the button
  // repaints.
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

// ---- painting ---------------------------------------------------------------------------------

TColor TZvSpeedButton::faceColor() const {
  // Palette-relative colours are turned into plain RGB before blending. The hot-track colour is
  // blended in by fadeLevel_ out of kFadeLevels, so the face runs from its own colour at level 0
  // to the hot-track colour at the full level. A down colour overrides both.
  TColor face = fromQColor(toQColor(color_, palette()));
  if (isEnabled() && hotTrackColor_ != clNone)
    face = blend(face, fromQColor(toQColor(hotTrackColor_, palette())), fadeLevel_, kFadeLevels);
  if (down_ && isEnabled() && colorWhenDown_ != clNone) face = colorWhenDown_;
  return face;
}

void TZvSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColor face = faceColor();
  paintFace(p, face);
  paintFrame(p, face);
  paintContent(p);
}

void TZvSpeedButton::paintFace(QPainter& p, TColor face) const {
  const QColor faceColor = toQColor(face, palette());
  // bsShape always fills the face, even when transparent. The other styles fill nothing while
  // transparent_ is set, and bsQuicken paints its face in paintFrame instead.
  if (style_ == TButtonStyle::bsShape) {
    p.fillRect(rect(), faceColor);
    return;
  }
  if (transparent_) return;
  switch (style_) {
    case TButtonStyle::bsNormal: case TButtonStyle::bsEncarta: case TButtonStyle::bsOld:
      p.fillRect(rect(), faceColor);
      break;
    case TButtonStyle::bsModern:
      paintModernGradient(p, face);
      break;
    default:
      break;
  }
}

// Draws two vertical gradients: light to face over the top quarter, then face back to light down
// to the bottom. When pressed, the turning point moves down a pixel. Each gradient is drawn as up
// to 32 bands. For example, a 23-pixel-high button has quarter 5, a top span of 3 and a band
// height of 1, giving bands at y 2, 3 and 4.
void TZvSpeedButton::paintModernGradient(QPainter& p, TColor face) const {
  const bool shownDown = down_ && isEnabled();
  const TColor light = fromQColor(toQColor(lightColor_, palette()));
  const int quarter = height() / 4 + (shownDown ? 1 : 0);
  auto gradient = [&](int top, int bottom, TColor from, TColor to) {
    constexpr int kBands = 32;
    const int span = bottom - top;
    if (span <= 0) return;
    const int bandHeight = span / (kBands - 1) + 1;
    for (int band = 0; band < kBands; ++band) {
      const int y = top + band * bandHeight;
      if (y >= bottom) break;
      const int h = std::min(bandHeight, bottom - y);
      p.fillRect(QRect(2, y, width() - 4, h), toQColor(blend(from, to, band, kBands - 1)));
    }
  };
  gradient(2, quarter, light, face);
  gradient(quarter, height() - 1, face, light);
}

void TZvSpeedButton::paintFrame(QPainter& p, TColor face) const {
  const int w = width();
  const int h = height();
  const bool shownDown = down_ && isEnabled();
  // An enabled button is framed unless it is flat, and a flat one is still framed while hot or
  // down. A disabled button is framed only when it is not flat.
  const bool framed = isEnabled() ? (!flat_ || hot_ || down_) : !flat_;
  const QPalette& pal = palette();
  auto outerLines = [&](TColor topLeft, TColor bottomRight) {
    p.setPen(pen(topLeft, pal));
    p.drawPolyline(QPolygon({QPoint(0, h - 1), QPoint(0, 0), QPoint(w - 1, 0)}));
    p.setPen(pen(bottomRight, pal));
    p.drawPolyline(QPolygon({QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 1)}));
  };
  switch (style_) {
    case TButtonStyle::bsNormal: case TButtonStyle::bsEncarta:
      // Light and shadow swap when the button is pressed, so it looks sunk.
      if (framed) outerLines(shownDown ? shadowColor_ : lightColor_, shownDown ? lightColor_ : shadowColor_);
      break;
    case TButtonStyle::bsOld:
      if (!framed) break;
      p.setPen(pen(shadowColor_, pal));
      if (shownDown)
        p.drawPolyline(QPolygon({QPoint(1, h - 3), QPoint(1, 1), QPoint(w - 2, 1)}));
      else
        p.drawPolyline(QPolygon({QPoint(w - 2, 0), QPoint(w - 2, h - 2), QPoint(0, h - 2)}));
      // Besides the inner shadow line, the outer lines use the dark 3D shadow in place of the
      // shadow colour.
      outerLines(shownDown ? cl3DDkShadow : lightColor_, shownDown ? lightColor_ : cl3DDkShadow);
      break;
    case TButtonStyle::bsModern:
      p.setBrush(Qt::NoBrush);
      p.setPen(pen(shownDown ? shadowColor_ : face, pal));
      p.drawRect(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(pen(shadowColor_, pal));
      p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
      p.setRenderHint(QPainter::Antialiasing, false);
      break;
    case TButtonStyle::bsQuicken:
      // Fills a rounded face and draws shadow lines along the top and bottom, each starting 4
      // pixels in from the left and ending 4 pixels in from the right.
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(toQColor(face, pal));
      p.drawRoundedRect(QRectF(0, 1, w, h - 1), 2, 2);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(pen(shadowColor_, pal));
      p.drawLine(4, 0, w - 5, 0);
      p.drawLine(4, h - 1, w - 5, h - 1);
      break;
    case TButtonStyle::bsShape:
      break;
  }
}

QPixmap TZvSpeedButton::currentGlyphImage() const {
  if (glyph_.isNull() || numGlyphs_ <= 0) return {};
  // Picks frame 1 when disabled, 2 when down or 3 when hot, each only if the strip has that many
  // frames, and frame 0 otherwise. For example, a two-frame strip shows frame 0 when down.
  int index = 0;
  if (!isEnabled() && numGlyphs_ > 1)
    index = 1;
  else if (down_ && numGlyphs_ > 2)
    index = 2;
  else if (hot_ && numGlyphs_ > 3)
    index = 3;
  const int side = glyph_.height();
  return transparentGlyph(glyph_.copy(index * side, 0, side, side));
}

QString TZvSpeedButton::fittedCaption(const QFontMetrics& metrics, int width) const {
  // Without word wrap, the caption is cut from its end until it fits. It is measured with the
  // ampersands removed, so mnemonic markers do not count toward the width.
  if (wordWrap_) return caption_;
  QString text = caption_;
  auto shown = [](QString s) { return s.remove(QLatin1Char('&')); };
  while (!text.isEmpty() && metrics.horizontalAdvance(shown(text)) > width) text.chop(1);
  return text;
}

void TZvSpeedButton::paintContent(QPainter& p) const {
  const bool shownDown = down_ && isEnabled();
  // While pressed, the content shifts one pixel right and down, except in the Encarta style, which
  // uses a bold font instead.
  const int shift = shownDown && style_ != TButtonStyle::bsEncarta ? 1 : 0;
  QFont font = hot_ && useHotTrackFont_ ? hotTrackFont_ : this->font();
  if (style_ == TButtonStyle::bsEncarta && shownDown) font.setBold(true);
  p.setFont(font);
  const QFontMetrics metrics(font);
  const QPixmap glyph = currentGlyphImage();
  const int gw = glyph.isNull() ? 0 : glyph.width();
  const int gh = glyph.isNull() ? 0 : glyph.height();
  const bool sideways = layout_ == TButtonLayout::blGlyphLeft || layout_ == TButtonLayout::blGlyphRight;
  // Leaves 4 pixels of padding on each side; a glyph beside the text also takes its own width plus
  // a 4-pixel gap.
  int usable = width() - 8 - (sideways && gw > 0 ? gw + 4 : 0);
  const QString text = fittedCaption(metrics, usable);
  int flags = Qt::TextWordWrap | Qt::TextShowMnemonic;
  flags |= alignment_ == TCaptionAlignment::taLeftJustify    ? Qt::AlignLeft
           : alignment_ == TCaptionAlignment::taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
  // Measures in a tall box at the usable width, so that wrapped lines add to the height.
  const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(usable, 1), 10000), flags, text);
  const int th = text.isEmpty() ? 0 : measured.height();

  QRect textRect;
  QPoint glyphPos;
  // Stacks glyph and text with a 4-pixel gap and centres the stack vertically; the glyph follows
  // the caption's horizontal alignment.
  if (!sideways) {
    const int block = th + (gw > 0 ? gh + 4 : 0);
    const int blockTop = (height() - block) / 2;
    const int glyphTop = layout_ == TButtonLayout::blGlyphTop ? blockTop : blockTop + th + 4;
    const int textTop = layout_ == TButtonLayout::blGlyphTop ? blockTop + (gw > 0 ? gh + 4 : 0) : blockTop;
    const int glyphLeft = alignment_ == TCaptionAlignment::taLeftJustify    ? 4
                          : alignment_ == TCaptionAlignment::taRightJustify ? width() - gw - 4
                                                                            : (width() - gw) / 2;
    glyphPos = QPoint(glyphLeft, glyphTop);
    textRect = QRect(4, textTop, usable, th);
  } else {
    // Places text and glyph side by side with a 4-pixel gap and centres them together. For
    // example, at width 100 with a 16-pixel glyph and 40-pixel text, the block is 60 and starts at
    // 20; with blGlyphLeft the glyph sits at 20 and the text at 40.
    const int tw = text.isEmpty() ? 0 : measured.width();
    const int block = tw + (gw > 0 && tw > 0 ? 4 : 0) + gw;
    const int left = (width() - block) / 2;
    const bool glyphFirst = layout_ == TButtonLayout::blGlyphLeft;
    const int glyphLeft = glyphFirst ? left : left + block - gw;
    const int textLeft = glyphFirst ? left + block - tw : left;
    glyphPos = QPoint(glyphLeft, (height() - gh) / 2);
    textRect = QRect(textLeft, (height() - th) / 2, std::max(tw, 1), th);
  }
  if (!glyph.isNull()) p.drawPixmap(glyphPos + QPoint(shift, shift), glyph);
  if (!text.isEmpty()) {
    // Disabled grey takes precedence over the hot-track font colour.
    const TColor textColor = !isEnabled() ? kDisabledText
                             : hot_ && useHotTrackFont_ ? hotTrackFontColor_
                                                        : fontColor_;
    p.setPen(toQColor(textColor, palette()));
    p.drawText(textRect.translated(shift, shift), flags, text);
  }
  if (popupMenu_) {
    // The drop arrow: a small triangle, five pixels wide.
    const int x = width() - 11;
    const int y = height() / 2 - 1;
    p.setPen(toQColor(isEnabled() ? clBlack : kDisabledText));
    // Draws three rows of 5, 3 and 1 pixels, 11 pixels in from the right edge, forming a downward
    // point.
    for (int row = 0; row < 3; ++row) p.drawLine(x + row, y + row, x + 4 - row, y + row);
  }
}

}  // namespace zav::widgets
