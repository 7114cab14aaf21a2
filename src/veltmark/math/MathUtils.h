#pragma once

namespace veltmark::math {

class MathUtils {
 public:
  // The same direction in [0, 2π): callers index tables by the result, so
  // exactly 2π (which rounding would give for tiny negative angles and
  // negative multiples of 2π) is answered as 0.
  static double normalizeAngle(double angle);
  static double getDistance(double x1, double y1, double x2, double y2);

  MathUtils() = delete;
};

}  // namespace veltmark::math
