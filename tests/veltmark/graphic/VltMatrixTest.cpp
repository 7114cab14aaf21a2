#include <gtest/gtest.h>

#include <numbers>

#include "veltmark/graphic/VltMatrix.h"

namespace veltmark::graphic {
namespace {

void expectMatrix(const VltMatrix& m, double a, double b, double c, double d, double tx, double ty) {
  EXPECT_NEAR(m.a, a, 1e-12);
  EXPECT_NEAR(m.b, b, 1e-12);
  EXPECT_NEAR(m.c, c, 1e-12);
  EXPECT_NEAR(m.d, d, 1e-12);
  EXPECT_NEAR(m.tx, tx, 1e-12);
  EXPECT_NEAR(m.ty, ty, 1e-12);
}

TEST(VltMatrix, ScaleRotateTranslateBuildTheViewMatrixWithNegatedTranslation) {
  VltMatrix m;
  m.scale(2, 3);
  m.rotate(std::numbers::pi / 2);
  m.translate(-10, -20);
  // a = sx cos, b = sx sin, c = -sy sin, d = sy cos.
  expectMatrix(m, 0, 2, -3, 0, -10, -20);
}

TEST(VltMatrix, ScaleAndRotateAlsoActOnTheTranslation) {
  VltMatrix m(1, 0, 0, 1, 5, 7);
  m.scale(2, 3);
  expectMatrix(m, 2, 0, 0, 3, 10, 21);
  m.rotate(std::numbers::pi / 2);
  expectMatrix(m, 0, 2, -3, 0, -21, 10);
}

TEST(VltMatrix, ConcatAppliesThisMatrixFirst) {
  VltMatrix first(2, 0, 0, 2, 1, 1);
  const VltMatrix then(1, 0, 0, 1, 10, 20);
  first.concat(then);
  expectMatrix(first, 2, 0, 0, 2, 11, 21);
  VltMatrix other(1, 0, 0, 1, 10, 20);
  other.concat(VltMatrix(2, 0, 0, 2, 1, 1));
  expectMatrix(other, 2, 0, 0, 2, 21, 41);
}

TEST(VltMatrix, InvertUndoesTheMatrix) {
  VltMatrix m(2, 1, -1, 3, 4, -5);
  VltMatrix inverse = m;
  inverse.invert();
  const auto p = inverse.transformPoint(m.transformPoint({7, 9}));
  EXPECT_NEAR(p.x, 7, 1e-12);
  EXPECT_NEAR(p.y, 9, 1e-12);
}

TEST(VltMatrix, InvertOfASingularMatrixZeroesTheLinearPartAndNegatesTheTranslation) {
  VltMatrix m(1, 2, 2, 4, 3, -6);
  m.invert();
  expectMatrix(m, 0, 0, 0, 0, -3, 6);
}

TEST(VltMatrix, InitAndCopyMatrixFromSetAllSixValues) {
  VltMatrix m;
  m.init(1, 2, 3, 4, 5, 6);
  VltMatrix copy;
  copy.copyMatrixFrom(m);
  expectMatrix(copy, 1, 2, 3, 4, 5, 6);
  copy.init(7);
  expectMatrix(copy, 7, 0, 0, 1, 0, 0);
}

}  // namespace
}  // namespace veltmark::graphic
