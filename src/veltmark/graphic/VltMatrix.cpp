/*
 * Implements the in-place affine arithmetic by which views compose their placement, each operation
 * acting after what the matrix already does.
 */
#include "veltmark/graphic/VltMatrix.h"

#include <cmath>

namespace veltmark::graphic {

void VltMatrix::init(double a_, double b_, double c_, double d_, double tx_, double ty_) {
  a = a_;
  b = b_;
  c = c_;
  d = d_;
  tx = tx_;
  ty = ty_;
}

void VltMatrix::scale(double sx, double sy) {
  a *= sx;
  c *= sx;
  tx *= sx;
  b *= sy;
  d *= sy;
  ty *= sy;
}

// The six results are worked out before init stores them, because each pair reads the old values
// of both.
void VltMatrix::rotate(double angle) {
  const double cos = std::cos(angle);
  const double sin = std::sin(angle);
  const double a1 = a * cos - b * sin;
  const double b1 = a * sin + b * cos;
  const double c1 = c * cos - d * sin;
  const double d1 = c * sin + d * cos;
  const double tx1 = tx * cos - ty * sin;
  const double ty1 = tx * sin + ty * cos;
  init(a1, b1, c1, d1, tx1, ty1);
}

void VltMatrix::translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

// Storing last also lets m be this same matrix. Scaling by 2 and then moving by 5 turns a tx of 3
// into 3 * 2 + 5 = 11.
void VltMatrix::concat(const VltMatrix& m) {
  const double a1 = a * m.a + b * m.c;
  const double b1 = a * m.b + b * m.d;
  const double c1 = c * m.a + d * m.c;
  const double d1 = c * m.b + d * m.d;
  const double tx1 = tx * m.a + ty * m.c + m.tx;
  const double ty1 = tx * m.b + ty * m.d + m.ty;
  init(a1, b1, c1, d1, tx1, ty1);
}

// With a = d = 2, b = c = 0 and tx = 6 the determinant is 4, giving a = d = 0.5 and tx = -3.
void VltMatrix::invert() {
  const double det = a * d - b * c;
  if (det == 0) {
    init(0, 0, 0, 0, -tx, -ty);
    return;
  }
  const double a1 = d / det;
  const double b1 = -b / det;
  const double c1 = -c / det;
  const double d1 = a / det;
  const double tx1 = (c * ty - d * tx) / det;
  const double ty1 = (b * tx - a * ty) / det;
  init(a1, b1, c1, d1, tx1, ty1);
}

void VltMatrix::copyMatrixFrom(const VltMatrix& m) { init(m.a, m.b, m.c, m.d, m.tx, m.ty); }

}  // namespace veltmark::graphic
