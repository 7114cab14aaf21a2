#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "render/RenderLayerNME.h"

namespace render {
namespace {

std::uint32_t alphaAt(const RenderLayerNME& layer, int x, int y) {
  return layer.spotBitmap->get_bitmapData()->getPixel32(x, y) >> 24;
}

TEST(LightSpot, TheMaskCoversTheWidthPlusBothMarginsInTheDarkness) {
  auto layer = veltmark::core::create<RenderLayerNME>(std::vector<std::string>{});
  layer->initSpotLayer(1000, 700, 0xCC000000);
  ASSERT_TRUE(layer->spotBitmap);
  const auto& data = *layer->spotBitmap->get_bitmapData();
  EXPECT_EQ(data.width(), 1800);
  EXPECT_EQ(data.height(), 700);
  EXPECT_EQ(data.getPixel32(0, 0), 0xCC000000u);
  EXPECT_EQ(data.getPixel32(1799, 699), 0xCC000000u);
  EXPECT_EQ(layer->image->getChildAt(layer->image->numChildren() - 1), layer->spotBitmap) << "mask on top";
  layer->updateSpotLayerView(0, 0, 1, 1);
  EXPECT_EQ(layer->spotBitmap->get_x(), -400);
  layer->dispose();
}

TEST(LightSpot, HolesEraseAroundTheirShiftedCentreAndUpdateHolesRedrawsThem) {
  auto layer = veltmark::core::create<RenderLayerNME>(std::vector<std::string>{});
  layer->initSpotLayer(1000, 700, 0xCC000000);
  const HoleData hole = layer->ctreateHole(100, 200, 35);
  EXPECT_DOUBLE_EQ(layer->__spot->get_scaleX(), 0.5);
  EXPECT_EQ(alphaAt(*layer, 500, 200), 0u) << "centre fully lit";
  EXPECT_EQ(alphaAt(*layer, 500 + 40, 200), 0xCCu) << "outside the rim untouched";
  EXPECT_LT(alphaAt(*layer, 500 + 25, 200), 0xCCu);
  layer->ctreateHole(700, 200, 35);
  layer->updateHoles({hole});
  EXPECT_EQ(alphaAt(*layer, 1100, 200), 0xCCu) << "a removed light leaves darkness";
  EXPECT_EQ(alphaAt(*layer, 500, 200), 0u);
  layer->dispose();
  EXPECT_FALSE(layer->spotBitmap);
}

// The light a hole lets through is warm and soft: a glow under the
// darkness, golden at its heart and fading to nothing at the rim; a small
// light's glow is stronger than a cave's; overlapping glows do not pile up
// into a white disc; a removed light takes its glow with it.
TEST(LightSpot, EachHoleLaysAWarmSoftGlowUnderTheDarkness) {
  auto layer = veltmark::core::create<RenderLayerNME>(std::vector<std::string>{});
  layer->initSpotLayer(1000, 700, 0xCC000000);
  ASSERT_TRUE(layer->glowBitmap);
  EXPECT_EQ(layer->image->getChildAt(layer->image->numChildren() - 2), layer->glowBitmap)
      << "the glow lies just under the darkness";
  const auto glowAt = [&](int x, int y) { return layer->glowBitmap->get_bitmapData()->getPixel32(x, y); };
  EXPECT_EQ(glowAt(500, 200), 0u) << "no glow before a light";

  const HoleData torch = layer->ctreateHole(100, 200, 96);
  const std::uint32_t heart = glowAt(500, 200);
  const auto red = (heart >> 16) & 0xFF, blue = heart & 0xFF;
  EXPECT_GT(red, blue + 40) << "warm, not white";
  EXPECT_GT(heart >> 24, 0x50u) << "a torch lights its ground";
  // Soft: it thins steadily out to the rim and is gone past it.
  const std::uint32_t half = glowAt(500 + 48, 200) >> 24, outer = glowAt(500 + 85, 200) >> 24;
  EXPECT_LT(half, heart >> 24);
  EXPECT_LT(outer, half);
  EXPECT_GT(half, 0u);
  EXPECT_EQ(glowAt(500 + 100, 200) >> 24, 0u);

  // A second light over the first: their glows join, never brighter than one.
  layer->ctreateHole(140, 200, 96);
  EXPECT_LE(glowAt(520, 200) >> 24, heart >> 24);
  // A cave's wide light glows more faintly than a torch at its heart.
  layer->ctreateHole(700, 400, 384);
  EXPECT_LT(glowAt(1100, 400) >> 24, heart >> 24);
  EXPECT_GT(glowAt(1100, 400) >> 24, 0u);

  layer->updateHoles({torch});
  EXPECT_EQ(glowAt(1100, 400), 0u) << "a removed light leaves no glow";
  EXPECT_EQ(glowAt(500, 200), heart);
  layer->dispose();
  EXPECT_FALSE(layer->glowBitmap);
}

}  // namespace
}  // namespace render
