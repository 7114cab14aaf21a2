#pragma once

namespace platform::display {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool operator==(const Rectangle&) const = default;
};

// A two-dimensional affine transform: (u, v) goes to
// (a * u + c * v + tx, b * u + d * v + ty).
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  Point transformPoint(double u, double v) const { return {a * u + c * v + tx, b * u + d * v + ty}; }

  // The matrix that applies this one first and then `then`.
  Matrix concat(const Matrix& then) const {
    return {then.a * a + then.c * b,
            then.b * a + then.d * b,
            then.a * c + then.c * d,
            then.b * c + then.d * d,
            then.a * tx + then.c * ty + then.tx,
            then.b * tx + then.d * ty + then.ty};
  }

  // The inverse; a singular matrix answers false and leaves `out` alone.
  bool invert(Matrix& out) const {
    const double det = a * d - b * c;
    if (det == 0) return false;
    out = {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    return true;
  }

  bool operator==(const Matrix&) const = default;
};

}  // namespace platform::display
