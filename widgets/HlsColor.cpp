/*
 * Converts between packed RGB colours and HLS on the 0..240 scale in integers, rounding each
 * division by first adding half the divisor. rgbToHls takes lightness from the largest and
 * smallest channels, saturation from their spread, and hue from which channel is largest. hlsToRgb
 * builds two bounds from lightness and saturation, then reads each channel off a piecewise hue
 * ramp shifted by a third of the circle.
 */
#include "HlsColor.h"

#include <algorithm>

namespace zav::widgets {

namespace {

constexpr int kRgbMax = 255;
// 160: the hue given to greys, which have no hue of their own.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

int hueToRgb(int n1, int n2, int hue) {
  // Wraps a hue shifted by a third back into 0..240. For red at hue 0, blue is read at -80, which
  // becomes 160 and yields n1.
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  // The rising ramp covers hues 0..40, a sixth of the scale, going from n1 to n2.
  if (hue < kHlsMax / 6) return n1 + (((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6));
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + (((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6));
  return n1;
}

int toChannel(int value) {
  return std::clamp((value * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
}

}  // namespace

HlsColor rgbToHls(TColor color) {
  const int r = redOf(color), g = greenOf(color), b = blueOf(color);
  const int cMax = std::max({r, g, b});
  const int cMin = std::min({r, g, b});
  HlsColor hls;
  hls.lightness = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  // With all channels equal, saturation stays 0, and the divisions by spread below are never
  // reached with zero.
  if (cMax == cMin) {
    hls.hue = kUndefinedHue;
    return hls;
  }
  const int spread = cMax - cMin;
  if (hls.lightness <= kHlsMax / 2)
    hls.saturation = (spread * kHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
  else
    hls.saturation = (spread * kHlsMax + (2 * kRgbMax - cMax - cMin) / 2) / (2 * kRgbMax - cMax - cMin);
  const int rDelta = ((cMax - r) * (kHlsMax / 6) + spread / 2) / spread;
  const int gDelta = ((cMax - g) * (kHlsMax / 6) + spread / 2) / spread;
  const int bDelta = ((cMax - b) * (kHlsMax / 6) + spread / 2) / spread;
  if (r == cMax)
    hls.hue = bDelta - gDelta;
  else if (g == cMax)
    hls.hue = kHlsMax / 3 + rDelta - bDelta;
  else
    hls.hue = 2 * kHlsMax / 3 + gDelta - rDelta;
  if (hls.hue < 0) hls.hue += kHlsMax;
  if (hls.hue > kHlsMax) hls.hue -= kHlsMax;
  return hls;
}

TColor hlsToRgb(const HlsColor& hls) {
  const int l = hls.lightness, s = hls.saturation, h = hls.hue;
  if (s == 0) {
    // Without saturation only lightness counts: lightness 120 gives grey 127.
    const int grey = std::clamp(l * kRgbMax / kHlsMax, 0, kRgbMax);
    return rgbColor(grey, grey, grey);
  }
  const int magic2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                      : l + s - ((l * s) + kHlsMax / 2) / kHlsMax;
  // magic1 and magic2 are the channel's lowest and highest values; the hue ramp moves between
  // them.
  const int magic1 = 2 * l - magic2;
  return rgbColor(toChannel(hueToRgb(magic1, magic2, h + kHlsMax / 3)),
                  toChannel(hueToRgb(magic1, magic2, h)),
                  toChannel(hueToRgb(magic1, magic2, h - kHlsMax / 3)));
}

}  // namespace zav::widgets
