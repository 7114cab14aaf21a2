/*
 * Does the arithmetic of a mutable plane vector and writes it as plain decimal text. No length or
 * angle is stored: both are worked out from the coordinates when asked for. setAngle and
 * getVectorProjection both finish through setLength, and getAngle builds on the unsigned angle of
 * getAngleWith.
 */
#include "veltmark/math/Vector2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "veltmark/math/MathUtils.h"

namespace veltmark::math {
namespace {

constexpr double MIN_LENGTH = 0.00000001;
// Rounding here hides binary noise: 0.1 + 0.2 prints as 0.3, not 0.30000000000000004.
constexpr int SIGNIFICANT_DIGITS = 15;

// Rounds to 15 significant digits and writes the result without an exponent.
std::string plainDecimal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  char buffer[64];
  // "d.dddddddddddddde±x": the digits and the decimal exponent, rounded once.
  std::snprintf(buffer, sizeof buffer, "%.*e", SIGNIFICANT_DIGITS - 1, std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string result = value < 0 ? "-" : "";
  // 1234.5 has digits "12345" and exponent 3, so the point goes after 4 digits. 0.05 has "5" and
  // -2, giving pointAt -1 and one zero after "0.". 1200 has "12" and 3, so two zeros are appended.
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    result += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    result += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    result += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
              digits.substr(static_cast<std::size_t>(pointAt));
  }
  return result;
}

}  // namespace

void Vector2D::setLength(double len) {
  if (len == 0) len = MIN_LENGTH;
  const double length = getLength();
  // A zero vector has no direction to scale, and dividing by its length would turn the coordinates
  // into NaN. Otherwise (3, 4) set to length 10 gets factor 2 and becomes (6, 8).
  const double factor = length == 0 ? 0 : len / length;
  m_x *= factor;
  m_y *= factor;
}

double Vector2D::setAngle(double angle) {
  // Must be read before copyFrom overwrites the coordinates with a direction of length 1.
  const double length = getLength();
  Vector2D direction = BASE_AXIS;
  direction.rotate(angle);
  copyFrom(direction);
  setLength(length);
  return angle;
}

void Vector2D::rotate(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Both old coordinates are needed for both results, so they are saved before m_x is overwritten.
  const double x = m_x;
  const double y = m_y;
  m_x = x * c - y * s;
  m_y = x * s + y * c;
}

void Vector2D::invert() {
  m_x = -m_x;
  m_y = -m_y;
}

void Vector2D::increaseBy(const Vector2D& v) {
  m_x += v.m_x;
  m_y += v.m_y;
}

void Vector2D::decreaseBy(const Vector2D& v) {
  m_x -= v.m_x;
  m_y -= v.m_y;
}

void Vector2D::copyFrom(const Vector2D& v) {
  m_x = v.m_x;
  m_y = v.m_y;
}

void Vector2D::copyTo(Vector2D& v) const {
  v.m_x = m_x;
  v.m_y = m_y;
}

double Vector2D::getLength() const { return std::sqrt(m_x * m_x + m_y * m_y); }

double Vector2D::getAngle() const {
  const double angle = getAngleWith(BASE_AXIS);
  // acos covers only the half turn [0, π], so the sign of y picks the side: (0, -1) gives π/2 from
  // acos and 3π/2 here.
  return m_y < 0 ? 2 * std::numbers::pi - angle : angle;
}

double Vector2D::getAngleWith(const Vector2D& v) const {
  const double a = getLength();
  const double b = v.getLength();
  if (a == 0 || b == 0) return 0;
  // Rounding can push the cosine just past ±1, where acos has no answer.
  const double c = std::clamp(product(v) / (b * a), -1.0, 1.0);
  return std::acos(c);
}

double Vector2D::product(const Vector2D& v) const { return m_x * v.m_x + m_y * v.m_y; }

double Vector2D::getScalarProjection(const Vector2D& v) const { return product(v) / v.getLength(); }

// Scales a copy of v to the signed scalar projection. (3, 4) on (2, 0) gives 6 / 2 = 3, hence (3,
// 0); a negative projection points against v. For perpendicular vectors the length is 0, which
// setLength turns into 1e-8 along v.
Vector2D Vector2D::getVectorProjection(const Vector2D& v) const {
  Vector2D projection = v.clone();
  projection.setLength(getScalarProjection(v));
  return projection;
}

std::string Vector2D::toString() const {
  return "[x=" + plainDecimal(m_x) + ", y=" + plainDecimal(m_y) + "]";
}

double Vector2D::getDistance(const Vector2D& a, const Vector2D& b) {
  return MathUtils::getDistance(a.m_x, a.m_y, b.m_x, b.m_y);
}

}  // namespace veltmark::math
