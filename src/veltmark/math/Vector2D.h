#pragma once

#include <string>

namespace veltmark::math {

// A mutable plane vector of doubles. Angles are in radians, 0 along
// BASE_AXIS (1, 0), positive from the x axis toward the y axis (clockwise on
// screen, where y grows downward). Most operations change the vector in
// place; add, subtract, clone and getVectorProjection answer a new one.
class Vector2D {
 public:
  static const Vector2D BASE_AXIS;

  constexpr explicit Vector2D(double x = 0, double y = 0) : m_x(x), m_y(y) {}

  double get_x() const { return m_x; }
  double set_x(double value) { return m_x = value; }
  double get_y() const { return m_y; }
  double set_y(double value) { return m_y = value; }

  // A length of exactly 0 is taken as 1e-8 so that the vector keeps its
  // direction; the zero vector stays zero; a negative length reverses it.
  void setLength(double len);
  void normalize() { setLength(1); }
  // Keeps the length; a zero vector becomes 1e-8 long. Answers the angle.
  double setAngle(double angle);
  void rotate(double angle);
  void invert();
  void increaseBy(const Vector2D& v);
  void decreaseBy(const Vector2D& v);
  void copyFrom(const Vector2D& v);
  void copyTo(Vector2D& v) const;

  double getLength() const;
  // In [0, 2π]; the zero vector has angle 0.
  double getAngle() const;
  // The unsigned angle in [0, π]; 0 when either vector is zero.
  double getAngleWith(const Vector2D& v) const;
  double product(const Vector2D& v) const;
  double getScalarProjection(const Vector2D& v) const;
  Vector2D getVectorProjection(const Vector2D& v) const;
  bool equals(const Vector2D& v) const { return m_x == v.m_x && m_y == v.m_y; }
  Vector2D add(const Vector2D& v) const { return Vector2D(m_x + v.m_x, m_y + v.m_y); }
  Vector2D subtract(const Vector2D& v) const { return Vector2D(m_x - v.m_x, m_y - v.m_y); }
  Vector2D clone() const { return Vector2D(m_x, m_y); }
  // "[x=1.5, y=-2]": plain decimals, never an exponent, at most 15 significant digits.
  std::string toString() const;

  static double getDistance(const Vector2D& a, const Vector2D& b);

 private:
  double m_x;
  double m_y;
};

// Constant-initialised, so it is ready for other files' static data.
inline constexpr Vector2D Vector2D::BASE_AXIS{1, 0};

}  // namespace veltmark::math
