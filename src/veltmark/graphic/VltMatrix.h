#pragma once

#include "platform/display/Geometry.h"

namespace veltmark::graphic {

// The scene graph's affine matrix: (u, v) maps to (a u + c v + tx, b u + d v + ty).
// View objects keep their translation negated (see VltViewObject), so a
// renderer places a view's origin at (-tx, -ty). The operations change the
// matrix in place and never allocate.
class VltMatrix {
 public:
  explicit VltMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
      : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

  void init(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0);
  void identity() { init(); }
  void scale(double sx, double sy);
  // Radians.
  void rotate(double angle);
  void translate(double dx, double dy);
  // This matrix becomes the one that applies itself first and then m.
  void concat(const VltMatrix& m);
  // A singular matrix (determinant 0) becomes a = b = c = d = 0 with its
  // translation negated.
  void invert();
  void copyMatrixFrom(const VltMatrix& m);
  platform::display::Point transformPoint(const platform::display::Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
  }
  // The framework matrix that places a view drawn by this combined matrix:
  // the same linear part, and the stored translation turned back.
  platform::display::Matrix toDisplayMatrix() const { return {a, b, c, d, -tx, -ty}; }

  double a;
  double b;
  double c;
  double d;
  double tx;
  double ty;
};

}  // namespace veltmark::graphic
