/*
 * Checks the conversion between grid cells and plain indices, the matrix built on it, and two
 * geometry helpers. Cells are numbered row by row, index = row * cols + col, and a cell outside
 * the grid has index -1. The matrix refuses such cells with an exception, and the tests compare
 * its text and then confirm that the contents are unchanged. Matrices of shared pointers show that
 * filling and cloning pass on the same objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "veltmark/math/MathUtils.h"
#include "veltmark/math/Matrix.h"
#include "veltmark/math/MatrixBounds.h"

namespace veltmark::math {
namespace {

constexpr double PI = std::numbers::pi;

// Runs the action and returns the text of the runtime_error it throws, or an empty string if
// nothing is thrown. Other exception types pass through and fail the test.
template <typename F>
std::string errorOf(F&& action) {
  try {
    action();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST(MatrixBounds, IndexConversionsAndBoundsTest) {
  const MatrixBounds bounds(4, 3);
  EXPECT_EQ(bounds.cols, 4);
  EXPECT_EQ(bounds.rows, 3);
  struct Case {
    int col, row, plain;
  };
  // Cell (3, 2) is 2 * 4 + 3 = 11, the last index. Cell (4, 0) would come to 4, the index of cell
  // (0, 1), so column and row have to be checked before the sum is formed.
  for (const Case& c : {Case{0, 0, 0}, Case{3, 0, 3}, Case{0, 1, 4}, Case{3, 2, 11}, Case{4, 0, -1},
                        Case{0, 3, -1}, Case{-1, 0, -1}, Case{0, -1, -1}}) {
    EXPECT_EQ(bounds.getPlainIndex(c.col, c.row), c.plain) << c.col << "," << c.row;
    EXPECT_EQ(bounds.isOutOfBounds(c.col, c.row), c.plain == -1) << c.col << "," << c.row;
    if (c.plain != -1) {
      EXPECT_EQ(bounds.getColByIndex(c.plain), c.col);
      EXPECT_EQ(bounds.getRowByIndex(c.plain), c.row);
    }
  }
  // Index -1 counts as the last column of the row above the grid, which agrees with the formula:
  // -1 * 4 + 3 = -1.
  EXPECT_EQ(bounds.getRowByIndex(-1), -1);
  EXPECT_EQ(bounds.getColByIndex(-1), 3);
  EXPECT_TRUE(bounds.equals(MatrixBounds(4, 3)));
  EXPECT_FALSE(bounds.equals(MatrixBounds(3, 4)));
}

TEST(MatrixBounds, EmptyGridsAnswerWithoutDividingByZero) {
  for (const MatrixBounds& bounds : {MatrixBounds(0, 3), MatrixBounds(4, 0), MatrixBounds(0, 0)}) {
    for (int index : {-1, 0, 5, std::numeric_limits<int>::min()}) {
      const int row = bounds.getRowByIndex(index);
      const int col = bounds.getColByIndex(index);
      // Without columns there is nothing to divide by, so row and column are both -1 for each
      // index tried. With four columns and no rows the division itself is possible.
      if (bounds.cols == 0) {
        EXPECT_EQ(row, -1);
        EXPECT_EQ(col, -1);
      }
    }
    EXPECT_EQ(bounds.getPlainIndex(0, 0), -1);
    EXPECT_TRUE(bounds.isOutOfBounds(0, 0));
  }
  const Matrix<int> empty(0, 5);
  EXPECT_EQ(errorOf([&] { empty.get(0, 0); }), "Indexes is out of bounds");
}

TEST(Matrix, NewCellsAreNullAndFillSetsEveryCell) {
  Matrix<std::shared_ptr<int>> matrix(3, 2);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) EXPECT_EQ(matrix.get(col, row), nullptr);
  }
  const auto shared = std::make_shared<int>(7);
  matrix.fill(shared);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) EXPECT_EQ(matrix.get(col, row), shared);
  }
  // Replacing the pointer in one cell leaves the object and the other cells alone, although all of
  // them were filled with the same pointer.
  matrix.set(2, 1, nullptr);
  EXPECT_EQ(matrix.get(2, 1), nullptr);
  EXPECT_EQ(matrix.get(1, 1), shared);
}

TEST(Matrix, AccessOutsideFailsAndChangesNothing) {
  Matrix<int> matrix(4, 3);
  matrix.fill(1);
  for (auto [col, row] : {std::pair{4, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}}) {
    // The init-captures turn the structured bindings into ordinary variables that the lambda can
    // hold.
    EXPECT_EQ(errorOf([&, col = col, row = row] { matrix.set(col, row, 9); }), "Indexes is out of bounds");
    EXPECT_EQ(errorOf([&, col = col, row = row] { matrix.get(col, row); }), "Indexes is out of bounds");
  }
  // Visits all 12 cells, since an unchecked write to (4, 0) would have landed in cell (0, 1).
  for (int index = 0; index < 12; ++index) {
    EXPECT_EQ(matrix.get(matrix.bounds.getColByIndex(index), matrix.bounds.getRowByIndex(index)), 1);
  }
}

TEST(Matrix, CopyToNeedsEqualBoundsAndCloneSharesObjects) {
  Matrix<std::shared_ptr<int>> source(4, 3);
  source.set(3, 2, std::make_shared<int>(5));
  // It has 12 cells like the source, so comparing cell counts would not be enough. Cell (2, 3)
  // here and cell (3, 2) of the source both have index 11, so a copy by plain index would
  // overwrite the marker checked below.
  Matrix<std::shared_ptr<int>> other(3, 4);
  const auto marker = std::make_shared<int>(1);
  other.fill(marker);
  EXPECT_EQ(errorOf([&] { source.copyTo(other); }),
            "VeltFramework error: A matrix can be copied only into a matrix with an equal bounds");
  EXPECT_EQ(other.get(2, 3), marker);  // untouched

  const auto clone = source.clone();
  EXPECT_TRUE(clone.bounds.equals(source.bounds));
  EXPECT_EQ(clone.get(3, 2), source.get(3, 2));  // the same object, not a copy
  EXPECT_EQ(clone.get(0, 0), nullptr);
}

TEST(MathUtils, NormalizeAngleAnswersInZeroToTwoPi) {
  struct Case {
    double angle, expected;
  };
  // Adding 2π to -1e-20 rounds to 2π itself, which lies outside the half-open range, so the answer
  // has to be 0.
  const Case cases[] = {
      {-PI / 2, 3 * PI / 2}, {2 * PI, 0}, {-2 * PI, 0},  // a negative multiple of 2π must not give 2π
      {7 * PI, PI},          {-1e-20, 0}, {0, 0},       {-0.0, 0}, {1, 1}, {-4 * PI, 0},
  };
  for (const Case& c : cases) {
    const double got = MathUtils::normalizeAngle(c.angle);
    EXPECT_NEAR(got, c.expected, 1e-12) << c.angle;
    EXPECT_GE(got, 0) << c.angle;
    // Needed besides the comparison above, because -0.0 >= 0 is true.
    EXPECT_FALSE(std::signbit(got)) << c.angle;
    EXPECT_LT(got, 2 * PI) << c.angle;
  }
  for (double angle = -100; angle < 100; angle += 0.37) {
    const double got = MathUtils::normalizeAngle(angle);
    EXPECT_GE(got, 0);
    EXPECT_LT(got, 2 * PI);
  }
}

TEST(MathUtils, Distance) {
  // The differences are 3 and 4, so the distance is exactly 5 and can be compared without a
  // tolerance.
  EXPECT_EQ(MathUtils::getDistance(1, 2, 4, 6), 5);
  EXPECT_EQ(MathUtils::getDistance(4, 6, 1, 2), 5);
  EXPECT_EQ(MathUtils::getDistance(3, 3, 3, 3), 0);
}

}  // namespace
}  // namespace veltmark::math
