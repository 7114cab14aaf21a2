#pragma once
// Telling pictures apart the way a player glances at them: each picture
// shrunk to a 32 x 32 grey thumbnail laid over mid grey, and two thumbnails
// compared by their mean absolute difference on 0 to 255.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "atlasgen/Canvas.h"

namespace art_thumb {

// Two pictures of different things closer than this read as the same
// picture. The placeholder boxes of one family (the same shape in the
// family's colour) fall below it; every drawn pair stays above.
constexpr double LOOK_ALIKE = 3.0;
constexpr int SIDE = 32;

using Thumb = std::vector<double>;

// See-through pixels show the mid grey under them, so a picture's outline
// counts as much as its colours; `mirrored` reads the picture right to left.
inline Thumb thumbnail(const tools::atlasgen::Canvas& picture, bool mirrored = false) {
  Thumb thumb(SIDE * SIDE, 0.0);
  std::vector<int> count(SIDE * SIDE, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const tools::atlasgen::Rgba p = picture.pixel(mirrored ? picture.width() - 1 - x : x, y);
      const double a = p.a / 255.0;
      const double grey = (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) * a + 128 * (1 - a);
      const int cell = (y * SIDE / picture.height()) * SIDE + x * SIDE / picture.width();
      thumb[cell] += grey;
      ++count[cell];
    }
  for (int i = 0; i < SIDE * SIDE; ++i) thumb[i] = count[i] ? thumb[i] / count[i] : 128;
  return thumb;
}

inline double difference(const Thumb& a, const Thumb& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(std::max<std::size_t>(1, a.size()));
}

}  // namespace art_thumb
