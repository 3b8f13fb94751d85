/*
 * Converts the components' colour values to Qt colours and back, looking system colours up in a
 * palette.
 */
#include "ZvColor.h"

namespace zav::widgets {

namespace {

constexpr TColor kSystemFlag = 0x80000000;

QColor systemColor(unsigned index, const QPalette& palette) {
  switch (index) {
    case 0x05: return palette.color(QPalette::Base);
    case 0x08: return palette.color(QPalette::Text);
    case 0x0F: return palette.color(QPalette::Button);
    case 0x10: return palette.color(QPalette::Mid);
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x14: return palette.color(QPalette::Light);
    case 0x15: return palette.color(QPalette::Shadow);
    // Indices with no case here fall back to the palette's window colour.
    default: return palette.color(QPalette::Window);
  }
}

}  // namespace

QColor toQColor(TColor color, const QPalette& palette) {
  // A high byte of exactly 0x80 marks a system colour whose low byte picks the palette role; any
  // other value is read as 0x00BBGGRR.
  if ((color & 0xFF000000) == kSystemFlag) return systemColor(color & 0xFF, palette);
  return QColor(redOf(color), greenOf(color), blueOf(color));
}

TColor fromQColor(const QColor& color) {
  return rgbColor(color.red(), color.green(), color.blue());
}

}  // namespace zav::widgets
