#pragma once
// Colours as the components keep them: 24-bit 0x00BBGGRR values, or system colours (high byte 0x80,
// low byte the system colour's index) resolved from the widget's palette when drawn.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace zav::widgets {

using TColor = std::uint32_t;

/// "No colour": a colour property holding it is not used.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
/// System colours.
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clBtnShadow = 0x80000010;
inline constexpr TColor clBtnText = 0x80000012;
inline constexpr TColor cl3DDkShadow = 0x80000015;
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;

/// The BGR value as a Qt colour; system colours are looked up in `palette`.
QColor toQColor(TColor color, const QPalette& palette = QPalette());

/// The Qt colour as a 0x00BBGGRR value.
TColor fromQColor(const QColor& color);

inline constexpr int redOf(TColor c) { return static_cast<int>(c & 0xFF); }
inline constexpr int greenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int blueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr TColor rgbColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

}  // namespace zav::widgets
