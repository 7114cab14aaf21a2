/*
 * Wraps angles in radians into one turn and measures straight-line distances between points.
 */
#include "veltmark/math/MathUtils.h"

#include <cmath>
#include <numbers>

namespace veltmark::math {

double MathUtils::normalizeAngle(double angle) {
  constexpr double TWO_PI = 2 * std::numbers::pi;
  double result = std::fmod(angle, TWO_PI);
  // fmod keeps the sign of the angle: -π/2 stays -π/2 and becomes 3π/2 here.
  if (angle < 0) result += TWO_PI;
  if (result >= TWO_PI) result = 0;
  // Adding 0 turns a negative zero into zero.
  return result + 0.0;
}

double MathUtils::getDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace veltmark::math
