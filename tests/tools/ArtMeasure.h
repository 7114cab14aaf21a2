#pragma once
// Measures of a drawn picture as a player sees it at play size: its opaque
// box in screen pixels (a page pixel is half a screen pixel), its opaque
// mask, its brightness over a stretch of columns and the hue of its
// coloured pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "atlasgen/Canvas.h"
#include "atlasgen/Painters.h"

namespace art_measure {

// The smallest box holding every pixel at least `alpha` opaque, in page
// pixels; empty (right < left) when none is.
struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  double width() const { return empty() ? 0 : (right - left + 1) / double(tools::atlasgen::ART_SCALE); }
  double height() const { return empty() ? 0 : (bottom - top + 1) / double(tools::atlasgen::ART_SCALE); }
};

inline Box opaqueBox(const tools::atlasgen::Canvas& picture, int alpha = 128) {
  Box box{picture.width(), picture.height(), -1, -1};
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y).a >= alpha) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Which pixels are at least half opaque, row by row.
inline std::vector<bool> opaqueMask(const tools::atlasgen::Canvas& picture) {
  std::vector<bool> mask(static_cast<std::size_t>(picture.width() * picture.height()));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      mask[static_cast<std::size_t>(y * picture.width() + x)] = picture.pixel(x, y).a >= 128;
  return mask;
}

// The share of the two masks' union that only one of them covers.
inline double maskDifference(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t both = 0, either = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    either += a[i] || b[i] ? 1 : 0;
    both += a[i] && b[i] ? 1 : 0;
  }
  return either == 0 ? 0 : double(either - both) / double(either);
}

// The mean luminance (0 to 255) of the columns x0 to x1 (page pixels),
// each pixel weighted by its opacity.
inline double columnBrightness(const tools::atlasgen::Canvas& picture, int x0, int x1) {
  double sum = 0, weight = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = std::max(0, x0); x < std::min(picture.width(), x1); ++x) {
      const tools::atlasgen::Rgba p = picture.pixel(x, y);
      sum += (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) * p.a / 255.0;
      weight += 1;
    }
  return weight == 0 ? 0 : sum / weight;
}

// The hue in degrees (0 to 360) of a colour, or -1 for a grey.
inline double hueOf(double r, double g, double b) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  if (d <= 0) return -1;
  double h = mx == r ? std::fmod((g - b) / d, 6.0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// Accumulates the hue of the strongly coloured, bright, mostly opaque
// pixels of pictures, as a mean direction on the colour wheel.
struct HueMean {
  double x = 0, y = 0;
  int count = 0;
  void add(const tools::atlasgen::Canvas& picture) {
    for (int py = 0; py < picture.height(); ++py)
      for (int px = 0; px < picture.width(); ++px) {
        const tools::atlasgen::Rgba p = picture.pixel(px, py);
        const double r = p.r / 255.0, g = p.g / 255.0, b = p.b / 255.0;
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (p.a < 128 || mx < 0.5 || (mx - mn) / mx < 0.45) continue;
        const double h = hueOf(r, g, b) * std::numbers::pi / 180;
        x += std::cos(h), y += std::sin(h);
        ++count;
      }
  }
  double degrees() const {
    const double h = std::atan2(y, x) * 180 / std::numbers::pi;
    return h < 0 ? h + 360 : h;
  }
};

}  // namespace art_measure
