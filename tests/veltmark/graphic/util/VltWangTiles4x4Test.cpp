/*
 * Checks a grid of tiles whose touching edges carry equal colours and in which no tile equals its
 * left or upper neighbour. A tile index packs two edge codes as t = h + 4 * v, so t % 4 governs
 * the left and right edges and t / 4 the top and bottom ones. The tests go from the colours of
 * single codes to whole grids, then replay the random draws to pin their order, on which the grid
 * for a given seed depends.
 */
#include <gtest/gtest.h>

#include "veltmark/graphic/util/VltWangTiles4x4.h"
#include "veltmark/math/Randomizer.h"

namespace veltmark::graphic::util {
namespace {

using W = VltWangTiles4x4;

TEST(VltWangTiles4x4, CodesGiveTheirEdgeColours) {
  const int left[] = {0, 0, 1, 1};
  const int right[] = {0, 1, 1, 0};
  for (int code = 0; code < 4; ++code) {
    EXPECT_EQ(W::getTileLeftColor(code), left[code]) << code;
    EXPECT_EQ(W::getTileRightColor(code), right[code]) << code;
  }
  for (int code : {-1, 4}) {
    EXPECT_EQ(W::getTileLeftColor(code), W::NO_COLOR);
    EXPECT_EQ(W::getTileRightColor(code), W::NO_COLOR);
  }
}

TEST(VltWangTiles4x4, NeighboursMatchAndNeverRepeat) {
  const W grid(17, 11, 12345);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 17; ++x) {
      const int t = grid.getTileIndex(x, y);
      ASSERT_GE(t, 0);
      ASSERT_LT(t, 16);
      if (x > 0) {
        const int l = grid.getTileIndex(x - 1, y);
        // With l = 5 the code is 5 % 4 = 1, whose right colour is 1, so t % 4 must be 2 or 3.
        EXPECT_EQ(W::getTileRightColor(l % 4), W::getTileLeftColor(t % 4)) << x << "," << y;
        EXPECT_NE(l, t);
      }
      if (y > 0) {
        const int u = grid.getTileIndex(x, y - 1);
        // For the vertical code, left stands for the top edge and right for the bottom one.
        EXPECT_EQ(W::getTileRightColor(u / 4), W::getTileLeftColor(t / 4)) << x << "," << y;
        EXPECT_NE(u, t);
      }
    }
  }
}

// The draws of generateTiles replayed with a generator of the same seed.
TEST(VltWangTiles4x4, DrawsRowByRowHBeforeVAndAgainOnEveryRetry) {
  const int cols = 6, rows = 4, seed = 777;
  const W grid(cols, rows, seed);
  math::Randomizer r;
  r.randomize(seed);
  // Codes 0 and 1 have left colour 0, codes 2 and 3 left colour 1; without a neighbour all four
  // are open.
  const auto draw = [&](int colour) {
    if (colour == 0) return r.random(2);
    if (colour == 1) return 2 + r.random(2);
    return r.random(4);
  };
  std::vector<int> expected(static_cast<std::size_t>(cols * rows));
  int retries = 0;
  for (int y = 0; y < rows; ++y) {
    int left = W::NO_COLOR;
    for (int x = 0; x < cols; ++x) {
      const int top = y > 0 ? W::getTileRightColor(expected[static_cast<std::size_t>((y - 1) * cols + x)] / 4)
                            : W::NO_COLOR;
      int h = 0, t = 0;
      // Both codes are drawn again after a clash. At least 2 * 2 = 4 tiles match the edges and at
      // most two are refused, so a fitting one exists.
      for (bool first = true;; first = false) {
        h = draw(left);
        t = h + 4 * draw(top);
        const bool sameLeft = x > 0 && t == expected[static_cast<std::size_t>(y * cols + x - 1)];
        const bool sameUp = y > 0 && t == expected[static_cast<std::size_t>((y - 1) * cols + x)];
        if (!sameLeft && !sameUp) break;
        // Counts the cells that needed a retry, not the attempts.
        if (first) ++retries;
      }
      expected[static_cast<std::size_t>(y * cols + x)] = t;
      left = W::getTileRightColor(h);
      EXPECT_EQ(grid.getTileIndex(x, y), t) << x << "," << y;
    }
  }
  EXPECT_GT(retries, 0) << "the seed should exercise the retry";
}

TEST(VltWangTiles4x4, TheSameSeedGivesTheSameGridAndOutsideIsNotTiled) {
  W a(9, 7, 42);
  const W b(9, 7, 42);
  // Another seed in between shows that regenerating carries nothing over from the earlier grid or
  // generator state.
  a.generateTiles(1);
  a.generateTiles(42);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(a.getTileIndex(x, y), b.getTileIndex(x, y));
  const W one(1, 1, 5);
  EXPECT_GE(one.getTileIndex(0, 0), 0);
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
    EXPECT_EQ(one.getTileIndex(x, y), W::NOT_TILED);
  // A size of zero or below gives a grid without cells, so even (0, 0) lies outside.
  const W empty(0, 3, 5);
  EXPECT_EQ(empty.getTileIndex(0, 0), W::NOT_TILED);
  const W negative(-2, 3, 5);
  EXPECT_EQ(negative.getTileIndex(0, 0), W::NOT_TILED);
}

}  // namespace
}  // namespace veltmark::graphic::util
