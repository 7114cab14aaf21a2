#include <gtest/gtest.h>

#include <vector>

#include "veltmark/graphic/VltRenderData.h"

namespace veltmark::graphic {
namespace {

void addTiles(VltRenderData& data, const std::vector<int>& keys) {
  int tile = 0;
  for (int key : keys) data.addData(key, tile++, 1, 2, 1, 0, 0, 1);
}

TEST(VltRenderData, RunsOfSameAtlasTilesMakeBatches) {
  VltRenderData data(nullptr, nullptr);
  EXPECT_EQ(data.reset(), 0);
  addTiles(data, {1, 1, 2, 1});
  EXPECT_EQ(data.dataKeys, (std::vector<std::int32_t>{1, 2, 1}));
  EXPECT_EQ(data.getTilesCountAtLayer(0), 14);
  EXPECT_EQ(data.getTilesCountAtLayer(1), 7);
  EXPECT_EQ(data.getTilesCountAtLayer(2), 7);
  EXPECT_EQ(data.getTilesCountAtLayer(3), 0);
  EXPECT_EQ(data.renderData[1], (std::vector<double>{1, 2, 2, 1, 0, 0, 1}));
  EXPECT_EQ(data.reset(), 4);
}

TEST(VltRenderData, AShorterFrameLeavesMinusOneInTheTailAndKeepsLengths) {
  VltRenderData data(nullptr, nullptr);
  addTiles(data, {1, 1, 1, 2, 2});
  data.flush();
  data.reset();
  addTiles(data, {1});
  data.flush();
  ASSERT_EQ(data.renderData[0].size(), 21u);
  ASSERT_EQ(data.renderData[1].size(), 14u);
  for (std::size_t i = 7; i < 21; ++i) EXPECT_EQ(data.renderData[0][i], -1.0);
  for (double value : data.renderData[1]) EXPECT_EQ(value, -1.0);
  EXPECT_EQ(data.getTilesCountAtLayer(1), 0);
}

TEST(VltRenderData, AFrameStartingWithAnotherAtlasLeavesTheFirstBatchEmpty) {
  VltRenderData data(nullptr, nullptr);
  addTiles(data, {1, 2});
  data.reset();
  addTiles(data, {2, 3});
  EXPECT_EQ(data.dataKeys, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(data.getTilesCountAtLayer(0), 0);
  EXPECT_EQ(data.getTilesCountAtLayer(1), 7);
  EXPECT_EQ(data.getTilesCountAtLayer(2), 7);
}

TEST(VltRenderData, SteadyFramesReuseTheirArrays) {
  VltRenderData data(nullptr, nullptr);
  addTiles(data, {1, 1, 2});
  const double* first = data.renderData[0].data();
  for (int frame = 0; frame < 3; ++frame) {
    data.reset();
    addTiles(data, {1, 1, 2});
    data.flush();
  }
  EXPECT_EQ(data.renderData[0].data(), first);
  EXPECT_EQ(data.renderData.size(), 2u);
}

TEST(VltRenderData, DisposeEmptiesTheBatches) {
  VltRenderData data(nullptr, nullptr);
  addTiles(data, {1});
  data.dispose();
  EXPECT_TRUE(data.renderData.empty());
  EXPECT_TRUE(data.dataKeys.empty());
  EXPECT_EQ(data.getTilesCountAtLayer(0), 0);
  data.flush();
}

}  // namespace
}  // namespace veltmark::graphic
