#pragma once
// A push button drawn entirely by itself: a face in one of six styles, glyph and caption laid out
// together, hot tracking with its own colour and font, radio-like groups, an optional pop-up menu,
// and a slow fade of the hot colour after the mouse leaves.

#include <QFont>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ZvColor.h"



namespace zav::widgets {

enum class TButtonStyle { bsNormal, bsEncarta, bsModern, bsOld, bsShape, bsQuicken };
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TButtonColorStyle {
  lcsCustom, lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsUltraFlat2, lcsUltraFlatXP,
  lcsAqua, lcsDefault, lcsQuicken
};
enum class TCaptionAlignment { taLeftJustify, taRightJustify, taCenter };

class TZvSpeedButton : public QWidget {
  Q_OBJECT
 public:
  /// Steps of the hot colour's fade, and the time between two steps.
  static constexpr int kFadeLevels = 8;
  static constexpr int kFadeIntervalMs = 30;

  explicit TZvSpeedButton(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void setCaption(const QString& value);
  TCaptionAlignment Alignment() const { return alignment_; }
  void setAlignment(TCaptionAlignment value);
  bool AllowAllUp() const { return allowAllUp_; }
  void setAllowAllUp(bool value) { allowAllUp_ = value; }
  TColor Color() const { return color_; }
  void setColor(TColor value);
  TColor ColorWhenDown() const { return colorWhenDown_; }
  void setColorWhenDown(TColor value);
  TColor HotTrackColor() const { return hotTrackColor_; }
  void setHotTrackColor(TColor value);
  TColor LightColor() const { return lightColor_; }
  void setLightColor(TColor value);
  TColor ShadowColor() const { return shadowColor_; }
  void setShadowColor(TColor value);
  /// Applies one of the fixed colour schemes (colours, style, flatness, font colour).
  TButtonColorStyle ColorStyle() const { return colorStyle_; }
  void setColorStyle(TButtonColorStyle value);
  bool Down() const { return down_; }
  /// Going down in a group puts the group's other buttons up.
  void setDown(bool value);
  bool Flat() const { return flat_; }
  void setFlat(bool value);
  /// Colour of the caption (the font's colour).
  TColor FontColor() const { return fontColor_; }
  void setFontColor(TColor value);
  QFont HotTrackFont() const { return hotTrackFont_; }
  void setHotTrackFont(const QFont& value);
  TColor HotTrackFontColor() const { return hotTrackFontColor_; }
  void setHotTrackFontColor(TColor value);
  bool UseHotTrackFont() const { return useHotTrackFont_; }
  void setUseHotTrackFont(bool value);
  /// The glyph strip; NumGlyphs becomes its width divided by its height.
  QPixmap Glyph() const { return glyph_; }
  void setGlyph(const QPixmap& value);
  int NumGlyphs() const { return numGlyphs_; }
  void setNumGlyphs(int value);
  int GroupIndex() const { return groupIndex_; }
  void setGroupIndex(int value) { groupIndex_ = value; }
  TButtonLayout Layout() const { return layout_; }
  void setLayout(TButtonLayout value);
  QMenu* PopupMenu() const { return popupMenu_; }
  void setPopupMenu(QMenu* menu);
  /// With it the hot colour fades out in steps after the mouse leaves.
  bool SlowDecease() const { return slowDecease_; }
  void setSlowDecease(bool value);
  /// bsModern falls back to bsNormal on a screen with fewer than 9 bits per pixel.
  TButtonStyle Style() const { return style_; }
  void setStyle(TButtonStyle value);
  bool Transparent() const { return transparent_; }
  void setTransparent(bool value);
  bool WordWrap() const { return wordWrap_; }
  void setWordWrap(bool value);

  bool isHot() const { return hot_; }
  /// 8 while the mouse is over the button, falling to 0 as the hot colour fades.
  int fadeLevel() const { return fadeLevel_; }
  /// The face colour as it would be painted now.
  TColor faceColor() const;
  /// The caption as drawn in `width` pixels: without word wrap, cut from the end to fit.
  QString fittedCaption(const QFontMetrics& metrics, int width) const;

  QSize sizeHint() const override { return {100, 23}; }

 signals:
  void clicked();
  void mouseEntered();
  void mouseExited();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fadeTick();
  void pressDown();
  void click();
  bool interactive() const;
  void updateShortcut();
  void paintFace(QPainter& p, TColor face) const;
  void paintFrame(QPainter& p, TColor face) const;
  void paintModernGradient(QPainter& p, TColor face) const;
  void paintContent(QPainter& p) const;
  QPixmap currentGlyphImage() const;

  QString caption_;
  TCaptionAlignment alignment_ = TCaptionAlignment::taLeftJustify;
  bool allowAllUp_ = false;
  TColor color_ = clBtnFace;
  TColor colorWhenDown_ = clNone;
  TColor hotTrackColor_ = clNone;
  TColor lightColor_ = clWhite;
  TColor shadowColor_ = clBlack;
  TButtonColorStyle colorStyle_ = TButtonColorStyle::lcsCustom;
  bool down_ = false;
  bool flat_ = false;
  TColor fontColor_ = clBlack;
  QFont hotTrackFont_;
  TColor hotTrackFontColor_ = clBlack;
  bool useHotTrackFont_ = false;
  QPixmap glyph_;
  int numGlyphs_ = 0;
  int groupIndex_ = 0;
  TButtonLayout layout_ = TButtonLayout::blGlyphLeft;
  QPointer<QMenu> popupMenu_;
  bool slowDecease_ = false;
  TButtonStyle style_ = TButtonStyle::bsNormal;
  bool transparent_ = false;
  bool wordWrap_ = false;

  bool hot_ = false;
  bool pressed_ = false;
  int fadeLevel_ = 0;
  int shortcutId_ = 0;
  QTimer fadeTimer_;
};

}  // namespace zav::widgets
