/*
 * Checks the matrix a DisplayObject reports after its position, scale, rotation or whole matrix is
 * set, and the rotation and scales it reads back from a matrix that was set whole.
 */
#include "platform/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace platform::display {
namespace {

// Compares within 1e-12 because a quarter turn worked out by sine and cosine may leave a tiny
// remainder where the expected value is 0.
void expectNear(const Matrix& actual, const Matrix& expected) {
  const double a[] = {actual.a, actual.b, actual.c, actual.d, actual.tx, actual.ty};
  const double e[] = {expected.a, expected.b, expected.c, expected.d, expected.tx, expected.ty};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], e[i], 1e-12) << "component " << i;
}

TEST(DisplayObject, MatrixFollowsPositionScaleRotationAndAWholeMatrix) {
  const struct {
    const char* name;
    std::function<void(DisplayObject&)> change;
    Matrix expected;
  } cases[] = {
      {"fresh", [](DisplayObject&) {}, {1, 0, 0, 1, 0, 0}},
      {"position", [](DisplayObject& o) { o.set_x(3), o.set_y(-4); }, {1, 0, 0, 1, 3, -4}},
      // Scale, then rotate, then translate.
      {"scale and rotation",
       [](DisplayObject& o) { o.set_x(5), o.set_scaleX(2), o.set_scaleY(3), o.set_rotation(90); },
       {0, 2, -3, 0, 5, 0}},
      // A skewed matrix is kept whole; x and y only move it.
      {"matrix then move",
       [](DisplayObject& o) {
         o.set_matrix({1, 0.5, 0.25, 1, 0, 0}), o.set_x(7), o.set_y(8);
       },
       {1, 0.5, 0.25, 1, 7, 8}},
      // A scale set afterwards rebuilds it from its parts, skew dropped.
      {"matrix then scale",
       [](DisplayObject& o) {
         // The matrix stands for scales 2 and 2 at 90 degrees; scaleX 1 shortens only (a, b), from
         // (0, 2) to (0, 1), and keeps (c, d) and the move.
         o.set_matrix({0, 2, -2, 0, 1, 1}), o.set_scaleX(1);
       },
       {0, 1, -2, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayObject object;
    // Each case starts from a new object, so no earlier setting leaks in.
    c.change(object);
    expectNear(object.get_matrix(), c.expected);
  }
  DisplayObject object;
  object.set_matrix({0, 2, -2, 0, 1, 1});
  EXPECT_NEAR(object.get_rotation(), 90, 1e-12);
  EXPECT_NEAR(object.get_scaleX(), 2, 1e-12);
  EXPECT_NEAR(object.get_scaleY(), 2, 1e-12);
}

}  // namespace
}  // namespace platform::display
