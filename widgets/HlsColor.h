#pragma once
// Hue, lightness and saturation on the 0..240 scale, converted the classic integer way (grey hue
// 160), so shaded colours come out the same on every run.

#include "ZvColor.h"

namespace zav::widgets {

struct HlsColor {
  int hue = 0;
  int lightness = 0;
  int saturation = 0;
};

inline constexpr int kHlsMax = 240;

HlsColor rgbToHls(TColor color);
TColor hlsToRgb(const HlsColor& hls);

}  // namespace zav::widgets
