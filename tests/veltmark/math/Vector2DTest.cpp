/*
 * Checks the length, angle, projection and printing rules of Vector2D against hand-computed
 * values, including the zero vector and cases where rounding matters. A requested length of 0
 * becomes 1e-8 so that the direction survives, and this rule shows again in setAngle and in the
 * projections.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "veltmark/math/Vector2D.h"

namespace veltmark::math {
namespace {

using std::numbers::pi;
constexpr double EPS = 1e-12;

// The default tolerance suits coordinates near 1. A check on the 1e-8 length passes 1e-20, since
// 1e-12 would accept an error of one part in 10,000 there.
void expectNear(const Vector2D& v, double x, double y, double eps = EPS) {
  EXPECT_NEAR(v.get_x(), x, eps);
  EXPECT_NEAR(v.get_y(), y, eps);
}

TEST(Vector2D, SetLengthKeepsDirectionAndNeverReachesZero) {
  Vector2D v(3, 4);
  v.setLength(0);
  EXPECT_NEAR(v.getLength(), 1e-8, 1e-20);
  EXPECT_NEAR(v.get_x() / v.get_y(), 0.75, 1e-12);

  Vector2D zero;
  // The zero vector has no direction to stretch along, so it stays (0, 0) rather than turning into
  // NaN.
  zero.setLength(5);
  EXPECT_TRUE(zero.equals(Vector2D(0, 0)));

  Vector2D reversed(3, 4);
  reversed.setLength(-5);
  expectNear(reversed, -3, -4);

  Vector2D unit(0, -7);
  unit.normalize();
  expectNear(unit, 0, -1);
}

TEST(Vector2D, SetAngleKeepsLength) {
  Vector2D v(3, 4);
  EXPECT_EQ(v.setAngle(pi / 2), pi / 2);
  expectNear(v, 0, 5);
  Vector2D zero;
  // Unlike setLength, setAngle supplies a direction, so the zero vector ends up 1e-8 long along
  // it.
  zero.setAngle(pi / 2);
  expectNear(zero, 0, 1e-8, 1e-20);
}

TEST(Vector2D, AnglesTable) {
  struct Case {
    double x, y, angle;
  };
  // Angles run from the x axis through a full turn without going negative: (0, -1) gives 3π/2, not
  // the -π/2 that atan2 returns, and the zero vector gives 0.
  const Case cases[] = {
      {1, 0, 0}, {0, 1, pi / 2}, {-1, 0, pi}, {0, -1, 3 * pi / 2}, {0, 0, 0}, {1, -1, 7 * pi / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(Vector2D(c.x, c.y).getAngle(), c.angle, EPS) << c.x << "," << c.y;

  EXPECT_NEAR(Vector2D(1, 0).getAngleWith(Vector2D(-2, 0)), pi, EPS);
  EXPECT_EQ(Vector2D(1, 0).getAngleWith(Vector2D(0, 0)), 0);
  EXPECT_EQ(Vector2D(0, 0).getAngleWith(Vector2D(1, 0)), 0);
  // Parallel vectors whose cosine rounds past ±1 still answer 0 and π, never NaN.
  const Vector2D a(0.1, 0.3);
  const Vector2D b(0.1 * 3, 0.3 * 3);
  // Comparing the value with itself fails only for NaN, which is unequal to itself.
  EXPECT_EQ(a.getAngleWith(b), a.getAngleWith(b));
  // Near a cosine of 1 the arc cosine magnifies rounding: an error of 1e-16 becomes an angle of
  // about 1.4e-8, so EPS could be too strict here.
  EXPECT_NEAR(a.getAngleWith(b), 0, 1e-7);
  Vector2D c = b.clone();
  c.invert();
  EXPECT_NEAR(a.getAngleWith(c), pi, 1e-7);
  for (double t = 0.001; t < 10; t *= 1.7) {
    const Vector2D p(t, 3 * t);
    EXPECT_FALSE(std::isnan(p.getAngleWith(Vector2D(7 * t, 21 * t))));
  }
}

TEST(Vector2D, RotateAndInPlaceArithmetic) {
  Vector2D v(1, 0);
  v.rotate(pi / 2);
  expectNear(v, 0, 1);

  Vector2D w(1, 2);
  w.increaseBy(Vector2D(10, 20));
  EXPECT_TRUE(w.equals(Vector2D(11, 22)));
  w.decreaseBy(Vector2D(1, 2));
  EXPECT_TRUE(w.equals(Vector2D(10, 20)));
  Vector2D target;
  w.copyTo(target);
  EXPECT_TRUE(target.equals(w));
  target.copyFrom(Vector2D(-1, -1));
  EXPECT_TRUE(target.equals(Vector2D(-1, -1)));
  EXPECT_TRUE(w.add(target).equals(Vector2D(9, 19)));
  EXPECT_TRUE(w.subtract(target).equals(Vector2D(11, 21)));
  EXPECT_TRUE(w.equals(Vector2D(10, 20)));  // add and subtract answer new vectors
  EXPECT_EQ(w.set_x(3), 3);
  EXPECT_EQ(w.set_y(4), 4);
  EXPECT_EQ(w.getLength(), 5);
  EXPECT_EQ(Vector2D::getDistance(Vector2D(1, 1), Vector2D(4, 5)), 5);
  // Equality is exact: 0.1 + 0.2 is 0.30000000000000004, which differs from 0.3.
  EXPECT_FALSE(Vector2D(0.1 + 0.2, 0).equals(Vector2D(0.3, 0)));
}

TEST(Vector2D, Projections) {
  const Vector2D v(2, 3);
  EXPECT_EQ(v.product(Vector2D(4, 0)), 8);
  EXPECT_EQ(v.getScalarProjection(Vector2D(4, 0)), 2);
  expectNear(v.getVectorProjection(Vector2D(4, 0)), 2, 0);
  // The signed length is -8 / 4 = -2, so the result points against the axis.
  expectNear(Vector2D(-2, 3).getVectorProjection(Vector2D(4, 0)), -2, 0);
  // A projection of exactly 0 is 1e-8 long along the axis, not the zero vector.
  const Vector2D orthogonal = Vector2D(0, 3).getVectorProjection(Vector2D(4, 0));
  EXPECT_NEAR(orthogonal.get_x(), 1e-8, 1e-20);
  EXPECT_EQ(orthogonal.get_y(), 0);
  EXPECT_TRUE(Vector2D::BASE_AXIS.equals(Vector2D(1, 0)));
}

TEST(Vector2D, ToStringPrintsPlainDecimals) {
  struct Case {
    double x, y;
    const char* text;
  };
  // Numbers print with at most 15 significant digits, so 0.1 + 0.2 shows as 0.3 although equals
  // tells the two apart.
  const Case cases[] = {
      {1.5, -2, "[x=1.5, y=-2]"},
      {0, -0.0, "[x=0, y=0]"},
      {1e-8, 1e21, "[x=0.00000001, y=1000000000000000000000]"},
      {0.1 + 0.2, 1.0 / 3, "[x=0.3, y=0.333333333333333]"},
      {123456.789, -0.000123, "[x=123456.789, y=-0.000123]"},
      {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
       "[x=NaN, y=-Infinity]"},
      // 16 significant digits round to 15.
      {99999999999999.99, 1.5e-10, "[x=100000000000000, y=0.00000000015]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Vector2D(c.x, c.y).toString(), c.text);
}

}  // namespace
}  // namespace veltmark::math
